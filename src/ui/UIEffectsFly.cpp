// UIEffects, the fly effects: coins and single objects flying from one interface rectangle to
// another, and the conversion of a rectangle's centre into another rectangle's anchored position.

#include <glm/gtc/quaternion.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/util/Random.h"
#include "ui/UIEffects.h"

namespace br {

namespace {

// The two shares add up to 1.10, so a flight of duration 1 rises for 0.33 s, dives for 0.77 s and
// is hidden after 1.10 s.
constexpr float kRiseShare = 0.33f;  // of the duration, out of the screen towards the midpoint
constexpr float kDiveShare = 0.77f;  // and down onto the end rectangle
constexpr float kRiseDepth = -300;   // how far out of the screen the icons rise
// Radius of the random shift given to each icon's midpoint, which spreads a burst with common ends
// into separate arcs.
constexpr float kMidScatter = 65;
constexpr float kIconGap = 0.01f;

// The anchored position with the Transform's z: the 3-D position the flight moves.
glm::vec3 Anchored3D(const RectTransform& rect) {
    return {rect.anchoredPosition, rect.transform()->localPosition().z};
}

// anchoredPosition has just x and y, so the depth goes to the Transform; its local position is
// read after the anchored one is set, and only z is replaced.
void SetAnchored3D(RectTransform& rect, glm::vec3 p) {
    rect.anchoredPosition = glm::vec2(p);
    Transform* t = rect.transform();
    glm::vec3 local = t->localPosition();
    local.z = p.z;
    t->SetLocalPosition(local);
}

}  // namespace

// Small counts are shown one for one and larger ones in steps, which bounds the number of objects:
// 9 gives 9, 39 gives 10, 499 gives 15, 500 gives 25, and a negative count gives 0.
int UIEffects::FlyingIconsFor(int coinsCount) {
    if (coinsCount < 10) return std::max(coinsCount, 0);
    if (coinsCount < 40) return 10;
    if (coinsCount < 500) return 15;
    return 25;
}

glm::vec2 UIEffects::SwitchToRectTransform(const RectTransform& from, const RectTransform& to) {
    const Canvas* fromCanvas = from.canvas();
    const auto fromToCanvas = from.LocalToCanvas();
    const RectTransform* parent = to.parent();
    if (!fromCanvas || !fromToCanvas || !parent || !fromCanvas->drawsInScreenSpace())
        return to.anchoredPosition;
    // The screen is the space both rectangles share, so their canvases may differ: the centre goes
    // from local to canvas, canvas to screen, then into the parent of `to`.
    const glm::vec2 screenPoint =
        fromCanvas->CanvasToScreen()((*fromToCanvas)(from.rect().center()));
    glm::vec2 inParent;
    if (!parent->ScreenPointToLocal(screenPoint, inParent)) return to.anchoredPosition;
    // Where the centre of `to` is now in its parent's space: its pivot, then its own turn and
    // scale about the pivot (an icon that flew before may still be turned).
    const Transform& t = *to.transform();
    const glm::vec2 pivotInParent = to.PositionWithin(parent->rect());
    const Affine2D turnAndScale =
        Affine2D::TRS(glm::vec2(0), t.localRotation(), glm::vec2(t.localScale()));
    const glm::vec2 centreInParent = pivotInParent + turnAndScale(to.rect().center());
    // Shifting the anchored position moves the centre by the same amount. With the centre at (10,
    // 0), the target at (110, 40) and an anchored position of (5, 5), the result is (105, 45).
    return to.anchoredPosition + (inParent - centreInParent);
}

void UIEffects::FlyCoins(RectTransform& startRect, RectTransform& endRect, int coinsCount,
                         float duration, std::shared_ptr<Sprite> customSprite, float midPoint,
                         std::optional<glm::vec3> middleOffset, float startOffset,
                         float manualRotation) {
    if (coinsCount <= 0) return;
    StartRoutine(LaunchCoins(Ref<RectTransform>(&startRect), Ref<RectTransform>(&endRect),
                             FlyingIconsFor(coinsCount), duration, std::move(customSprite),
                             midPoint, middleOffset, startOffset, manualRotation));
}

Routine UIEffects::LaunchCoins(Ref<RectTransform> startRect, Ref<RectTransform> endRect, int icons,
                               float duration, std::shared_ptr<Sprite> customSprite, float midPoint,
                               std::optional<glm::vec3> middleOffset, float startOffset,
                               float manualRotation) {
    // Scheduled once per burst, before the first launch, so 25 icons give a single punch timed
    // from the start of the burst.
    PunchOnLanding(*endRect, duration);
    for (int i = 0; i < icons; ++i) {
        // The screens at either end may close while the burst is still leaving.
        if (!startRect || !endRect) co_return;
        // Comes before the conversions below, which depend on the icon's size, turn and scale as
        // TakeIcon resets them.
        Image* icon = TakeIcon(customSprite);
        if (!icon) co_return;
        RectTransform& rect = RectTransform::On(*icon->gameObject());
        Flight flight{};
        flight.start =
            SwitchToRectTransform(*startRect, rect) + Random::insideUnitCircle() * startOffset;
        flight.end = SwitchToRectTransform(*endRect, rect);
        flight.mid =
            glm::mix(flight.start, flight.end, midPoint) + Random::insideUnitCircle() * kMidScatter;
        // Only x and y of the offset count; the depth of the midpoint is fixed by kRiseDepth.
        if (middleOffset) flight.mid += glm::vec2(*middleOffset);
        flight.duration = duration;
        flight.manualRotation = manualRotation;
        Fly(*icon, flight);
        co_await Wait::Seconds(kIconGap);
    }
}

void UIEffects::FlyObject(RectTransform& endRect, float duration, std::shared_ptr<Sprite> sprite,
                          glm::vec2 startPos, float manualRotation) {
    Haptics::LightImpact();
    Image* icon = TakeIcon(sprite);
    if (!icon) return;
    icon->preserveAspect = true;
    RectTransform& rect = RectTransform::On(*icon->gameObject());
    // Set after TakeIcon, which puts the template's size back, and before SwitchToRectTransform,
    // which reads the rectangle's centre.
    rect.sizeDelta = {50, 50};
    Flight flight{};
    flight.start = startPos;
    flight.end = SwitchToRectTransform(endRect, rect);
    // The midpoint lies a tenth of the way along, so the icon rises close to its start and covers
    // most of the distance in the dive.
    flight.mid =
        glm::mix(flight.start, flight.end, 0.1f) + Random::insideUnitCircle() * kMidScatter;
    flight.duration = duration;
    flight.manualRotation = manualRotation;
    Fly(*icon, flight);
}

void UIEffects::PunchOnLanding(RectTransform& endRect, float duration) {
    Ref<RectTransform> target(&endRect);
    // Held by Ref because the target may be gone when the delay ends, 0.975 s later for a duration
    // of 1.
    Tweens::DelayedCall(
        duration * 0.975f,
        [target] {
            if (!target) return;
            Tweens::PunchScale(*target->transform(), glm::vec3(0.2f), 1.5f, 10, 1);
            Haptics::LightImpact();
        },
        false)
        .SetLink(this);
}

Image* UIEffects::TakeIcon(const std::shared_ptr<Sprite>& sprite) {
    if (!UICoin) return nullptr;
    Image* icon = nullptr;
    // An inactive object marks a free icon, since Fly's sequence hides it at the end of the
    // flight. The list grows only when no hidden icon is left.
    for (const Ref<Image>& kept : icons_)
        if (kept && !kept->gameObject()->activeSelf()) {
            icon = kept.get();
            break;
        }
    if (!icon) {
        GameObject* copy = Instantiate(*UICoin->gameObject(), transform());
        icon = copy->GetComponent<Image>();
        icons_.emplace_back(icon);
    }
    const Image& model = *UICoin;
    icon->sprite = sprite ? sprite : model.sprite;
    icon->preserveAspect = model.preserveAspect;
    RectTransform::On(*icon->gameObject()).sizeDelta =
        RectTransform::On(*model.gameObject()).sizeDelta;
    Transform& t = *icon->transform();
    // A used icon still has the turn of its last flight, and perhaps a half-finished punch scale,
    // so both are reset before it is placed.
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalScale(model.transform()->localScale());
    t.SetAsLastSibling();
    icon->gameObject()->SetActive(true);
    return icon;
}

void UIEffects::Fly(Image& icon, const Flight& flight) {
    RectTransform* rect = &RectTransform::On(*icon.gameObject());
    Transform& t = *icon.transform();
    // The scale punch lasts 1 s whatever the flight's duration, so an icon taken again after a 0.5
    // s flight, hidden at 0.55 s, may still have old tweens that would disturb the new ones.
    Tweens::Kill(t);
    Tweens::Kill(icon);
    SetAnchored3D(*rect, glm::vec3(flight.start, 0));
    auto get = [rect] { return Anchored3D(*rect); };
    auto set = [rect](glm::vec3 p) { SetAnchored3D(*rect, p); };
    Ref<Image> flying(&icon);
    Tweens::NewSequence()
        .Append(
            Tweens::To(get, set, glm::vec3(flight.mid, kRiseDepth), flight.duration * kRiseShare)
                .SetEase(Ease::OutQuint))
        .Append(Tweens::To(get, set, glm::vec3(flight.end, 0), flight.duration * kDiveShare)
                    .SetEase(Ease::InQuint))
        .AppendCallback([flying] {
            // Hidden, not destroyed: the next burst flies it again.
            if (flying) flying->gameObject()->SetActive(false);
            Haptics::LightImpact();
        })
        .SetTarget(&t)
        .SetLink(this);
    icon.SetColor(icon.color().WithAlpha(0));
    Tweens::Fade(icon, 1, 0.15f).SetLink(this);
    // A manualRotation of 0 stands for a random spin of up to two full turns either way, so
    // passing 0 does not keep the icon upright.
    const float turn =
        flight.manualRotation != 0 ? flight.manualRotation : Random::Range(-720.0f, 720.0f);
    Tweens::LocalRotate(t, glm::vec3(0, 0, turn), flight.duration, RotateMode::FastBeyond360)
        .SetLink(this);
    Tweens::PunchScale(t, glm::vec3(1.2f), 1, 1, 1).SetLink(this);
}

}  // namespace br
