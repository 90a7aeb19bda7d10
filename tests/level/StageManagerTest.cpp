/*
 * Checks how a stage manager turns a counter, a pack index and an optional list of allowed ids
 * into one loaded stage. The two static functions, for resource names and allowed ids, are tested
 * alone; the choice itself goes through Play, which initializes a manager and reads back the file
 * number it ended on. The memory of the last stage is static, so making another manager stands for
 * a new scene, and setting savedLastLevelPassed to -1 stands for a win. The last tests cover a
 * choice with nothing to load, templates that fail to load and catalogues refused at load.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "level/Stage.h"
#include "level/StageManager.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Random.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Ids used in allowed lists count positions from 0, while the file numbers here start at first. In
// Pack(1, 5) id 2 is therefore "Stage 3", and the expectations below are in file numbers.
StageManager::StagesPackData Pack(int first, int count) {
    StageManager::StagesPackData pack;
    for (int i = first; i < first + count; ++i)
        pack.stageData.push_back(
            {i, "Assets/Resources/Stages/Pack/Stage " + std::to_string(i) + ".prefab"});
    return pack;
}

// A stage manager over the five fixture stages, with the process-wide memory of a fresh start.
class StageChoice : public ::testing::Test {
protected:
    void SetUp() override { manager = Make(); }

    StageManager* Make(StageManager::OutType out = StageManager::OutType::Mix) {
        StageManager* m = GameObject::Create("Stage Manager")->AddComponent<StageManager>();
        m->outType = out;
        // The packs differ in length on purpose: a stage of pack 1 has three stages before it in
        // the whole list, which stageNumberInList has to add.
        m->stagesPacks = {Pack(1, 3), Pack(1, 5)};
        return m;
    }

    // The stage (its 1-based file number) a call of the game manager ends up playing.
    int Play(StageManager& m, int number, int pack, int maxLevel,
             std::optional<std::vector<int>> allowed) {
        m.Initialize(number, pack, maxLevel, allowed);
        // The stage is checked before its data is read, so a failed choice gives -1, which is no
        // file number of the fixture.
        return m.currentStage ? m.currentStageData.stageNumber : -1;
    }

    TestWorld world{{.assets = TestWorld::Fixture("stages")}};
    StageManager* manager = nullptr;
};

TEST(StageResourceName, CutOnceAfterResourcesAndDropOnlyATrailingExtension) {
    // The second path is cut at its first Resources folder, so the inner one stays in the name.
    // The third loses one ".prefab" and keeps the other.
    const std::pair<const char*, const char*> cases[] = {
        {"Assets/Resources/Stages/Stage 3.prefab", "Stages/Stage 3"},
        {"Assets/Resources/Stages/Resources/Deep.prefab", "Stages/Resources/Deep"},
        {"Assets/Resources/Stages/Twice.prefab.prefab", "Stages/Twice.prefab"},
        {"Assets/Resources/Stages/Plain", "Stages/Plain"},
    };
    for (auto [path, name] : cases)
        EXPECT_EQ(StageManager::ResourceName(path), name) << path;
}

// Which stages of its pack the stage counter allows, over the game's campaign of 44 counters.
TEST(AvailableStages, TheCounterPicksItsHalfsBlockAndABonusLevelItsBonusStage) {
    const auto block = [](int first) {
        std::vector<int> ids(11);
        std::iota(ids.begin(), ids.end(), first);
        return ids;
    };
    const std::vector<int> first = block(0), second = block(11);
    std::vector<int> afterCampaign;
    // Ids 5 and 16 are the bonus stages, the same place in each block of eleven (16 = 5 + 11).
    // Leaving them out of 22 gives a list of 20.
    for (int id = 0; id < 22; ++id)
        if (id != 5 && id != 16) afterCampaign.push_back(id);
    struct Case {
        int stage, maxLevel;
        bool bonus;
        std::vector<int> allowed;
    };
    // Half of 44 is 22, so counters 0 to 21 use ids 0 to 10 and counters 22 to 43 use ids 11 to
    // 21. Past the campaign the halves repeat for bonus levels: 49 is 5 into the next round and
    // gives id 5, while 71 is 27 into it and gives id 16.
    const Case cases[] = {
        {0, 44, false, first},
        {21, 44, false, first},  // the last counter of the first half
        {22, 44, false, second},
        {43, 44, false, second},
        {5, 44, true, {5}},
        {27, 44, true, {16}},
        // After the campaign an ordinary level never draws a bonus stage, and the halves go on.
        {44, 44, false, afterCampaign},
        {49, 44, true, {5}},
        {71, 44, true, {16}},
        // A catalogue without the two campaign packs has no campaign, and one half.
        {0, 0, false, afterCampaign},
        {0, 0, true, {5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageManager::AvailableStagesID(c.stage, c.maxLevel, c.bonus), c.allowed)
            << "stage " << c.stage << " of " << c.maxLevel << (c.bonus ? ", bonus" : "");
}

TEST_F(StageChoice, TheCampaignTakesTheCounterModuloTheAllowedList) {
    EXPECT_EQ(manager->stageNumberInList(), -1);
    EXPECT_EQ(Play(*manager, 4, 1, 100, std::vector<int>{1, 2, 3}), 3);  // 4 mod 3 = 1 → id 2
    // The memory holds the position in the allowed list, here 1, not the id 2 or the file number
    // 3.
    EXPECT_EQ(StageManager::temporalLastLevelPassed, 1);
    EXPECT_EQ(manager->stageNumberInList(), 3 + 2);  // three stages in pack 0, then id 2
    EXPECT_EQ(manager->currentStage->gameObject()->name, "Stage 3");  // no copy suffix
}

TEST_F(StageChoice, AfterTheCampaignALostStageIsReplayedUntilWon) {
    // Counter 50 is past the campaign's 10 levels, so the stage is drawn at random and then saved.
    // The replays below use new managers and higher counters, and must still find it.
    const int first = Play(*manager, 50, 1, 10, std::nullopt);
    ASSERT_NE(first, -1);
    EXPECT_NE(StageManager::savedLastLevelPassed, -1);
    for (int replay = 0; replay < 3; ++replay)  // each attempt is a new scene
        EXPECT_EQ(Play(*Make(), 51 + replay, 1, 10, std::nullopt), first);

    // A single draw could differ from the last stage by luck, so the win is repeated twenty times.
    for (int win = 0; win < 20; ++win) {
        const int played = Play(*Make(), 60, 1, 10, std::nullopt);
        StageManager::savedLastLevelPassed = -1;  // the win
        const int next = Play(*Make(), 61, 1, 10, std::nullopt);
        EXPECT_NE(next, played) << "after winning stage " << played;
        // Without this the next round would replay the saved stage instead of drawing a new one.
        StageManager::savedLastLevelPassed = -1;
    }
}

TEST_F(StageChoice, TheStageJustWonIsAvoidedWhenTheAllowedListChanges) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        // The draw at counter 100 leaves its stage saved, so the next seed would replay it and
        // test nothing new.
        StageManager::savedLastLevelPassed = -1;
        ASSERT_EQ(Play(*Make(), 1, 1, 100, std::vector<int>{0, 1, 2, 3, 4}), 2);  // won stage 2
        // Past the campaign the list is shorter; stage 2 sits at another position in it.
        EXPECT_NE(Play(*Make(), 100, 1, 100, std::vector<int>{1, 2, 3}), 2) << "seed " << seed;
    }
}

TEST_F(StageChoice, ASingleAllowedStageIsPlayedEvenRightAfterItself) {
    ASSERT_EQ(Play(*manager, 0, 1, 100, std::vector<int>{0}), 1);
    StageManager::savedLastLevelPassed = -1;
    // Avoiding the last stage has to give way here: with one id allowed there is no other to draw.
    EXPECT_EQ(Play(*Make(), 100, 1, 100, std::vector<int>{0}), 1);
}

TEST_F(StageChoice, RepeatAlwaysPlaysTheFirstAllowedStage) {
    // The first id is 3, hence file 4, whatever the counter. Taking the counter modulo three would
    // pick positions 1, 2 and 1 instead.
    for (int number : {10, 11, 37})
        EXPECT_EQ(
            Play(*Make(StageManager::OutType::Repeat), number, 1, 10, std::vector<int>{3, 1, 2}),
            4);
}

TEST_F(StageChoice, NoStageIsLoadedFromNothing) {
    EXPECT_EQ(Play(*manager, 0, 1, 100, std::vector<int>{}), -1);
    EXPECT_EQ(Play(*manager, 0, 1, 100, std::vector<int>{9, 12}), -1);  // past the pack
    EXPECT_EQ(Play(*manager, 0, 7, 100, std::nullopt), -1);             // no such pack
    // An empty list, ids past the pack and an unknown pack are quiet refusals. They leave no stage
    // and no scene error, unlike the broken templates in the next test.
    EXPECT_TRUE(world.engine().scenes().lastError().empty());
}

TEST_F(StageChoice, ABrokenTemplateIsAContentErrorThatEndsTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"Broken", "assets/Resources/Stages/Pack/Broken.json: /prefab/components/0/fields/nope"},
        {"Missing", "assets/Resources/Stages/Pack/Missing: no such file"},
    };
    for (auto [file, line] : cases) {
        // Counter 0 picks the first entry of pack 0, so replacing that entry's path is enough to
        // send the choice to the bad file.
        manager->stagesPacks[0].stageData[0].path =
            std::string("Assets/Resources/Stages/Pack/") + file + ".prefab";
        EXPECT_EQ(Play(*manager, 0, 0, 100, std::nullopt), -1) << file;
        EXPECT_FALSE(manager->currentStage) << file;
        EXPECT_NE(world.engine().scenes().lastError().find(line), std::string::npos)
            << world.engine().scenes().lastError();
    }
}

TEST_F(StageChoice, TheCatalogueRefusesPathsOutsideResourcesAndEmptyPacks) {
    const std::pair<const char*, const char*> cases[] = {
        {"broken/OutsideResources", "/stageData/1/path"},
        {"broken/EmptyPack", "/stagesPacks/0/stageData"},
        {"broken/MissingTemplate", "/stageData/1/path: the path of a stage template"},
    };
    // These catalogues must fail while loading, before a manager could choose from them, and the
    // error must point at the field to repair.
    for (auto [file, pointer] : cases) {
        auto loaded = Assets::Get().Load<Prefab>(file);
        ASSERT_FALSE(loaded) << file;
        EXPECT_NE(loaded.error().find(pointer), std::string::npos) << loaded.error();
    }
}

}  // namespace
}  // namespace br
