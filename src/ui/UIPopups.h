#pragma once
// Short floating texts over the play area: the "+1" of a ruby picked up (the game manager asks
// for it when rubies arrive with a popup), and a few more that authored events may call: the
// "+N" of points and coins, the near-miss line, the size-up text and the fever-mode frame with
// its slider, which follows the fighter's fever time every frame while it is shown.
//
// The floating "+" texts are copies of addPointsText beside it; one whose animation has ended is
// hidden and shown again by the next popup, so a run of pickups makes no new objects.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class CanvasGroup;
class Image;
class Slider;
class Text;

class UIPopups final : public Component {
    BR_TYPE(UIPopups)
public:
    static constexpr float kFloatRise = 35;

    Ref<Text> ComboText;
    Ref<Text> pointsText;
    Ref<Text> addPointsText;  // template of the floating "+" texts
    Ref<Text> sizeUpText;
    Ref<CanvasGroup> keysGroup;
    Ref<CanvasGroup> coinsPickup;  // carries a text label
    Ref<Image> feverModePopup;
    Ref<CanvasGroup> feverModeGroup;
    Ref<Slider> feverModeSlider;
    bool feverModeON = false;
    int lastCoins = 0;
    int lastKill = 0;
    int points = 0;
    int pointsCombo = 0;

    void Update() override;

    void CountRuby();
    void CountOneAtPoint(glm::vec3 worldPos);
    void CountPoints();
    void SizeUp();
    void AddCombo(int combo);
    void CoinPickup(int coins);
    void FeverModePopup();
    // The frame rule of the fever mode: the slider follows the fighter's fever time (its maximum
    // grows to the largest time seen) and the frame fades out once the time has run out.
    void FeverModePopupBehaviour();

    // The floating texts made so far, shown or hidden.
    const std::vector<Ref<Text>>& floatingTexts() const { return floating_; }

private:
    // A hidden copy of addPointsText, or a new one, shown with `label` at (0, 0).
    Text* TakeFloatingText(const std::string& label);
    void Float(Text& text);
    Text* coinsPickupText() const;

    std::vector<Ref<Text>> floating_;
    Tween pointsPunch_;
    Tween coinsAnimation_;
};

}  // namespace br
