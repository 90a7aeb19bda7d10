// The developers' panel on the real game scene: when it shows, what each of its buttons
// stores and changes, the creative stages it runs in turn, the ads switch, and the stored
// values that name nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "ads/AdsWorld.h"
#include "autoplay/Finger.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/Follow.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "platform/app/CommandLine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/BoostersManager.h"
#include "support/TestWorld.h"
#include "ui/UIDebug.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// Most tests load the game, press buttons by name and read the outcome from the singletons and
// Prefs. Several presses restart the game, after which a panel, level or manager taken earlier is
// out of date and has to be fetched again. `ads.lines` collects the log, which the tests on stored
// values search.
class DebugPanel : public ::testing::Test {
protected:
    // The game scene at a stage counter, or at a creative stage (1-based) when `creative` > 0.
    UIDebug& StartGame(int stage, int creative = 0) {
        // Both values are written before the load, which is when the game reads them. The default
        // 0 for the creative stage means normal play and also clears an override left by an
        // earlier start.
        Prefs::SetInt("Stage", stage);
        Prefs::SetInt("overrideStage", creative);
        ads.world.LoadScene("Game");
        ads.world.Step(2);
        EXPECT_TRUE(UIManager::instance && User::instance && Level::instance);
        return *UIManager::instance->debugModule;
    }

    // Presses the panel's button of that name the way its click does; false if there is none.
    static bool Press(UIDebug& debug, const std::string& action) {
        // Works on the button's event directly, without layout or pointer. The result lets the
        // caller stop the test when the name is unknown.
        Button* button = debug.FindButton(action);
        if (!button) return false;
        button->onClick.Raise();
        return true;
    }

    // The looks a creative level reads (no stage of the content is a creative level yet).
    static void GiveTheLevelCreativeLooks() {
        Level& level = *Level::instance;
        // Emptied first, so the list holds exactly the creative looks whatever the level had
        // before.
        level.locationPresets.clear();
        for (const auto& p : User::instance->settings->locationPreset)
            if (p.locationType == Settings::LocationType::Creative)
                level.locationPresets.push_back(p);
        // A failed ASSERT_ returns from this helper only; the calling test goes on.
        ASSERT_EQ(level.locationPresets.size(), 2u) << "two creative looks of the five";
    }

    // A panel made after the level, so its first enable meets the level as it is now.
    UIDebug& LonePanel() {
        GameObject* panel = GameObject::Create("Lone Debug");
        // Inactive while it is put together: the component's first enable must find debugGroup
        // already set, so it is held back until SetActive(true).
        panel->SetActive(false);
        GameObject* group = GameObject::Create("Panel", panel->transform());
        auto* debug = panel->AddComponent<UIDebug>();
        debug->debugGroup = Ref<GameObject>(group);
        panel->SetActive(true);
        ads.world.Step(2);
        return *debug;
    }

    // The stage the stage manager instantiated: pack and place in it.
    static std::string StagePath() { return User::instance->stageManager->currentStageData.path; }
    // Pack 3 holds the creative stages. `index` is zero-based, while the override counter starts
    // at 1.
    static std::string CreativePath(int index) {
        return User::instance->stageManager->stagesPacks[3].stageData[size_t(index)].path;
    }

    AdsWorld ads{"fill"};
};

TEST_F(DebugPanel, ShowsOnlyWithTheDebugSwitchAndGoesWhenTheRunStarts) {
    EXPECT_TRUE(CommandLine::Parse({"--debug"})->debug);
    EXPECT_FALSE(CommandLine::Parse({})->debug);

    UIDebug& plain = StartGame(0);
    EXPECT_FALSE(plain.debugGroup->activeSelf());
    EXPECT_FALSE(User::instance->settings->debug) << "the shipped settings keep it off";

    // Set before the load, so the panel meets it when it wakes. The start above, without it, is
    // the counterpart.
    UIDebug::debugSwitch = true;  // as --debug sets it
    UIDebug& debug = StartGame(0);
    ASSERT_TRUE(debug.debugGroup->activeInHierarchy());
    EXPECT_TRUE(User::instance->settings->debug);

    // The same pointer that plays the game presses it.
    ads.world.Step(2);  // a layout pass places the grid's cells
    // The tap goes through the pointer, unlike Press, because the point is which of two
    // overlapping targets takes it. One that fell through to the start menu would start the run.
    Finger finger;
    ASSERT_TRUE(finger.Tap(*debug.FindButton("ChangeCameraDev")->gameObject()));
    ads.world.Step(3);
    EXPECT_TRUE(debug.devCameraChanged);
    EXPECT_FALSE(User::instance->gameIsRunning) << "the press did not reach the start menu";

    User::instance->RunGame();
    ads.world.Step();
    // The whole panel object goes inactive, not only the group inside it.
    EXPECT_FALSE(debug.gameObject()->activeSelf());
}

