#pragma once
// The catalogue of stages, grouped in packs (one per league picture, and one for testing
// overrides), and the choice and loading of the one stage a level plays. The choice after the
// campaign is remembered, so a lost level is replayed with the same stage until it is won.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class GameObject;
class Stage;

class StageManager final : public Component {
    BR_TYPE(StageManager)
public:
    enum class OutType { Mix, Repeat };

    // A league's pack is played in two blocks of kBlockStages: the first half of every run of
    // the campaign's stage counters plays the block 0–10, the second half 11–21. Each block has
    // one bonus stage, the only stage of a league's bonus level and never drawn for another.
    static constexpr int kBlockStages = 11;
    static constexpr int kPackStages = 2 * kBlockStages;
    static constexpr std::array<int, 2> kBonusStages{5, 16};  // the sixth stage of each block
    static constexpr bool IsBonusStage(int index) {
        return index == kBonusStages[0] || index == kBonusStages[1];
    }

    struct StageData {
        int stageNumber = 0;
        std::string path;  // "Assets/Resources/Stages/Stage 3.prefab"
        static const FieldTable& Fields();
    };
    struct StagesPackData {
        Settings::LocationType locationType = Settings::LocationType::Classic;
        Ref<GameObject> background;
        std::vector<StageData> stageData;
        static const FieldTable& Fields();
    };

    // Process-wide: the stage drawn after the campaign (kept until a win, saved with the
    // progress) and the last stage instantiated in this process; -1 for none.
    static inline int savedLastLevelPassed = -1;
    static inline int temporalLastLevelPassed = -1;
    // The path of that last stage: "never the stage just won" must hold when the allowed list
    // changes between two levels (the campaign's 11 to the 20 after it), so the choice after
    // the campaign excludes by stage, not by list position.
    static inline std::string temporalLastStagePath;

    OutType outType = OutType::Mix;
    std::vector<StagesPackData> stagesPacks;
    Ref<Stage> currentStage;
    StageData currentStageData;
    int currentPackID = 0;
    std::vector<StageData> currentStagesPaths;

    // The indices of the pack's stages a level may play: the block of the campaign's half for
    // `currentStage` below `maxLevel`, every stage but the bonus ones after it, and the block's
    // bonus stage alone on a bonus level.
    static std::vector<int> AvailableStagesID(int currentStage, int maxLevel, bool bonusLevel);
    void Initialize(int number, int packID, int maxLevel,
                    const std::optional<std::vector<int>>& availableStagesID);
    void InstantiateStage(int number, int packID, int maxLevel,
                          const std::optional<std::vector<int>>& availableStages);
    static std::vector<StageData> GetAvailableStages(
        const StagesPackData& stagesPack, const std::optional<std::vector<int>>& availableIDs);
    int GetStageOutNumber(int stagesCount);

    int allStagesCount() const;
    int stageNumberInList() const;

    // "Assets/Resources/Stages/Stage 3.prefab" → "Stages/Stage 3".
    static std::string ResourceName(const std::string& path);
};

template <>
struct EnumNames<StageManager::OutType> {
    static constexpr std::array names{"Mix", "Repeat"};
};

}  // namespace br
