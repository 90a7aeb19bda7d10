/*
 * Turns one simulated finger into pointer events on the input system's queue. The static helpers
 * find where an element sits on the screen and what a press there would hit, while Down, Move and
 * Up keep the held state and the last position in step with the events pushed. Move and Up do
 * nothing unless a Down came first.
 */
#include "autoplay/Finger.h"

#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace br {

std::optional<glm::vec2> Finger::ScreenCentre(const RectTransform& element) {
    glm::vec3 corners[4];
    if (!element.GetWorldCorners(corners)) return std::nullopt;
    // Corners 0 and 2 are diagonal, so their midpoint is the centre even of a rotated rectangle:
    // (100, 50) and (300, 150) give (200, 100).
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const Canvas* canvas = element.canvas();
    if (!canvas) return std::nullopt;
    const Canvas* root = canvas->rootCanvas();
    if (root->drawsInScreenSpace()) return glm::vec2(centre);
    const Camera* camera = root->eventCamera();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(centre);
    if (screen.z <= 0) return std::nullopt;  // behind the camera
    return glm::vec2(screen);
}

std::optional<glm::vec2> Finger::ScreenCentre(const GameObject& element) {
    const auto* rect = element.GetComponent<RectTransform>();
    return rect ? ScreenCentre(*rect) : std::nullopt;
}

bool Finger::Reaches(const GameObject& element, glm::vec2 screenPoint) {
    const auto hits = EventSystem::RaycastAll(screenPoint);
    // Only the topmost hit counts, so an element covered by another is not reached. The walk up
    // the parents lets a label inside a button count as the button.
    if (hits.empty() || !hits.front().gameObject) return false;
    for (const Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == &element) return true;
    return false;
}

void Finger::Down(glm::vec2 position) {
    // A second press without a release first lifts the finger at its old position, so Down and Up
    // events stay paired.
    if (held_) Up();
    held_ = true;
    position_ = position;
    InputSystem::Get().Push(PointerEvent{.kind = PointerEvent::Kind::Down, .position = position});
}

void Finger::Move(glm::vec2 position) {
    if (!held_) return;
    position_ = position;
    InputSystem::Get().Push(PointerEvent{.kind = PointerEvent::Kind::Move, .position = position});
}

void Finger::Up() {
    if (!held_) return;
    held_ = false;
    InputSystem::Get().Push(PointerEvent{.kind = PointerEvent::Kind::Up, .position = position_});
}

bool Finger::Tap(const GameObject& element) {
    const auto centre = ScreenCentre(element);
    if (!centre) return false;
    Down(*centre);
    Up();
    return true;
}

}  // namespace br