// `check` runs after the last press and gets the panel, so each case can read both its fields and
// the game's state.
struct PressCase {
    std::string action;
    int presses;
    std::function<void(UIDebug&)> check;
};

TEST_F(DebugPanel, EachButtonStoresAndChangesWhatItSays) {
    // Pairs of cases with few and more presses show the step and the wrap. Three presses bring the
    // camera and body colour back to 0, and two restore the eyes and health bars. The default -9
    // given to GetInt is a value no button stores, so a missing write fails the check.
    const std::vector<PressCase> cases = {
        {"ChangeCameraDev", 1,
         [](UIDebug& d) {
             const auto& preset = User::instance->settings->presets[1];
             EXPECT_TRUE(d.devCameraChanged);
             EXPECT_EQ(UIManager::instance->userCamera->positionOffset, preset.position);
             EXPECT_EQ(UIManager::instance->userCamera->eulerOffset, preset.rotation);
         }},
        {"ChangeCameraDev", 3,
         [](UIDebug& d) {
             EXPECT_EQ(d.devCameraPreset, 0) << "three presets: round to the first";
             EXPECT_EQ(UIManager::instance->userCamera->positionOffset,
                       User::instance->settings->presets[0].position);
         }},
        {"ChangeCreativePreset", 1,
         [](UIDebug&) {
             // This button moves on first and then stores, so the level and the stored value
             // agree.
             EXPECT_EQ(Level::instance->presetNum, 1);
             EXPECT_EQ(Prefs::GetInt("Creative_preset", -9), 1);
         }},
        {"ChangeBodyColor", 1,
         [](UIDebug&) {
             EXPECT_EQ(Level::instance->enemyNum, 1);
             EXPECT_EQ(Prefs::GetInt("Enemy_preset", -9), 1);
         }},
        {"ChangeBodyColor", 3, [](UIDebug&) { EXPECT_EQ(Level::instance->enemyNum, 0); }},
        {"ChangePlatformColor", 1,
         [](UIDebug&) {
             // The order is reversed here: the current look is applied and stored, then the index
             // moves on. After one press the stored value is 0 and the level already points at 1.
             EXPECT_EQ(Prefs::GetInt("Platform_preset", -9), 0) << "the index it applied";
             EXPECT_EQ(Level::instance->platformNum, 1) << "then the next";
         }},
        {"ChangePlatformColor", 2,
         [](UIDebug&) {
             // The second press applies and stores 1, then wraps to 0 past the last of the two
             // looks.
             EXPECT_EQ(Prefs::GetInt("Platform_preset", -9), 1);
             EXPECT_EQ(Level::instance->platformNum, 0);
         }},
        {"SetEyes", 1,
         [](UIDebug& d) {
             // A true `eyes` means the faces are switched off. Enemies without a face are passed
             // over.
             EXPECT_TRUE(d.eyes);
             for (Enemy* e : FindObjectsOfType<Enemy>())
                 if (e->face) {
                     EXPECT_FALSE(e->face->gameObject()->activeSelf());
                 }
         }},
        {"SetEyes", 2,
         [](UIDebug& d) {
             EXPECT_FALSE(d.eyes);
             for (Enemy* e : FindObjectsOfType<Enemy>())
                 if (e->face) {
                     EXPECT_TRUE(e->face->gameObject()->activeSelf());
                 }
         }},
        {"DisableHealthBarEnemies", 1,
         [](UIDebug& d) {
             Button* b = d.FindButton("DisableHealthBarEnemies");
             // The caption names what the next press will do, so it reads "enable" while the bars
             // are hidden.
             EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text,
                       "enable hp bar");
             for (Enemy* e : FindObjectsOfType<Enemy>())
                 if (e->healthBar) {
                     EXPECT_FALSE(e->healthBar->activeSelf());
                 }
         }},
        {"DisableHealthBarEnemies", 2,
         [](UIDebug& d) {
             Button* b = d.FindButton("DisableHealthBarEnemies");
             EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text,
                       "disable hp bar");
             for (Enemy* e : FindObjectsOfType<Enemy>())
                 if (e->healthBar) {
                     EXPECT_TRUE(e->healthBar->activeSelf());
                 }
         }},
    };
    for (const PressCase& c : cases) {
        // Looks stored by the case before would change the starting point of this one. It has to
        // come before StartGame, which writes the stage.
        Prefs::DeleteAll();
        UIDebug& debug = StartGame(0);
        GiveTheLevelCreativeLooks();
        // With no enemies the loops over faces and health bars would check nothing and still pass.
        ASSERT_FALSE(FindObjectsOfType<Enemy>().empty());
        for (int i = 0; i < c.presses; ++i)
            ASSERT_TRUE(Press(debug, c.action)) << "the panel has a " << c.action << " button";
        // Names the case in failures reported from inside `check`, which knows neither the button
        // nor the number of presses.
        SCOPED_TRACE(c.action + " × " + std::to_string(c.presses));
        c.check(debug);
    }
}

