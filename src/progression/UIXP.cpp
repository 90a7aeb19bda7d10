/*
 * Animates XP gains into a slider and counts ranks as the bar fills. Initialize sets the rank and
 * the bar, then SetXP starts the LevelUP routine, which waits, adds a share of the gain each frame
 * and moves to the next rank when the bar is full. The slider itself holds the current XP, so
 * without one a gain is only logged, while missing texts are just skipped.
 */
#include "progression/UIXP.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/object/Register.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(UIXP, .fields = FieldTable::Of<UIXP>()
                                          .Add("currentRank", &UIXP::currentRank)
                                          .Optional("slider", &UIXP::slider)
                                          .Optional("currentLevelText", &UIXP::currentLevelText)
                                          .Optional("nextLevelText", &UIXP::nextLevelText)
                                          .Optional("rankXPText", &UIXP::rankXPText))

const FieldTable& UIXP::RanksData::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<RanksData>()
            .Add("RankXP", &RanksData::RankXP)
            .Add("RankXPBonus", &RanksData::RankXPBonus);
    return *table;
}

namespace {
// The whole gain flows in over this long, whatever its size.
constexpr float kFlowSeconds = 1.2f;
// One light buzz per this much flowing time.
constexpr float kTickSeconds = 0.1f;
}  // namespace

float UIXP::RankThreshold(int rank) {
    // Rank 0 needs 500 and rank 3 needs 1400; rank 16 would give 5300 and is held at 5000.
    return std::clamp(float(rank) * 300 + 500, 0.0f, 5000.0f);
}

void UIXP::Initialize(float myXP, int myRank) {
    currentRank = myRank;
    ShowRank();
    // The maximum is set first, so the value is placed in the new rank's range.
    if (slider) slider->maxValue = RankThreshold(currentRank);
    ShowRankXP(myXP);
    if (slider) slider->SetValue(myXP);
}

void UIXP::SetXP(float XP, float delay) {
    StartRoutine(LevelUP(XP, delay));
}

Routine UIXP::LevelUP(float AddXP, float delay) {
    co_await Wait::Seconds(delay);
    if (!slider) {
        Log::Line("{}: no bar to add {} XP to", name(), AddXP);
        co_return;
    }
    // The speed comes from the full gain: 600 XP flows at 500 per second and 60 XP at 50, both
    // over 1.2 s.
    const float speed = AddXP / kFlowSeconds;
    float sinceTick = 0;
    while (AddXP > 0) {
        // The last frame takes only what is left, so the bar gains exactly what was given.
        const float step = std::min(speed * Time::deltaTime, AddXP);
        AddXP -= step;
        slider->SetValue(slider->value() + step);
        sinceTick += Time::deltaTime;
        if (sinceTick >= kTickSeconds) {
            sinceTick = 0;
            Haptics::LightImpact();
        }
        ShowRankXP(slider->value());
        // Rounding lets a bar at 499.5 of 500 count as full, so a float sum that ends just short
        // still raises the rank.
        if (std::round(slider->value()) >= slider->maxValue) {
            // What went past the threshold this frame is not carried into the next rank.
            slider->SetValue(0);
            ++currentRank;
            slider->maxValue = RankThreshold(currentRank);
            ShowRank();
            Haptics::MediumImpact();
        }
        co_await Wait::NextFrame();
    }
    // Raised once per gain, even when no rank was passed; after several ranks it carries just the
    // last one.
    onLevelUP.Raise(currentRank, slider->value());
    ShowRankXP(slider->value());
}

void UIXP::ShowRank() {
    if (currentLevelText) currentLevelText->text = std::to_string(currentRank);
    if (nextLevelText) nextLevelText->text = std::to_string(currentRank + 1);
}

void UIXP::ShowRankXP(float xp) {
    if (rankXPText) rankXPText->text = fmt::format("{:.0f}/{:.0f}", xp, RankThreshold(currentRank));
}

}  // namespace br
