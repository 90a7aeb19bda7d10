/*
 * Answers each query from the current InputSystem, looked up anew on every call, so no input state
 * is kept here. Every query has a fallback for when there is none.
 */
#include "platform/input/Input.h"

#include "platform/app/Screen.h"
#include "platform/input/InputSystem.h"

namespace br {
namespace {
// Null both for a button other than 0 and for a missing input system, so the three button queries
// need a single check.
const InputSystem::Pointer* Primary(int button) {
    const InputSystem* s = InputSystem::current();
    return s && button == 0 ? &s->pointer() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    auto* p = Primary(button);
    return p && p->down;
}

bool Input::GetMouseButton(int button) {
    auto* p = Primary(button);
    return p && p->held;
}

bool Input::GetMouseButtonUp(int button) {
    auto* p = Primary(button);
    return p && p->up;
}

glm::vec2 Input::mousePosition() {
    const InputSystem* s = InputSystem::current();
    return s ? s->pointer().position : glm::vec2(0);
}

// A width or height of zero or less counts as 1 to avoid dividing by zero. In a 400 by 800 window,
// pixel (100, 200) gives (0.25, 0.25).
glm::vec2 Input::viewportPosition() {
    const glm::vec2 size(float(Screen::width > 0 ? Screen::width : 1),
                         float(Screen::height > 0 ? Screen::height : 1));
    return mousePosition() / size;
}

int Input::touchCount() {
    const InputSystem* s = InputSystem::current();
    return s ? s->touchCount() : 0;
}

bool Input::GetKeyDown(std::string_view key) {
    const InputSystem* s = InputSystem::current();
    return s && s->KeyDown(key);
}

bool Input::GetKey(std::string_view key) {
    const InputSystem* s = InputSystem::current();
    return s && s->KeyHeld(key);
}

bool Input::GetKeyUp(std::string_view key) {
    const InputSystem* s = InputSystem::current();
    return s && s->KeyUp(key);
}

}  // namespace br