TEST_F(DebugPanel, ChangeStageFinishesTheLevelAndPlaysTheNext) {
    UIDebug& debug = StartGame(3);
    // A static counter that outlives the scene change, so only the difference is compared.
    const int finished = User::temporalGameFinishedCount;
    ASSERT_TRUE(Press(debug, "ChangeStage"));
    ads.world.Step(3);
    // Read again because the press moves the game to another stage; the `debug` reference above
    // belongs to the earlier one and isn't used any more.
    ASSERT_TRUE(User::instance);
    EXPECT_EQ(User::instance->currentStage, 4);
    EXPECT_EQ(User::temporalGameFinishedCount, finished + 1);
}

TEST_F(DebugPanel, CreativeStagesRunInTurnThenNormalPlayThenTheFirstAgain) {
    // A pointer and not a reference, since it has to be moved to the new panel after each press.
    UIDebug* debug = &StartGame(7);
    const int count = int(User::instance->stageManager->stagesPacks[3].stageData.size());
    ASSERT_GT(count, 1);
    for (int press = 1; press <= count + 2; ++press) {
        ASSERT_TRUE(Press(*debug, "RunCreativeStage"));
        ads.world.Step(3);
        ASSERT_TRUE(User::instance && UIManager::instance);
        debug = UIManager::instance->debugModule.get();
        // With three creative stages, presses 1 to 3 give 1, 2, 3, press 4 gives 0 for normal
        // play, and press 5 gives 4 less, which is 1 again.
        const int expected = press <= count ? press : press - count - 1;
        EXPECT_EQ(User::instance->overrideStage, expected) << "press " << press;
        // The campaign counter must not move while creative stages are played, or normal play
        // would resume in the wrong place.
        EXPECT_EQ(User::instance->currentStage, 7) << "press " << press << ": progress kept";
        if (expected > 0) {
            EXPECT_EQ(StagePath(), CreativePath(expected - 1)) << "press " << press;
        } else {
            // Override 0 has to lead to a stage outside the creative pack, so the path is compared
            // with each of its entries.
            for (int i = 0; i < count; ++i)
                EXPECT_NE(StagePath(), CreativePath(i)) << "press " << press << ": normal play";
        }
    }
}

