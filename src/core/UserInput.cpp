/*
 * Turns the state of one pointer into gesture events, one pass per frame. ProcessInput gates the
 * pass: the tap at a world position comes first, then the running-level and arming checks, then
 * the other gestures that have subscribers. Drag, swipe and joystick each own a HoldWatch, which
 * compares frame numbers to tell a hold followed without a gap from one joined midway. A gesture
 * has to call Held on each held frame it handles, because one skipped frame makes it start over.
 */
#include "core/UserInput.h"

#include "combat/Fighter.h"
#include "core/User.h"
#include "platform/input/Input.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "ui/UIManager.h"
#include "ui/UITutorial.h"

namespace br {

BR_REGISTER_COMPONENT(UserInput,
                      .fields = FieldTable::Of<UserInput>()
                                    .Add("TapAutoTargetRadius", &UserInput::TapAutoTargetRadius)
                                    .Add("doubleFirstActivate", &UserInput::doubleFirstActivate)
                                    .Add("HideTutorialOnClick", &UserInput::HideTutorialOnClick)
                                    .Add("inputLayerMask", &UserInput::inputLayerMask))

namespace {

constexpr int kPointer = 0;

}  // namespace

// A gap shows in the frame numbers: if the last held frame seen was 10, frame 11 continues the
// hold, while frame 14 with the button still down returns true and clears fromPress. The caller
// then takes a new origin.
bool UserInput::HoldWatch::Held(bool pressed) {
    const uint64_t frame = Time::frameCount;
    const bool unbroken = following && frame <= lastFrame + 1;
    if (pressed)
        fromPress = true;
    else if (!unbroken)
        fromPress = false;
    following = true;
    lastFrame = frame;
    return pressed || !unbroken;
}

// Reads the flags before clearing them, so a second call for the same release returns false. The
// release frame itself may be one past lastFrame, as Held does not run on it.
bool UserInput::HoldWatch::Up() {
    const bool whole = following && fromPress && Time::frameCount <= lastFrame + 1;
    following = fromPress = false;
    return whole;
}

void UserInput::ProcessInput() {
    // The tap at a world position runs whether or not a level is running.
    if (!onTapPosition.empty())
        if (Camera* camera = MainCamera()) TapPosition(camera);

    if (!User::instance || !User::instance->gameIsRunning) return;

    // The arming release returns as well, so no gesture below sees it. activateInput is not
    // cleared here, so later holds pass straight through.
    if (doubleFirstActivate && !activateInput) {
        if (Input::GetMouseButtonUp(kPointer)) activateInput = true;
        return;
    }

    if (HideTutorialOnClick && Input::GetMouseButtonUp(kPointer) && UIManager::instance &&
        UIManager::instance->tutorial)
        UIManager::instance->tutorial->HideAll();

    if (!onTap.empty()) Tap();
    if (!onSwipe.empty()) Swipe();
    if (!onJoystick.empty()) Joystick();
    if (!onDrag.empty())
        if (Camera* camera = MainCamera()) HoverTouch(camera);
    if (!onHoldRaycast.empty())
        if (Camera* camera = MainCamera()) HoldRaycast(camera);
}

void UserInput::ClearAllEvents() {
    onSwipe.Clear();
    onTap.Clear();
    onJoystick.Clear();
}

bool UserInput::isTouchHoverUI() const {
    return !EventSystem::RaycastAll(Input::mousePosition()).empty();
}

Camera* UserInput::MainCamera() const {
    if (UIManager::instance)
        if (Camera* camera = UIManager::instance->mainCamera.get()) return camera;
    return Camera::main();
}

void UserInput::Tap() {
    if (Input::GetMouseButton(kPointer)) onTap.Raise();
}

void UserInput::Swipe() {
    const glm::vec2 position = Input::mousePosition();
    const double now = Time::timeSinceLevelLoad;
    if (Input::GetMouseButton(kPointer)) {
        // Held must stand first, since it updates the fromPress tested after it. A hold joined
        // midway makes Held return true with fromPress false, and then no start is recorded.
        if (swipe_.Held(Input::GetMouseButtonDown(kPointer)) && swipe_.fromPress) {
            swipeLastInputPosition = position;
            touchTime = now;
        }
        return;
    }
    if (!Input::GetMouseButtonUp(kPointer)) return;
    // Up comes before the time test so that the watch is reset even when the swipe was too slow.
    if (!swipe_.Up() || now - touchTime >= kSwipeSeconds) return;
    // The comparison is strict and looks at x alone. With a press at x 500, a release at 701
    // raises true, one at 299 raises false, and anything from 300 to 700 raises nothing.
    if (position.x - kSwipePixels > swipeLastInputPosition.x) onSwipe.Raise(true);
    if (position.x + kSwipePixels < swipeLastInputPosition.x) onSwipe.Raise(false);
}

void UserInput::Joystick() {
    if (!UIManager::instance) return;
    if (!Input::GetMouseButton(kPointer)) {
        joystick_.Up();
        // Raised on every frame with the pointer up, not just at the release, so subscribers must
        // cope with repeated false calls.
        onJoystick.Raise(false, glm::vec2(0));
        return;
    }
    const glm::vec2 position = Input::mousePosition();
    if (joystick_.Held(Input::GetMouseButtonDown(kPointer))) joystickLastInputPosition = position;
    glm::vec2 direction = position - joystickLastInputPosition;
    // Offsets of up to one pixel keep their own length, which also keeps a zero vector away from
    // normalize. An offset of (30, 40) becomes (0.6, 0.8).
    if (glm::length(direction) > 1) direction = glm::normalize(direction);
    onJoystick.Raise(true, direction);
}

void UserInput::HoverTouch(Camera* camera) {
    if (!Input::GetMouseButton(kPointer)) {
        drag_.Up();
        onDrag.Raise(false, glm::vec2(0));
        return;
    }
    const glm::vec2 position =
        glm::vec2(camera->ScreenToViewportPoint(glm::vec3(Input::mousePosition(), 0)));
    // Must come before the subtraction: on a starting frame it makes the delta zero instead of the
    // distance from where the previous hold ended.
    if (drag_.Held(Input::GetMouseButtonDown(kPointer))) dragLastInputPosition = position;
    const glm::vec2 delta = position - dragLastInputPosition;
    dragLastInputPosition = position;
    onDrag.Raise(true, delta);
}

void UserInput::TapPosition(Camera* camera) {
    if (!Input::GetMouseButton(kPointer) || isTouchHoverUI()) return;
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    RaycastHit hit;
    const bool found = Physics::SphereCast(ray.origin, kTapCastRadius, ray.direction, hit,
                                           Mathf::Infinity, inputLayerMask);
    // Without a fighter every hit counts as far from it.
    Fighter* fighter = User::instance ? User::instance->fighter.get() : nullptr;
    const float fromFighter = found && fighter
                                  ? glm::distance(hit.point, fighter->transform()->position())
                                  : Mathf::Infinity;
    // A hit more than 4 units from the fighter is passed on with its collider. A nearer one is
    // replaced by the point 4 units along the camera's ray, and a miss by the point 100 units
    // along it, both without a collider.
    if (found && fromFighter > kTapNearFighter)
        onTapPosition.Raise(hit.point, timer >= 1, hit.collider);
    else if (found && fromFighter < kTapNearFighter)
        onTapPosition.Raise(ray.GetPoint(kTapNearFighter), true, nullptr);
    else
        onTapPosition.Raise(ray.GetPoint(kRayLength), true, nullptr);
    timer = 0;
}

void UserInput::HoldRaycast(Camera* camera) {
    if (!Input::GetMouseButton(kPointer)) {
        onHoldRaycast.Raise(false, RaycastHit{});
        return;
    }
    // Over the interface nothing is raised, not even false, so a subscriber keeps the last state
    // it was given until the pointer leaves the interface or is released.
    if (isTouchHoverUI()) return;
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    RaycastHit hit;
    const bool found =
        TapAutoTargetRadius == 0
            ? Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, inputLayerMask)
            : Physics::SphereCast(ray.origin, TapAutoTargetRadius, ray.direction, hit, kRayLength,
                                  inputLayerMask);
    // A miss is still reported as held, with a blank hit whose point lies 100 units along the ray,
    // so subscribers have a point to use but must check the rest of the hit.
    if (!found) {
        hit = RaycastHit{};
        hit.point = ray.GetPoint(kRayLength);
    }
    onHoldRaycast.Raise(true, hit);
}

}  // namespace br
