#pragma once
// The full-screen ad: a dark cover that takes every press, the kind of ad at the top, a big
// card of a made-up ad for the game itself (the "Ad Click Area"), a countdown and, once the ad
// may be closed, the "Close Ad" button. It is drawn in a canvas of its own above the game and
// animates in its own per-frame step, because tweens stand still while an ad is up.

#include <functional>
#include <string>

#include "platform/object/Ref.h"

namespace br {

class GameObject;
class CanvasGroup;
class Text;
class Transform;

class AdPanel final {
public:
    enum class Kind { Interstitial, Rewarded };

    AdPanel(std::function<void()> onClose, std::function<void()> onClick);
    ~AdPanel();
    AdPanel(const AdPanel&) = delete;
    AdPanel& operator=(const AdPanel&) = delete;

    // False once its canvas has gone with the scenes (the engine stopped).
    bool alive() const;
    bool shown() const;
    GameObject* root() const { return root_.get(); }

    void Show(Kind kind);
    // One frame of the shown panel: the fade-in, the card's pulse, the countdown text and
    // whether the close button is up.
    void Update(float shownSeconds, float secondsLeft, bool closeAllowed, bool rewardEarned);
    void Hide();

private:
    Ref<GameObject> root_;
    Ref<CanvasGroup> group_;
    Ref<Text> kindLabel_;
    Ref<GameObject> countdownPill_;
    Ref<Text> countdown_;
    Ref<GameObject> close_;
    Ref<Transform> playPill_;
    Ref<Transform> blob_;
    Kind kind_ = Kind::Interstitial;
};

}  // namespace br