TEST_F(DebugPanel, TwoAdsSwitchesTurnAdsBackOnWithoutTheBanner) {
    ads.MakeManager();
    ASSERT_TRUE(ads.StepUntilReady());
    UIDebug& debug = StartGame(0);
    // The change of scene is announced by hand, and the banner is up a few frames later.
    SceneManager::activeSceneChanged.Raise("Loading", "Game");
    ads.world.Step(5);
    // Ends the test if no banner came up; its absence at the end would then prove nothing.
    ASSERT_TRUE(ADManager::instance->bannerShowed);

    ASSERT_TRUE(Press(debug, "DebugNoAds"));
    EXPECT_FALSE(ADManager::instance->enableAds);
    ASSERT_TRUE(Press(debug, "DebugNoAds"));
    // Frames enough for a banner to return if the second press asked for one. Both the manager's
    // own flag and the ad service have to say it is gone.
    ads.world.Step(5);
    EXPECT_TRUE(ADManager::instance->enableAds);
    EXPECT_FALSE(ADManager::instance->bannerShowed);
    EXPECT_FALSE(AdService::Get().isBannerShowing());
}

// ---- what the panel does where there is nothing to work on ----------------------------------

TEST_F(DebugPanel, WithoutALevelTheFirstEnableLeavesTheLevelAlone) {
    ads.world.LoadScene("Game");  // a scene to put a lone panel in; its own level is then gone
    ads.world.Step(2);
    Destroy(Level::instance->gameObject());
    // Destroy does not take effect at once, so a frame passes before the instance is checked for
    // null.
    ads.world.Step();
    ASSERT_EQ(Level::instance, nullptr);
    // A stored look and a creative stage together give the first enable a reason to reach for the
    // level.
    Prefs::SetInt("Creative_preset", 1);
    User::instance->overrideStage = 1;

    // Getting past this call is the main result: the enable ran with no level to write to.
    UIDebug& lone = LonePanel();
    EXPECT_TRUE(lone.gameObject()->activeSelf()) << "it woke without a level to set";
}

TEST_F(DebugPanel, WrapsCountTheLevelsOwnLooksAndButtonsWithNothingToWorkOnDoNothing) {
    // A creative level reads two looks of the five in the settings.
    UIDebug& debug = StartGame(0);
    GiveTheLevelCreativeLooks();
    // Two presses go 0, 1, 0. Counting the five looks of the settings instead of the level's two
    // would have ended at 2.
    Press(debug, "ChangeCreativePreset");
    Press(debug, "ChangeCreativePreset");
    EXPECT_EQ(Level::instance->presetNum, 0) << "round after the level's second look";
    EXPECT_EQ(Prefs::GetInt("Creative_preset", -9), 0);

    // A campaign stage reads none: the look stays the first.
    UIDebug& plain = StartGame(2);
    ASSERT_TRUE(Level::instance->locationPresets.empty());
    // With an empty list there is nothing to step through or wrap round, so the index must stay at
    // 0.
    Press(plain, "ChangeCreativePreset");
    EXPECT_EQ(Level::instance->presetNum, 0);

    // No camera presets, then no camera rig.
    Follow& rig = *UIManager::instance->userCamera;
    const glm::vec3 offset = rig.positionOffset;
    // A copy, put back right after the press so that only this one press sees the empty list.
    auto presets = User::instance->settings->presets;
    User::instance->settings->presets.clear();
    Press(plain, "ChangeCameraDev");
    User::instance->settings->presets = presets;
    EXPECT_FALSE(plain.devCameraChanged);
    EXPECT_EQ(rig.positionOffset, offset);
    // The presets are back by now, so the missing rig alone has to stop this press.
    UIManager::instance->userCamera = {};
    Press(plain, "ChangeCameraDev");
    EXPECT_FALSE(plain.devCameraChanged);

    // No enemy left: the caption keeps its word.
    for (Enemy* e : FindObjectsOfType<Enemy>(true))
        DestroyImmediate(e->gameObject());
    // The caption here still has its starting words, which differ from the "disable hp bar" a
    // second press writes. Finding them unchanged shows that the press wrote nothing.
    Press(plain, "DisableHealthBarEnemies");
    Button* b = plain.FindButton("DisableHealthBarEnemies");
    EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text,
              "disable hp bar enemy");
}

