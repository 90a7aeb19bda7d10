#pragma once
// Playing a chosen stage of the catalogue the way the game chooses it: the stored progress is
// preset so that the game manager itself picks the stage — the override for the last pack, a
// bonus position of the campaign (position 6 of a league) for a bonus stage, and a counter
// past the campaign with the stored choice for an ordinary one (see User::InitLevels).

#include <algorithm>
#include <string>
#include <vector>

#include "core/User.h"
#include "level/StageManager.h"
#include "platform/prefs/Prefs.h"
#include "progression/UILeaguesProgress.h"
#include "stagecheck/StageCheck.h"

namespace br::bench {

struct StageChoice {
    std::string label;  // "Classic/Stage 7"
    int pack = 0;
    int index = 0;  // in the pack
    bool bonus = false;
};

inline constexpr int kLeaguePacks = 3;  // the override pack comes after them

// Every stage of the catalogue, in pack order (read through an engine of its own).
inline std::vector<StageChoice> EveryStage() {
    std::vector<StageChoice> choices;
    auto engine = stagecheck::StartEngine({});
    if (!engine) return choices;
    auto stages = stagecheck::CatalogueStages();
    if (!stages) return choices;
    std::string pack;
    int packIndex = -1, index = 0;
    for (const auto& stage : stages.value()) {
        const std::string name = stage.label.substr(0, stage.label.find('/'));
        if (name != pack) pack = name, ++packIndex, index = 0;
        const bool bonus = packIndex < kLeaguePacks && StageManager::IsBonusStage(index);
        choices.push_back({stage.label, packIndex, index++, bonus});
    }
    return choices;
}

// The stored progress that makes the game choose `choice`; set it before the game scene loads.
inline void PresetProgress(const StageChoice& choice) {
    constexpr int kLeagueSize = 11;  // as the league strip is authored
    constexpr int kCampaign = 44;    // stage counters of the campaign; later ones choose freely
    constexpr int kBlock = StageManager::kBlockStages;
    if (choice.pack >= kLeaguePacks) return Prefs::SetInt("overrideStage", choice.index + 1);
    const auto league = [](int counter) { return counter / kLeagueSize % kLeaguePacks; };
    const auto half = [](int counter) { return counter / (kCampaign / 2) % 2; };
    if (choice.bonus) {
        for (int counter = UILeaguesProgress::kBonusLevel - 1;; counter += kLeagueSize)
            if (league(counter) == choice.pack && half(counter) == choice.index / kBlock)
                return Prefs::SetInt("Stage", counter);
    }
    int counter = kCampaign;  // the first position of a league
    while (league(counter) != choice.pack)
        counter += kLeagueSize;
    Prefs::SetInt("Stage", counter);
    // The stored choice counts the ordinary stages only: the pack without its two bonus stages.
    const auto bonusBefore = std::ranges::count_if(StageManager::kBonusStages,
                                                   [&](int bonus) { return choice.index > bonus; });
    Prefs::SetInt("lastLevelNumber", choice.index - int(bonusBefore));
}

// True when the game scene has loaded the stage `choice` names.
inline bool LoadedAsChosen(const StageChoice& choice) {
    const StageManager* stages = User::instance ? User::instance->stageManager.get() : nullptr;
    return stages && stages->currentPackID == choice.pack &&
           stages->currentStageData.stageNumber == choice.index + 1;
}

}  // namespace br::bench
