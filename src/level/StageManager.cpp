/*
 * Turns a level's number into one stage in the scene. AvailableStagesID gives the pack indices a
 * level may play, GetAvailableStages turns them into stage records, and InstantiateStage picks one
 * record, loads its template and instantiates it. Below the campaign's length the number picks by
 * position; from there on GetStageOutNumber draws one and keeps the draw in a static, so later
 * calls get the same answer until it is set back to -1. The list of allowed stages has to be
 * stored before the draw, because the draw compares paths in it.
 */
#include "level/StageManager.h"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "core/Utilities.h"
#include "level/Stage.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Log.h"

namespace br {

namespace {
constexpr std::string_view kResources = "Resources/";
constexpr std::string_view kPrefabExtension = ".prefab";
// Where Resources::Load finds a stage's template.
std::string TemplatePath(const std::string& path) {
    return std::string(kResources) + StageManager::ResourceName(path);
}

}  // namespace

const FieldTable& StageManager::StageData::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<StageData>()
            .Add("stageNumber", &StageData::stageNumber)
            .Add("path", &StageData::path)
            .Check("path", [](const StageData& d) -> std::optional<std::string> {
                // Both halves matter: "Assets/Resources/.prefab" has the folder, but nothing is
                // left of its name once folder and extension are cut.
                if (d.path.find(kResources) == std::string::npos || ResourceName(d.path).empty())
                    return "a template path inside a \"Resources\" folder";
                // Only that the file is there: reading every template would double the time
                // the game scene takes to load. The one played is read in full when chosen.
                if (auto file = Assets::Get().Resolve(TemplatePath(d.path)); !file)
                    return "the path of a stage template (" + file.error() + ")";
                return std::nullopt;
            });
    return *table;
}

const FieldTable& StageManager::StagesPackData::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<StagesPackData>()
            .Add("locationType", &StagesPackData::locationType)
            .Optional("background", &StagesPackData::background)
            .Add("stageData", &StagesPackData::stageData)
            .Check("stageData", [](const StagesPackData& p) -> std::optional<std::string> {
                // InstantiateStage wraps its index by the number of stages, so a pack needs at
                // least one to be playable.
                if (p.stageData.empty()) return "a pack of at least one stage";
                return std::nullopt;
            });
    return *table;
}

BR_REGISTER_COMPONENT(StageManager, .fields = FieldTable::Of<StageManager>()
                                                  .Add("outType", &StageManager::outType)
                                                  .Add("stagesPacks", &StageManager::stagesPacks))

std::string StageManager::ResourceName(const std::string& path) {
    // Cuts after the first "Resources/"; a path without that folder is kept from its start.
    const size_t at = path.find(kResources);
    std::string name = at == std::string::npos ? path : path.substr(at + kResources.size());
    if (name.size() >= kPrefabExtension.size() && name.ends_with(kPrefabExtension))
        name.resize(name.size() - kPrefabExtension.size());
    return name;
}

// With maxLevel 22 a half is 11 counters long: counter 10 gives ceil(11 / 11) - 1 = 0, counter 11
// gives ceil(12 / 11) - 1 = 1, and counter 22 gives 2, which the remainder brings back to 0. The
// counter is widened to 64 bits so that adding 1 cannot overflow.
std::vector<int> StageManager::AvailableStagesID(int currentStage, int maxLevel, bool bonusLevel) {
    // Which half of its run of maxLevel counters the stage counter is in, in single precision
    // as the choice has always been made (a counter below zero gives -1, which plays the second
    // block); a catalogue without a campaign has one half.
    const int half =
        maxLevel <= 0
            ? 0
            : (int(std::ceil(float(int64_t(currentStage) + 1) / (float(maxLevel) * 0.5f))) - 1) % 2;
    if (bonusLevel) return {kBonusStages[half == 1 ? 1 : 0]};
    std::vector<int> available;
    if (currentStage < maxLevel) {
        const int block = half == 0 ? 0 : 1;
        for (int i = 0; i < kBlockStages; ++i)
            available.push_back(block * kBlockStages + i);
    } else {
        // Leaves 20 of the 22 indices, in rising order without 5 and 16.
        for (int i = 0; i < kPackStages; ++i)
            if (!IsBonusStage(i)) available.push_back(i);
    }
    return available;
}

void StageManager::Initialize(int number, int packID, int maxLevel,
                              const std::optional<std::vector<int>>& availableStagesID) {
    InstantiateStage(number, packID, maxLevel, availableStagesID);
}

