#pragma once
// The one input component of the game scene (User::userInput). Every frame it reads the
// primary pointer and turns it into gesture events: a drag (the player's aim and trigger), a
// held tap, a swipe, a virtual joystick, a tap at a world position and a held ray into the
// scene. A gesture is evaluated only while its event has a subscriber.
//
// Positions: the drag works in viewport units of the main camera (0..1, bottom left), the
// swipe and the joystick in screen pixels, the two taps into the world along the main
// camera's ray through the pointer. The main camera is the screen manager's `mainCamera`, or
// the scene's camera tagged "MainCamera" while there is none; without either the drag, the tap
// at a world position and the held ray are skipped.
//
// A gesture's remembered position belongs to one hold of the pointer: a hold whose press (or
// any frame since) a gesture did not see, because the level was not running, the input was not
// armed yet or the gesture had no subscriber, starts over where the pointer is on the first
// frame the gesture sees. So the drag's first delta of such a hold is zero and the aim never
// jumps, the joystick's origin is that first position, and its release is no swipe. The drag
// keeps its own position, apart from the joystick's `joystickLastInputPosition`.

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/physics/RaycastHit.h"

namespace br {

class Camera;
class Collider;

class UserInput final : public Component {
    BR_TYPE(UserInput)
public:
    // Authored (zero or false until set).
    float TapAutoTargetRadius = 0;     // the held ray's sphere radius; 0 casts a thin ray
    bool doubleFirstActivate = false;  // the first release after the level starts only arms
    bool HideTutorialOnClick = false;  // a release hides the tutorial overlay
    uint32_t inputLayerMask = 0;       // layers the taps' rays hit

    // Gesture events.
    Event<bool, glm::vec2> onDrag;                    // held, viewport delta of this frame
    Event<> onTap;                                    // every held frame
    Event<bool> onSwipe;                              // right
    Event<bool, glm::vec2> onJoystick;                // held, direction of length <= 1
    Event<glm::vec3, bool, Collider*> onTapPosition;  // point, timer >= 1, collider or null
    Event<bool, const RaycastHit&> onHoldRaycast;     // held, what the ray met
    Event<const RaycastHit&> onTapRaycast;            // declared, never raised

    // State.
    glm::vec2 swipeLastInputPosition{0};     // pixels, where the swipe's press began
    double touchTime = 0;                    // time since the scene loaded at that press
    glm::vec2 joystickLastInputPosition{0};  // pixels, the joystick's origin
    glm::vec2 dragLastInputPosition{0};      // viewport, the drag's position last frame
    bool activateInput = false;              // armed by the first release (doubleFirstActivate)
    float timer = 0;                         // read and reset by the tap at a world position

    static constexpr float kSwipeSeconds = 0.5f;
    static constexpr float kSwipePixels = 200;
    static constexpr float kTapCastRadius = 0.2f;
    static constexpr float kTapNearFighter = 4;
    static constexpr float kRayLength = 100;

    void Update() override { ProcessInput(); }

    void ProcessInput();
    // Drops every subscriber of onSwipe, onTap and onJoystick; the other events keep theirs.
    void ClearAllEvents();
    // Whether any interface element lies under the pointer.
    bool isTouchHoverUI() const;

private:
    // One gesture's view of the current hold of the pointer.
    struct HoldWatch {
        uint64_t lastFrame = 0;  // the last frame it saw the pointer held
        bool following = false;  // it has been watching a hold, up to lastFrame
        bool fromPress = false;  // ... every frame of it, from the press that began it
        // On a held frame: true when the gesture starts over here (the press, or a hold it
        // has not followed without a gap).
        bool Held(bool pressed);
        // On a frame with the pointer up: true when it followed the hold that ended here from
        // its press.
        bool Up();
    };

    Camera* MainCamera() const;
    void Tap();
    void Swipe();
    void Joystick();
    void HoverTouch(Camera* camera);
    void TapPosition(Camera* camera);
    void HoldRaycast(Camera* camera);

    HoldWatch drag_, swipe_, joystick_;
};

}  // namespace br
