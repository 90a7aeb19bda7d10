#pragma once
// An experience bar with ranks: the bar fills towards the current rank's threshold, and XP that
// reaches it raises the rank and starts the bar again from 0. The thresholds grow by 300 a rank
// from 500 and stop at 5000 (rank 15 on). Nothing in the game feeds it yet; a screen that wants
// to show experience calls Initialize once and SetXP for each gain.

#include "platform/content/FieldTable.h"
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class Slider;
class Text;

class UIXP final : public Component {
    BR_TYPE(UIXP)
public:
    // What one rank is worth, for authoring; no code reads it.
    struct RanksData {
        float RankXP = 0;
        float RankXPBonus = 0;
        static const FieldTable& Fields();
    };

    int currentRank = 0;
    Event<int, float> onLevelUP;  // the rank and the bar's value once a gain has flowed in
    Ref<Slider> slider;
    Ref<Text> currentLevelText;
    Ref<Text> nextLevelText;
    Ref<Text> rankXPText;

    // The bar's maximum at `rank`: clamp(rank × 300 + 500, 0, 5000).
    static float RankThreshold(int rank);

    void Initialize(float myXP, int myRank);
    // Adds XP after `delay` seconds, flowing in over about 1.2 s.
    void SetXP(float XP, float delay);
    Routine LevelUP(float AddXP, float delay);

private:
    void ShowRank();
    void ShowRankXP(float xp);
};

}  // namespace br
