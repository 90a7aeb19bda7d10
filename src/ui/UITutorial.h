#pragma once
// The hint overlay of the first levels: a pulsing information panel that teaches the drag and
// a hand cursor tracing a figure eight, both cleared by the first release of the player's
// finger. The level starts the hints as it sets up (the panel on the first two levels, the
// figure eight on every one) and the touch input clears them. The overlay lies over the start
// menu and takes no touches, so the start menu's controls work through it.
//
// The figure eight is a path in units of its parent node, which the layout scales to about
// 100 reference pixels a unit; the cursor inside it is scaled back so its hand art keeps its
// pixel size. The swipe and tap hints are kept for levels that may want them; no level asks.

#include <glm/glm.hpp>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "ui/UIScreen.h"

namespace br {

class CanvasGroup;
class RectTransform;
class Text;
class Transform;

class UITutorial final : public UIScreen {
    BR_TYPE(UITutorial)
public:
    static constexpr float kCursorSpeed = 2;  // path units a second
    static constexpr int kCursorCurveSamples = 10;

    Ref<CanvasGroup> tutorInfo;            // its first child's first child pulses
    Ref<CanvasGroup> clickAnimationGroup;  // the tap hint
    Ref<CanvasGroup> clickWaves;           // the tap hint's waves
    Ref<RectTransform> cursorSwipe;        // its parent's group fades the swipe hint in and out
    Ref<RectTransform> cursorClick;
    Ref<RectTransform> infinityCursor;
    Ref<Text> tutorText;
    bool running = false;  // a hint is showing
    Sequence swipeSeque;   // the swipe hint
    Sequence sequence;     // the tap hint

    void ShowTutorInfo();
    void InfinityCursor();
    void HideAll();

    void SwipeAnimation(bool transparent);
    void SwipeOneDirection(bool right);
    void ClickAnimatation();

    // The figure eight, relative to where the cursor starts.
    static const std::vector<glm::vec3>& InfinityPoints();

private:
    Transform* TutorPulse() const;
    CanvasGroup* SwipeGroup() const;

    Tween pulse_;
};

}  // namespace br
