// Whole levels of the real game scene, headless: the fighter walks the route by itself, and a
// small helper beats the enemies it waits for through their own death, which counts them with
// the level.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "combat/Fighter.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "progression/UIFinish.h"
#include "progression/UILeaguesProgress.h"
#include "support/Playthrough.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {

namespace {

// Drives the real game scene through a TestWorld built fresh for each test. StartGame loads the
// scene and returns its User; a test then calls the User as the game's screens would, steps the
// world, and reads back fields, saved preferences and the time scale. Preferences and statics that
// steer start-up have to be set before StartGame, because the scene picks its stage while it
// loads. The User reference belongs to the loaded scene, so a restart or a second StartGame makes
// User::instance the one to read.
class GameFlow : public ::testing::Test {
protected:
    // Uses EXPECT, not ASSERT, because a fatal gtest assertion needs a void function.
    User& StartGame() {
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(User::instance);
        return *User::instance;
    }

    // Needs a loaded scene, so tests call it after StartGame.
    void KillEnemies() { GameObject::Create("Killer")->AddComponent<TestEnemyKiller>(); }

    // Steps until `done` or `seconds` of game time have passed; true when done.
    template <class Pred>
    bool StepUntil(Pred done, double seconds = 120) {
        return world.StepUntil(done, seconds);
    }

    static std::string StagePath() { return User::instance->stageManager->currentStageData.path; }

