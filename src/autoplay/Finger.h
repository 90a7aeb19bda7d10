#pragma once
// One finger on the screen, driven by code: it presses, drags and lifts through the engine's
// pointer (the input system), exactly as the window host reports a person's finger, so
// whatever it does reaches the game the way a touch would. The built-in player and tests use it.
//
// Positions are pixels from the bottom left of the window. Events pushed in one frame are seen
// from the next frame on; a press and a release pushed together are seen on two frames, so a
// Tap is a click.

#include <glm/glm.hpp>
#include <optional>

namespace br {

class GameObject;
class RectTransform;

class Finger final {
public:
    // Where a person would put a finger to press this element: the centre of its rectangle on
    // the screen, through its canvas (and the canvas's camera for a canvas drawn in the world).
    // Nothing when it has no rectangle or its canvas cannot be seen.
    static std::optional<glm::vec2> ScreenCentre(const RectTransform& element);
    static std::optional<glm::vec2> ScreenCentre(const GameObject& element);
    // Whether a press at this point would reach `element`: the topmost interface element there
    // is it or lies inside it.
    static bool Reaches(const GameObject& element, glm::vec2 screenPoint);

    void Down(glm::vec2 position);
    void Move(glm::vec2 position);
    void Up();
    // Down and Up at the element's centre; false (and nothing pushed) when it has no place on
    // the screen.
    bool Tap(const GameObject& element);

    bool held() const { return held_; }
    glm::vec2 position() const { return position_; }

private:
    bool held_ = false;
    glm::vec2 position_{0};
};

}  // namespace br