std::vector<StageManager::StageData> StageManager::GetAvailableStages(
    const StagesPackData& stagesPack, const std::optional<std::vector<int>>& availableIDs) {
    // No list means no restriction, while an empty list allows nothing and ends in an empty
    // result.
    if (!availableIDs) return stagesPack.stageData;
    std::vector<StageData> stages;
    for (int id : *availableIDs) {
        if (id < 0 || id >= int(stagesPack.stageData.size())) {
            Log::Line("StageManager: the pack has no stage {} ({} stages); it is left out", id,
                      stagesPack.stageData.size());
            continue;
        }
        stages.push_back(stagesPack.stageData[size_t(id)]);
    }
    return stages;
}

void StageManager::InstantiateStage(int number, int packID, int maxLevel,
                                    const std::optional<std::vector<int>>& availableStages) {
    Resources::UnloadUnusedAssets();
    // Stored before the range check, so it can hold a number with no pack behind it;
    // stageNumberInList checks the range again for that reason.
    currentPackID = packID;
    if (packID < 0 || packID >= int(stagesPacks.size())) {
        Log::Line("StageManager: no stage pack {} (the catalogue has {}); no stage loaded", packID,
                  stagesPacks.size());
        return;
    }
    // Must come before GetStageOutNumber, which looks through this list for the stage played last.
    currentStagesPaths = GetAvailableStages(stagesPacks[size_t(packID)], availableStages);
    if (currentStagesPaths.empty()) {
        Log::Line("StageManager: pack {} allows no stage; no stage loaded", packID);
        return;
    }
    const int count = int(currentStagesPaths.size());
    if (number >= maxLevel) number = GetStageOutNumber(count);
    // Wraps any number into 0 to count - 1. With 11 stages, 13 gives 2, and -1 gives -1 + 11 = 10,
    // which a single fmod would leave negative. A kept draw of 19 from a longer list becomes 8
    // here.
    const int index =
        int(std::fmod(std::fmod(float(number), float(count)) + float(count), float(count)));
    temporalLastLevelPassed = index;

    const StageData& chosen = currentStagesPaths[size_t(index)];
    const std::string name = ResourceName(chosen.path);
    Log::Line(name);
    // A level without its stage cannot be played: a template that does not load is broken
    // content, and the run ends on it as on a broken scene.
    auto templ = Assets::Get().Load<Prefab>(TemplatePath(chosen.path));
    if (!templ) {
        SceneManager::ReportContentError(templ.error());
        return;
    }
    // Checked on the template before instantiating, so a refused template leaves nothing in the
    // scene and currentStage is found below.
    if (!templ.value()->root()->GetComponent<Stage>()) {
        SceneManager::ReportContentError(fmt::format(
            "assets/{}: /prefab/components: a Stage component on the root of a stage template",
            templ.value()->path()));
        return;
    }
    GameObject* stage = Instantiate(*templ.value());
    currentStage = stage->GetComponent<Stage>();
    // Kept as a copy; stageNumberInList finds the stage again by its path.
    currentStageData = chosen;
    temporalLastStagePath = chosen.path;
    stage->name = templ.value()->root()->name;
}

// Needs a count of at least 1, since the front of the candidates is taken; InstantiateStage
// returns early on an empty list. In Repeat mode the first stage is the answer each time and
// nothing is remembered.
int StageManager::GetStageOutNumber(int stagesCount) {
    if (outType == OutType::Repeat) return 0;
    if (savedLastLevelPassed != -1) return savedLastLevelPassed;
    std::vector<int> candidates;
    for (int i = 0; i < stagesCount; ++i) {
        // With 20 stages and the last one played at index 7, 19 candidates remain. Every entry
        // with the same path is left out, not just one.
        const bool playedLast = i < int(currentStagesPaths.size()) &&
                                currentStagesPaths[size_t(i)].path == temporalLastStagePath;
        if (!playedLast) candidates.push_back(i);
    }
    // A list of one stage that was just played leaves nothing else to choose.
    if (candidates.empty()) {
        candidates.resize(size_t(stagesCount));
        std::iota(candidates.begin(), candidates.end(), 0);
    }
    Utilities::Shuffle(candidates);
    savedLastLevelPassed = candidates.front();
    return savedLastLevelPassed;
}

int StageManager::allStagesCount() const {
    int total = 0;
    for (const auto& pack : stagesPacks)
        total += int(pack.stageData.size());
    return total;
}

// Counts through the packs in order: with 22 stages in pack 0, the stage at index 3 of pack 1 is
// number 25. The index is that of the full pack, not of the allowed list, and the first entry with
// a matching path wins. Without a stage or a match the result is -1.
int StageManager::stageNumberInList() const {
    if (!currentStage || currentPackID < 0 || currentPackID >= int(stagesPacks.size())) return -1;
    int before = 0;
    for (int p = 0; p < currentPackID; ++p)
        before += int(stagesPacks[size_t(p)].stageData.size());
    const auto& own = stagesPacks[size_t(currentPackID)].stageData;
    for (size_t i = 0; i < own.size(); ++i)
        if (own[i].path == currentStageData.path) return before + int(i);
    return -1;
}

}  // namespace br
