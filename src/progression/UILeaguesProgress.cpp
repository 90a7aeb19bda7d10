/*
 * Turns a 0-based stage counter into a league, a position and a league size, and draws them as a
 * row of points with keys, pictures and a pulse on the current point. Locate does the arithmetic
 * without touching state; CalculateLeagues stores its answer in the fields that the drawing
 * methods then read. InitializeUI therefore has to run before ProgressTo, and may run again on the
 * same strip because it first cancels the delayed pulse and stops the old one. Point and KeyAt
 * answer null for a piece that is not authored, so a shorter strip draws what it has.
 */
#include "progression/UILeaguesProgress.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"

namespace br {

namespace {

// Returns what was expected when the list is unusable and nothing when it is fine. The first bad
// entry ends the search, so the message names that one alone, by its 0-based index.
std::optional<std::string> LeagueSizesExpected(const UILeaguesProgress& strip) {
    if (strip.stagesInLeague.empty()) return "at least one league size (the levels of league 0)";
    for (size_t i = 0; i < strip.stagesInLeague.size(); ++i)
        if (strip.stagesInLeague[i] < 1)
            return fmt::format("league sizes of 1 or more (entry {} is {})", i,
                               strip.stagesInLeague[i]);
    return std::nullopt;
}

// One picture is enough, because the league index wraps: InitializeUI then shows it as both the
// current and the next league.
std::optional<std::string> PicturesExpected(const UILeaguesProgress& strip) {
    if (strip.stageSkins.empty()) return "at least one league picture";
    return std::nullopt;
}

// Point indices that earn a key, key 0 first: positions 6, 11 and 15.
constexpr int kKeyPoints[] = {5, 10, 14};
constexpr float kPulseScale = 1.1f;

}  // namespace

BR_REGISTER_COMPONENT(UILeaguesProgress,
                      .fields = FieldTable::Of<UILeaguesProgress>()
                                    .Add("levelsPointsFill", &UILeaguesProgress::levelsPointsFill)
                                    .Add("keysDone", &UILeaguesProgress::keysDone)
                                    .Add("labels", &UILeaguesProgress::labels)
                                    .Required("levelText", &UILeaguesProgress::levelText)
                                    .Required("layout", &UILeaguesProgress::layout)
                                    .Add("stagesInLeague", &UILeaguesProgress::stagesInLeague)
                                    .Add("currentSprite", &UILeaguesProgress::currentSprite)
                                    .Add("completeSprite", &UILeaguesProgress::completeSprite)
                                    .Required("currentSkin", &UILeaguesProgress::currentSkin)
                                    .Required("nextSkin", &UILeaguesProgress::nextSkin)
                                    .Add("stageSkins", &UILeaguesProgress::stageSkins)
                                    .Check("stagesInLeague", LeagueSizesExpected)
                                    .Check("stageSkins", PicturesExpected))

void UILeaguesProgress::Awake() {
    // A strip authored with fewer pieces still draws; the line says what will be missing.
    if (keysDone.size() < std::size(kKeyPoints))
        Log::Line("{}: {} keys authored; the strip shows no key past them", name(),
                  keysDone.size());
    // The empty list is handled apart because max_element would return end(), which must not be
    // dereferenced.
    const int biggest = stagesInLeague.empty()
                            ? 0
                            : *std::max_element(stagesInLeague.begin(), stagesInLeague.end());
    if (int(levelsPointsFill.size()) < biggest)
        Log::Line("{}: {} points for leagues of up to {} levels; later positions have no point",
                  name(), levelsPointsFill.size(), biggest);
}

// ---- the league arithmetic -------------------------------------------------------------

UILeaguesProgress::Place UILeaguesProgress::Locate(int currentLevel) const {
    // Sizes below 1 are refused at load; the guard keeps a hand-made strip from looping forever.
    // Without any sizes the authored points make one league.
    const int count = int(stagesInLeague.size());
    // With sizes present, k has to be a valid index; the walk below guarantees it by never taking
    // k past `last`.
    auto sizeOf = [&](int k) {
        if (count == 0) return std::max(int(levelsPointsFill.size()), 1);
        return std::max(stagesInLeague[size_t(k)], 1);
    };
    const int last = std::max(count - 1, 0);
    // Widened before the 1 is added, so a counter of INT32_MAX does not overflow. From here on `a`
    // is the 1-based place counted from the start of league k.
    int64_t a = int64_t(currentLevel) + 1;
    int64_t leagues = 0;
    int k = 0;
    // With sizes {5, 10} and stage 17, a starts at 18; league 0 takes 5 of it, leaving a = 13, one
    // league passed and k = 1, where the walk stops.
    while (k < last && a > sizeOf(k)) {
        a -= sizeOf(k);
        ++leagues;
        ++k;
    }
    // Past the list every league has the last size: the rest of the walk in one division.
    if (a > sizeOf(k)) {
        // Subtracting 1 first keeps an exact multiple in its own league. With size 10, a = 13
        // gives more = 1 and position 3, while a = 20 gives more = 1 and position 10 rather than
        // position 0 of the league after.
        const int64_t more = (a - 1) / sizeOf(k);
        leagues += more;
        a -= more * sizeOf(k);
    }
    return Place{int(a), sizeOf(k), int(std::min<int64_t>(leagues, INT32_MAX))};
}

void UILeaguesProgress::CalculateLeagues(int currentLevel) {
    // Worked out afresh from the counter, so a second call on the same strip agrees with the
    // first instead of counting on from its league.
    const Place place = Locate(currentLevel);
    // Still the unwrapped count here; the wrap at the end of this method brings it into the range
    // of stageSkins.
    league = place.leaguesBefore;
    loops = 0;
    level = place.position;
    leagueSize_ = place.leagueSize;

    LevelNumbersInCurrentLeague.assign(size_t(leagueSize_), 0);
    // The league's first stage is currentLevel + 1 - level. Stage 17 at position 3 of a league of
    // 10 gives 15, so the list runs from 15 to 24.
    for (int i = 0; i < leagueSize_; ++i)
        LevelNumbersInCurrentLeague[size_t(i)] = int(std::min<int64_t>(
            int64_t(currentLevel) + 1 - level + i, INT32_MAX));  // a counter at its top

    // The point's parent is switched, not just the fill image, so the whole point object
    // disappears. Points within the size are switched on again, which matters when a longer league
    // follows a shorter one.
    for (int i = 0; i < int(levelsPointsFill.size()); ++i)
        if (Image* point = Point(i))
            if (Transform* object = PointObject(*point))
                object->gameObject()->SetActive(i < leagueSize_);

    // With 5 pictures, league 12 gives loops = 2 and league = 2. Without pictures there is nothing
    // to wrap around, and league keeps its full count.
    const int pictures = int(stageSkins.size());
    if (pictures > 0 && league > pictures - 1) {
        loops = league / pictures;
        if (loops != 0) league -= loops * pictures;
    }
}

int UILeaguesProgress::GetLevelInLeague(int stage) const {
    // Goes through the same walk as the strip itself, so both agree on where a stage falls, and
    // league and level stay untouched.
    return Locate(stage).position;
}

// ---- drawing the strip -----------------------------------------------------------------

void UILeaguesProgress::InitializeUI(int currentLevel) {
    // A pulse that ProgressTo left waiting would otherwise start on a point of the strip being
    // redrawn.
    nextCurrent_.Kill();
    for (int i = 0; i < int(levelsPointsFill.size()); ++i)
        if (Image* point = Point(i)) point->SetColor(Color::white().WithAlpha(0));
    // Has to come before the new current point is dressed: StopPulse puts completeSprite back and
    // kills the tweens, which would undo the new look if both are the same point.
    if (Image* previous = currentLevelImage.get()) StopPulse(*previous);
    currentLevelImage = nullptr;

    levelText->text = "LEVEL " + std::to_string(int64_t(currentLevel) + 1);
    // Everything below reads league and level, so they must be worked out first.
    CalculateLeagues(currentLevel);

    if (!stageSkins.empty()) {
        const size_t here = size_t(std::clamp(league, 0, int(stageSkins.size()) - 1));
        // After the last picture comes the first, matching the wrap in CalculateLeagues: with 5
        // pictures, here = 4 gives next = 0.
        const size_t next = here + 1 < stageSkins.size() ? here + 1 : 0;
        currentSkin->sprite = stageSkins[here];
        nextSkin->sprite = stageSkins[next];
    }

    // Keys are hidden by scale rather than switched off, so ProgressTo can grow one from 0 with a
    // scale tween alone.
    for (const Ref<Image>& key : keysDone)
        if (key) key->transform()->SetLocalScale(glm::vec3(0));
    // The current position is included: at level 6 the loop reaches p = 5, so key 0 is already
    // shown while position 6 is the current one.
    for (int p = 0; p < level; ++p) {
        if (Image* point = Point(p)) point->SetColor(Color::white());
        if (Image* key = KeyAt(p)) key->transform()->SetLocalScale(glm::vec3(1));
    }

    if (Image* current = Point(level - 1)) {
        current->sprite = currentSprite;
        // The pulse fades between this starting alpha and 1, so the current point swings from 0.5
        // to 1 and never vanishes.
        current->SetColor(Color::white().WithAlpha(0.5f));
        Pulse(*current, 0.3f, Ease::OutSine);
        currentLevelImage = Ref<Image>(current);
    }
}

// Moves the picture on but leaves league and level alone, so isBonusLevel and isKeyLevel still
// answer for the stage just finished until InitializeUI runs again.
void UILeaguesProgress::ProgressTo() {
    if (Image* done = Point(level - 1)) {
        // The endless pulse must be killed before the new fade is made; killed afterwards, the
        // fade on the same image would go with it.
        StopPulse(*done);
        done->SetColor(Color::white().WithAlpha(0));
        Tweens::Fade(*done, 1, 0.35f)
            .SetDelay(0.5f)
            .SetUpdate(true)
            .SetLink(this, LinkBehaviour::PauseOnDisable);
    }
    // As an index, `level` means the next point: finishing position 5 looks up point 5 and grows
    // key 0.
    if (Image* key = KeyAt(level))
        Tweens::Scale(*key->transform(), 1, 0.4f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.5f)
            .SetUpdate(true)
            .SetLink(this, LinkBehaviour::PauseOnDisable);
    // At the last shown position no point follows; the next league appears with the next
    // InitializeUI.
    if (level >= shownPoints()) return;

    // The lambda holds a Ref and tests it, since the point may be gone a second later. This point
    // still has the alpha 0 that InitializeUI gave it, so its pulse swings over the full 0 to 1.
    Ref<Image> next(Point(level));
    nextCurrent_ = Tweens::DelayedCall(1, [this, next] {
                       if (!next) return;
                       next->sprite = currentSprite;
                       Pulse(*next, 0.6f, Ease::InOutSine);
                   }).SetLink(this, LinkBehaviour::PauseOnDisable);
    currentLevelImage = next;
}

void UILeaguesProgress::ShowLabelAt(int labelID, int atLevel, float yOffset) {
    if (labelID < 0 || labelID >= int(labels.size()) || !labels[size_t(labelID)]) {
        Log::Line("{}: no label {} to show ({} authored)", name(), labelID, labels.size());
        return;
    }
    Image* point = Point(atLevel - 1);
    Transform* pointObject = point ? PointObject(*point) : nullptr;
    if (!pointObject) {
        Log::Line("{}: no point for level {} to put label {} over", name(), atLevel, labelID);
        return;
    }
    // The copy gets the same parent as the point object, so that the point's anchoredPosition can
    // serve for it. A second call for the same point adds a second copy.
    GameObject* copy = Instantiate(*labels[size_t(labelID)]->gameObject(), pointObject->parent());
    // The point's place is the layout's to give; it must be given before it is read.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*layout->rectTransform());
    copy->SetActive(true);
    const RectTransform* pointRect = RectTransform::Of(pointObject->gameObject());
    const glm::vec2 at = pointRect ? pointRect->anchoredPosition : glm::vec2(0);
    // The 25 comes on top of the caller's offset: yOffset 10 puts the label 35 units above the
    // point.
    RectTransform::On(*copy).anchoredPosition = at + glm::vec2(0, yOffset + 25);
}

// ---- points, keys and the pulse --------------------------------------------------------

Image* UILeaguesProgress::Point(int index) const {
    // Null stands for both an index out of range and an empty reference in the list, so callers
    // need a single test.
    if (index < 0 || index >= int(levelsPointsFill.size())) return nullptr;
    return levelsPointsFill[size_t(index)].get();
}

Transform* UILeaguesProgress::PointObject(const Image& point) {
    return point.transform()->parent();
}

int UILeaguesProgress::shownPoints() const {
    return std::min(leagueSize_, int(levelsPointsFill.size()));
}

// Reads the same table as KeyAt but not keysDone, so position 15 counts as a key level even when
// fewer keys are authored.
bool UILeaguesProgress::isKeyLevel() const {
    return std::ranges::find(kKeyPoints, level - 1) != std::end(kKeyPoints);
}

Image* UILeaguesProgress::KeyAt(int pointIndex) const {
    // The place in kKeyPoints is also the place in keysDone: point 10 is entry 1 and gives the
    // second key. The order of the two lists must stay in step.
    for (size_t k = 0; k < std::size(kKeyPoints); ++k)
        if (kKeyPoints[k] == pointIndex) return k < keysDone.size() ? keysDone[k].get() : nullptr;
    return nullptr;
}

void UILeaguesProgress::StopPulse(Image& point) {
    point.sprite = completeSprite;
    // Killed before the scale is set, or the running tween would overwrite it. The alpha stays
    // wherever the pulse left it, so the callers set it themselves.
    Tweens::Kill(point);
    if (Transform* object = PointObject(point)) {
        Tweens::Kill(*object);
        object->SetLocalScale(glm::vec3(1));
    }
}

void UILeaguesProgress::Pulse(Image& point, float duration, Ease scaleEase) {
    Tweens::Fade(point, 1, duration)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true)
        .SetLink(this, LinkBehaviour::PauseOnDisable);
    if (Transform* object = PointObject(point))
        Tweens::Scale(*object, kPulseScale, duration)
            .SetEase(scaleEase)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true)
            .SetLink(this, LinkBehaviour::PauseOnDisable);
}

}  // namespace br
