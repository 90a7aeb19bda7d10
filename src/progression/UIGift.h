#pragma once
// A gift screen: it offers a reward and opens it for a rewarded ad. The reward is a skin or,
// for a gift without one, 300 to 449 coins. Its life: offered (the ad button pulses, the
// decline shows after 3 s) → ad asked for (controls off) → the box opens (showDelay) → the
// reveal grants the reward → it closes 2.5 s later; or offered → declined → closed. A failed or
// skipped ad gives the controls back. Every path ends in Close, which raises onGiftClose once:
// a second Close while closing is ignored, and after a watched ad the decline stays off.
//
// UIExposedGift shows its skin from the start; the finish screen opens one when the skin bar
// fills.

#include <string>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "progression/ISkin.h"

namespace br {

class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;
class UIPerfectButton;

class UIGift : public Component {
    BR_TYPE(UIGift)
public:
    static constexpr int kMinCoins = 300;
    static constexpr int kMaxCoins = 449;
    static constexpr float kNoThanksDelay = 3;
    static constexpr float kCloseAfterReveal = 2.5f;

    Ref<CanvasGroup> group;
    Ref<Text> header;
    Ref<CanvasGroup> buttonCanvas;
    Ref<UIPerfectButton> adButton;
    Ref<Button> noThanks;            // its label is the first text on it or below it
    Ref<GameObject> gift;            // optional: the wrapped box
    Ref<Animator> giftAnimator;      // optional: the box's "open"
    Ref<ParticleSystem> openGiftFX;  // optional: the burst on opening
    Ref<GameObject> itemFX;          // the glow around the reward: parts "CircleL", "Glow", "Bokeh"
    Ref<CanvasGroup> treasureCanvas;
    Ref<Image> treasureIcon;
    Ref<Image> RubiesIcon;
    Ref<CanvasGroup> rubiesCountGroup;  // optional
    Ref<Image> rays;
    Ref<Text> rubiesText;
    Ref<Text> treasureNameText;
    Ref<CanvasGroup> treasureTextCanvas;  // optional
    bool treasurePreview = false;
    Ref<Transform> treasurePreviewHolder;
    Ref<ISkin> bestTreasure;
    int moneysCount = 0;
    float showDelay = 1;
    Ref<GameObject> temporalTreasurePreview;
    Event<> onGiftClose;

    void Awake() override;

    void EnableGift(Ref<ISkin> treasure);
    void WatchAD();

    // The overridable steps, in the order a gift meets them.
    virtual void OnGiftEnabled() {}
    virtual bool IsAvailable() { return true; }
    virtual std::string GetScreenName() { return ""; }
    virtual void Reset();
    virtual void InitializeGift(const std::string& headerText);
    virtual void SetSkinSettings();
    virtual void OpenGift(bool success);
    virtual void GiveSkinLogic();
    virtual void Close();

    bool InstantiatePreview();

    // Where the screen is, for the finish screen, the built-in player and tests.
    bool adRequested() const { return adRequested_; }
    bool closing() const { return closing_; }

protected:
    Text* noThanksText() const;
    // The unlock type the shop reports for this gift's skin.
    virtual std::string UnlockType() const { return "level passed"; }
    void GrantSkin();
    void Reveal();
    void Closed();

private:
    void SubscribeButtons();

    bool subscribed_ = false;
    bool adRequested_ = false;
    bool opening_ = false;
    bool closing_ = false;
    Tween noThanksShow_;  // the decline's 3 s wait and fade
};

}  // namespace br