    // Constructed before the test body runs, so a test can write Prefs ahead of its first
    // StartGame.
    TestWorld world{{.systems = true}};
};

TEST_F(GameFlow, AWonLevelIsSavedAndTheRestartPlaysTheNextStage) {
    User& user = StartGame();
    EXPECT_EQ(user.currentStage, 0);
    EXPECT_EQ(user.moneys, 150);
    EXPECT_EQ(StagePath(), "Assets/Resources/Stages/Classic/Stage 1.prefab");
    ASSERT_TRUE(Level::instance);
    ASSERT_TRUE(WaypointsManager::instance);

    // The killer is in place before the run starts, yet 30 steps leave the waypoint at 0: RunGame,
    // not the absence of enemies, is what releases the walk.
    KillEnemies();
    world.Step(30);
    EXPECT_EQ(WaypointsManager::instance->numberWaypoint, 0) << "the walk waits for the run";

    // The counter is static and outlives a scene, so the test compares it with its value here.
    const int finishedBefore = User::temporalGameFinishedCount;
    user.RunGame();
    user.AddMoneys(25, MoneyType::MainCurrency, 0);
    // Both flags are needed: gameHasEnded can be true while gameIsRunning is too, until Finish
    // stops the run.
    ASSERT_TRUE(StepUntil([&] { return user.gameHasEnded && !user.gameIsRunning; }));
    EXPECT_EQ(WaypointsManager::instance->numberEnemyWaypoint,
              int(WaypointsManager::instance->waypointsEnemies.size()));
    EXPECT_GT(Level::instance->countKillEnemy, 0);
    EXPECT_FLOAT_EQ(Level::instance->currentLevelProgress, 1.0f);
    EXPECT_EQ(user.temporalStage, 1);
    ASSERT_TRUE(UIManager::instance && UIManager::instance->finishModule);
    // The amount is read from the finish module, so the checks below hold for whatever the level
    // pays.
    const int reward = UIManager::instance->finishModule->getMoneysReward();
    EXPECT_GT(reward, 0);
    // Memory and store differ on purpose here: 150 + 25 = 175 in the field, 175 plus the reward in
    // the preferences. Quitting during the count would therefore not lose the reward.
    EXPECT_EQ(user.moneys, 175) << "the finish screen counts its reward in later";
    EXPECT_EQ(Prefs::GetInt("moneys", 0), 175 + reward) << "the reward is saved from the win on";
    EXPECT_EQ(Prefs::GetInt("Stage", -1), 1) << "the win is saved once the counter has moved";
    EXPECT_EQ(Prefs::GetInt("TotalLevelsStarted", 0), 1);

    // From here on user names the User of the finished level; its address serves only to show that
    // a new one took its place.
    user.Restart();
    world.Step(3);
    ASSERT_TRUE(User::instance);
    EXPECT_NE(User::instance, &user);
    EXPECT_EQ(User::instance->currentStage, 1);
    EXPECT_EQ(User::instance->moneys, 175 + reward);
    // This tally is separate from moneys and starts again at 0 with the new level.
    EXPECT_EQ(User::instance->GetMoneys(true, MoneyType::MainCurrency), 0);
    EXPECT_EQ(StagePath(), "Assets/Resources/Stages/Classic/Stage 2.prefab");
    EXPECT_EQ(User::temporalGameFinishedCount, finishedBefore + 1);
}

// The stage counter picks the league's pack, the campaign half and the stage; position 6 of
// every league is its pack's bonus stage (index 5 or 16), and an override plays pack 3.
TEST_F(GameFlow, TheStageCounterChoosesPackAndStage) {
    struct Case {
        // An overrideStage of 0 means no override; otherwise it is the stage number within the
        // override pack, whatever the stage counter says.
        int stage, overrideStage;
        const char* path;  // under Assets/Resources/Stages/, without ".prefab"
    };
    // A league has 11 positions. Stage 27 is 2 * 11 + 5, so the third pack at position 6; that
    // pack plays its second half, which adds 11 and gives Stage 17. Stage 33 is 3 * 11 + 0, which
    // wraps to the first pack's second half and gives Stage 12.
    const Case cases[] = {
        {0, 0, "Classic/Stage 1"},    {5, 0, "Classic/Stage 6"},    {10, 0, "Classic/Stage 11"},
        {11, 0, "Desert/Stage 1"},    {16, 0, "Desert/Stage 6"},    {21, 0, "Desert/Stage 11"},
        {22, 0, "League 3/Stage 12"}, {27, 0, "League 3/Stage 17"}, {33, 0, "Classic/Stage 12"},
        {38, 0, "Classic/Stage 17"},  {43, 0, "Classic/Stage 22"},  {49, 0, "Desert/Stage 6"},
        {7, 2, "Override/Stage 2"},   {30, 4, "Override/Stage 4"},
    };
    for (const auto& c : cases) {
        // The static outlives a scene load, and a remembered pick would be replayed in place of a
        // new choice; -1 means nothing is remembered.
        StageManager::savedLastLevelPassed = -1;
        Prefs::SetInt("Stage", c.stage);
        Prefs::SetInt("overrideStage", c.overrideStage);
        StartGame();
        EXPECT_EQ(StagePath(), std::string("Assets/Resources/Stages/") + c.path + ".prefab")
            << "stage counter " << c.stage << ", override " << c.overrideStage;
        EXPECT_EQ(User::instance->isBonusLevel(), c.overrideStage == 0 && c.stage % 11 == 5)
            << "stage counter " << c.stage;
    }
    // Over the campaign and the first league after it, a bonus stage comes exactly at position
    // 6 of each league, and an ordinary level never draws one.
    for (int stage = 0; stage < 66; ++stage) {
        StageManager::savedLastLevelPassed = -1;
        Prefs::SetInt("Stage", stage);
        Prefs::SetInt("overrideStage", 0);
        StartGame();
        const std::string path = StagePath();
        // File names count from 1, so indices 5 and 16 are Stage 6 and Stage 17.
        const bool bonusStage =
            path.ends_with("/Stage 6.prefab") || path.ends_with("/Stage 17.prefab");
        const bool bonusLevel = User::instance->UIManager->leaguesProgress->isBonusLevel();
        EXPECT_EQ(bonusLevel, stage % 11 == 5) << stage;
        EXPECT_EQ(bonusStage, bonusLevel) << stage << ": " << path;
    }
}

TEST_F(GameFlow, AfterTheCampaignAFailedLevelReplaysTheSameStage) {
    Prefs::SetInt("Stage", 50);
    User& user = StartGame();
    const std::string first = StagePath();
    // A value other than -1 shows that the pick was remembered, which the replay below depends on.
    EXPECT_NE(StageManager::savedLastLevelPassed, -1);

    user.RunGame();
    world.Step(10);
    user.Fail(false);
    // After a failure the pick is in the store as well as in the static.
    EXPECT_EQ(Prefs::GetInt("lastLevelNumber", -1), StageManager::savedLastLevelPassed);
    user.Restart();
    world.Step(3);
    // Failing leaves the counter at 50, so the restart asks for the same level again.
    EXPECT_EQ(User::instance->currentStage, 50);
    EXPECT_EQ(StagePath(), first);
}

TEST_F(GameFlow, ARevivesOfferAfterTheFinishIsIgnored) {
    User& user = StartGame();
    user.RunGame();
    // Set by hand to reach the moment when the finish is crossed but the run has not been stopped
    // yet.
    user.gameHasEnded = true;
    int offers = 0;
    user.ShowRevive([&] { ++offers; });
    EXPECT_TRUE(user.gameIsRunning) << "a strike after the finish cannot stop the level";
    // The first call still has work to do although gameHasEnded is already true: it stops the run.
    // The second must leave the count alone.
    user.Finish(false);
    EXPECT_FALSE(user.gameIsRunning);
    const int finished = User::temporalGameFinishedCount;
    user.Finish(false);
    EXPECT_EQ(User::temporalGameFinishedCount, finished) << "a second finish does nothing";
    EXPECT_EQ(offers, 0);
}

TEST_F(GameFlow, ReviveFreezesEveryoneAndGivesTheLevelBack) {
    User& user = StartGame();
    user.RunGame();
    user.ShowRevive(nullptr);
    EXPECT_FALSE(user.gameIsRunning);
    ASSERT_TRUE(user.fighter);
    EXPECT_TRUE(user.fighter->Cutscene);
    user.Revive();
    // Control comes back between 1.0 and 1.4 seconds after Revive, so the two waits bracket that
    // moment.
    world.StepSeconds(1.0);
    EXPECT_FALSE(user.gameIsRunning) << "the cover is still coming off";
    world.StepSeconds(0.4);
    EXPECT_TRUE(user.gameIsRunning);
    EXPECT_FALSE(user.fighter->Cutscene);
}

// Slow motion and pause work on the time scale and the physics step.
TEST_F(GameFlow, SlowMotionAndPauseDriveTheClocks) {
    User& user = StartGame();
    // With a duration of 0 the scale jumps at once, and the physics step stays at 0.02.
    user.Slowmotion(0.3f, 0, false, 0, false);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);

