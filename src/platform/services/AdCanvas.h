#pragma once
// The canvases the ad service draws in, and the few pieces its panels are built from. Each
// panel is a screen overlay of its own, scaled like the game's interface (540×960, expand),
// sorted above every screen of the game and kept out of scene loads, as an SDK's views sit
// above the app's. The panels are built in code: they belong to the service, not to content.

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/TextAnchor.h"
#include "platform/util/Color.h"

namespace br {

class Button;
class GameObject;
class Image;
class Text;
class Transform;

class AdCanvas final {
public:
    // Above the game's screens, the full-screen ads above the banner, the debugger above all.
    static constexpr int kBannerOrder = 30000;
    static constexpr int kAdOrder = 30010;
    static constexpr int kDebuggerOrder = 30020;

    // A root overlay canvas marked to survive scene loads, inactive until shown.
    static GameObject& Create(const std::string& name, int sortingOrder);

    // An element of `size` placed at `position` from its anchor (min == max) or stretched over
    // the anchor box (then `size` is the size delta).
    static GameObject& Element(Transform& parent, const std::string& name, glm::vec2 anchorMin,
                               glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size);
    // A shape that the pointer passes through unless `catchesPointer`.
    static Image& Box(GameObject& on, Color color, float cornerRadius, bool catchesPointer);
    static Text& Label(GameObject& on, const std::string& text, float fontSize, Color color,
                       bool bold, TextAnchor alignment = TextAnchor::MiddleCenter);
    // A pill-shaped button with a bold label across it.
    static Button& MakeButton(Transform& parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, Color color,
                              const std::string& label, Color labelColor);
};

}  // namespace br
