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