TEST_F(DebugPanel, AStoredCreativeLookThatNamesNoneReadsTheFirst) {
    // `stored` is what Prefs holds and `reads` the look the level ends up with.
    struct Case {
        int stored, reads;
    };
    // A creative level with two looks.
    StartGame(0);
    GiveTheLevelCreativeLooks();
    // Only 0 and 1 name a look. The cases take both sides of that range, including 2, the first
    // value past the end, and one stored value that is kept.
    for (const Case c : {Case{-2, 0}, Case{-1, 0}, Case{1, 1}, Case{2, 0}, Case{7, 0}}) {
        Prefs::SetInt("Creative_preset", c.stored);
        // A value that none of the cases expects, so a panel that never set the look would be
        // noticed.
        Level::instance->presetNum = -5;
        // Marks the end of the log so far; lines from earlier cases must not count for this one.
        const size_t from = ads.lines.size();
        LonePanel();
        EXPECT_EQ(Level::instance->presetNum, c.reads) << "stored " << c.stored;
        bool logged = false;
        for (size_t i = from; i < ads.lines.size(); ++i)
            logged |= ads.lines[i].starts_with("Creative_preset = " + std::to_string(c.stored) +
                                               " names no creative look");
        // A line is logged exactly when the stored value was replaced: 1 is read as 1 and stays
        // silent.
        EXPECT_EQ(logged, c.reads != c.stored) << "stored " << c.stored;
    }
}

TEST_F(DebugPanel, BoostersComeInTurnThenNoneAndTheTurnOutlivesARestart) {
    // Panel and booster manager are held by pointer because each restart replaces them. The turn
    // can carry over only through the stored "numBuster".
    UIDebug* debug = &StartGame(3);
    BoostersManager* boosters = User::instance->boostersManager.get();
    const size_t count = boosters->boosters.size();
    ASSERT_GT(count, 1u);
    // Round the whole catalogue and "none" twice, restarting the game after every press.
    for (size_t press = 0; press < 2 * (count + 1); ++press) {
        ASSERT_TRUE(Press(*debug, "ChangeBuster"));
        // A full turn is the catalogue plus one place for "none". With three boosters, turns 0 to
        // 2 lend one each and turn 3 lends none.
        const size_t turn = press % (count + 1);
        if (turn < count) {
            EXPECT_EQ(boosters->activeBooster, boosters->boosters[turn]) << "press " << press;
        } else {
            EXPECT_EQ(boosters->activeBooster, nullptr) << "press " << press << ": none";
        }
        // What is stored is the next choice. With three boosters, turns 0 to 3 store 1, 2, -1 and
        // 0: -1 after the last booster announces "none", and 0 starts over.
        const int next = turn == count ? 0 : turn + 1 < count ? int(turn + 1) : -1;
        EXPECT_EQ(Prefs::GetInt("numBuster", -9), next) << "press " << press;
        User::instance->Restart();
        ads.world.Step(3);
        ASSERT_TRUE(User::instance && UIManager::instance);
        debug = UIManager::instance->debugModule.get();
        boosters = User::instance->boostersManager.get();
    }
}

TEST_F(DebugPanel, AStoredBoosterThatNamesNoneLendsNone) {
    UIDebug& debug = StartGame(3);
    BoostersManager& boosters = *User::instance->boostersManager;
    const int count = int(boosters.boosters.size());
    // -1 is the regular mark for "none"; the other three lie outside the catalogue, with `count`
    // the first index past its end.
    for (const int stored : {-2, -1, count, count + 5}) {
        Prefs::SetInt("numBuster", stored);
        // A booster is lent first, so finding none after the press is the work of the press and
        // not the starting state.
        boosters.SetBooster(boosters.boosters[1], false);
        const size_t from = ads.lines.size();
        ASSERT_TRUE(Press(debug, "ChangeBuster"));
        bool logged = false;
        for (size_t i = from; i < ads.lines.size(); ++i)
            logged |= ads.lines[i].starts_with("numBuster = " + std::to_string(stored));
        // Values out of range are reported in the log, while the regular -1 passes without a line.
        // All four then behave alike: no booster now, the first one next.
        EXPECT_EQ(logged, stored != -1) << "stored " << stored;
        EXPECT_EQ(boosters.activeBooster, nullptr) << "stored " << stored << ": none lent";
        EXPECT_EQ(Prefs::GetInt("numBuster", -9), 0) << "stored " << stored << ": the first next";
    }
}

}  // namespace
}  // namespace br
