#pragma once
// Reusable interface effects that other screens call. The scene holds one (instance); the
// number counter is a static call that works without it, so a label can count up even in a
// scene without the effects object.
//
//     StartRoutine(UIEffects::TextCounterCoroutine(*moneysText, 1, 250, 0.5f, "", "+"));
//     UIEffects::instance->FlyCoins(*chestRect, *rubyIconRect, 30, 1, rubySprite);
//
// The flying icons are copies of UICoin made under the effects object; one that has landed is
// hidden and flies again next time, so a burst costs no objects after the first.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"

namespace br {

class Image;
class RectTransform;
class Sprite;
class Text;
class UISelectableItem;

class UIEffects final : public Component {
    BR_TYPE(UIEffects)
public:
    static inline UIEffects* instance = nullptr;

    Ref<Image> UICoin;  // template of one flying icon, kept hidden

    void Awake() override;
    void OnDestroy() override;

    // Every frame writes additionalStartText + the value blended linearly from `from` to `to`
    // (rounded to a whole number) + additionalEndText into `text`, on scaled time, until `time`
    // seconds have passed; the last text written shows `to`. The caller starts the routine on a
    // component of its own; it ends early when the label is destroyed.
    static Routine TextCounterCoroutine(Text& text, int from, int to, float time,
                                        std::string additionalEndText = "",
                                        std::string additionalStartText = "");
    // The same counter, run on the effects object.
    void TextCounter(Text& text, int from, int to, float time, std::string additionalEndText = "",
                     std::string additionalStartText = "");

    // The wheel-of-fortune pass of a random pick: highlights the items in turn, waiting a delay
    // that grows from 0.1 s to pickAnimationMaxDelay (over addDurationPerItem per item, at most
    // pickAnimationMaxDuration, eased by `curve`) after each, and calls onComplete at the end of
    // the first pass that finds the delay at its maximum. Runs on the effects object.
    void PlayRandomItemsPickAnimation(std::vector<Ref<UISelectableItem>> animatedItems,
                                      std::function<void()> onComplete, float pickAnimationMaxDelay,
                                      float addDurationPerItem, float pickAnimationMaxDuration,
                                      Ease curve);

    // The text the counter writes at blend `t` (clamped to 0..1).
    static std::string CounterText(int from, int to, float t, const std::string& additionalEndText,
                                   const std::string& additionalStartText);

    // ---- fly effects (UIEffectsFly.cpp) ----

    // A burst of icons from the centre of startRect to the centre of endRect: each rises out of
    // the screen towards a point `midPoint` of the way, then dives onto endRect, turning and
    // fading in as it goes; endRect is punched as they land. Nothing for 0 coins.
    void FlyCoins(RectTransform& startRect, RectTransform& endRect, int coinsCount, float duration,
                  std::shared_ptr<Sprite> customSprite = nullptr, float midPoint = 0.5f,
                  std::optional<glm::vec3> middleOffset = std::nullopt, float startOffset = 0,
                  float manualRotation = 0);
    // One icon of `sprite`, 50 x 50 keeping its aspect, from exactly `startPos` (an anchored
    // position under the effects object) to endRect.
    void FlyObject(RectTransform& endRect, float duration, std::shared_ptr<Sprite> sprite,
                   glm::vec2 startPos, float manualRotation = 0);
    // The anchored position that puts the centre of `to` on the centre of `from`, whatever the
    // anchors, pivots and canvases of the two; `to`'s own when either is outside a canvas.
    static glm::vec2 SwitchToRectTransform(const RectTransform& from, const RectTransform& to);
    // How many icons a burst of `coinsCount` coins shows: up to 9 as asked, then 10, 15 or 25.
    static int FlyingIconsFor(int coinsCount);

    // The icons made so far, flying or hidden.
    const std::vector<Ref<Image>>& flyingIcons() const { return icons_; }

private:
    struct Flight {
        glm::vec2 start, end, mid;
        float duration;
        float manualRotation;
    };
    Routine LaunchCoins(Ref<RectTransform> startRect, Ref<RectTransform> endRect, int icons,
                        float duration, std::shared_ptr<Sprite> customSprite, float midPoint,
                        std::optional<glm::vec3> middleOffset, float startOffset,
                        float manualRotation);
    void PunchOnLanding(RectTransform& endRect, float duration);
    // A hidden icon, or a new copy of UICoin when all are flying; shown, with the template's
    // look and sprite (or `sprite`).
    Image* TakeIcon(const std::shared_ptr<Sprite>& sprite);
    void Fly(Image& icon, const Flight& flight);

    std::vector<Ref<Image>> icons_;
};

}  // namespace br