    user.Slowmotion(0.2f, 1.5f, true, 0, false);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.01f);
    world.StepSeconds(0.5);
    EXPECT_LT(Time::timeScale, 0.5f) << "the dip is under way";
    // Pausing in mid-dip has to end the tween too, or its next update would overwrite the 0. The
    // half second that follows checks that nothing moves the scale again.
    user.PauseGame();
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_FALSE(user.SlowmotionTween.IsActive());
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    user.ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale, 1);

    // With the third argument false the scale stays at its target after the second is over, and
    // the halved physics step stays with it.
    user.Slowmotion(0.05f, 1, false, 0, false);
    world.StepSeconds(1.1);
    EXPECT_NEAR(Time::timeScale, 0.05f, 1e-4);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.01f) << "only a return to 1 restores the step";

    user.fighter->Cutscene = true;
    user.Slowmotion(0.5f, 0, false, 0, false);
    EXPECT_NEAR(Time::timeScale, 0.05f, 1e-4) << "ignored while everyone is frozen";
    // The freeze is still on, but this request, with its last argument true, gets through.
    user.Slowmotion(1, 0, false, 0, true);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(GameFlow, WalletsAndTheStageBonus) {
    User& user = StartGame();
    // The stage number is added to the coins: 10 + 7 = 17. They go to the level's tally, so moneys
    // stays at 150.
    user.currentStage = 7;
    user.AddCoins(10, false, true);
    EXPECT_EQ(user.GetMoneys(true, MoneyType::MainCurrency), 17);
    EXPECT_EQ(user.moneys, 150);
    user.RemoveMoneys(200, MoneyType::MainCurrency, 0);
    EXPECT_EQ(user.moneys, -50) << "callers check the balance; the wallet itself may go below 0";
    // Only 5 below the limit, so adding 100 must stop at the maximum instead of wrapping to a
    // negative balance.
    user.moneys = std::numeric_limits<int>::max() - 5;
    user.AddMoneys(100, MoneyType::MainCurrency, 0);
    EXPECT_EQ(user.moneys, std::numeric_limits<int>::max());
    user.AddRuby(3, false);
    EXPECT_EQ(user.GetMoneys(false, MoneyType::SecondoryCurrency), 3);
}

}  // namespace

// A store that cannot be read is put aside and the game starts as on a first day.
TEST(GameStart, ACorruptPreferencesFileStartsFromTheDefaults) {
    const auto dir = std::filesystem::temp_directory_path() / "br-corrupt-prefs";
    // The directory name is fixed, so leftovers of an earlier run are cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // world opens the directory.
    std::ofstream(dir / "prefs.db") << "this is not a database, it was cut off mid-write";
    // A value other than -1, so that the check below proves it was reset.
    StageManager::savedLastLevelPassed = 3;
    {
        // The inner block destroys the world before the directory is listed and removed.
        TestWorld world{{.systems = true, .dataDir = dir}};
        world.LoadScene("Game");
        ASSERT_TRUE(User::instance);
        EXPECT_EQ(User::instance->moneys, 150);
        EXPECT_EQ(User::instance->nickname, "Player");
        EXPECT_EQ(User::instance->currentStage, 0);
        EXPECT_EQ(StageManager::savedLastLevelPassed, -1);
        EXPECT_EQ(User::instance->totalLevelsStarted, 0);
    }
    // The trailing dot in the prefix keeps the new prefs.db itself from counting as the kept copy.
    bool asideKept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        asideKept |= entry.path().filename().string().starts_with("prefs.db.");
    EXPECT_TRUE(asideKept) << "the damaged file is kept beside the new one";
    std::filesystem::remove_all(dir);
}

}  // namespace br
