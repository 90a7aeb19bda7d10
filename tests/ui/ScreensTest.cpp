// The screen manager, the screen base, the pause screen and the in-run display, on the real
// game scene where they meet the game manager (a small made-up screen where the scene is in
// the way).

#include <gtest/gtest.h>

#include "ads/ADManager.h"
#include "core/User.h"
#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/UILeaguesProgress.h"
#include "support/TestWorld.h"
#include "ui/UIGame.h"
#include "ui/UIHome.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace br {
namespace {

// googletest builds a new fixture, and so a new world, for each test. Calling StartGame or
// StartRun again within one test loads the scene anew, so a loop takes its UIManager reference
// afresh in each pass instead of keeping the one from before.
class Screens : public ::testing::Test {
protected:
    // The stage counter is zero-based (4 reads "LEVEL 5") and is stored before the load, so that
    // the new game starts from it. The instances are checked with EXPECT_ because ASSERT_ works
    // only in functions that return void.
    UIManager& StartGame(int stage = 0) {
        Prefs::SetInt("Stage", stage);
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(UIManager::instance && User::instance);
        return *UIManager::instance;
    }

    UIManager& StartRun(int stage = 0) {
        UIManager& ui = StartGame(stage);
        User::instance->RunGame();
        world.Step();
        return ui;
    }

    // A press and release at a point of the 540×960 canvas counted from its top left.
    void Tap(float x, float yFromTop) {
        // The pointer's y counts from the bottom edge, so a point 60 below the top becomes 900.
        const glm::vec2 at{x, 960 - yFromTop};
        // Press and release each get a frame of their own, so the button meets them one after the
        // other.
        InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Down, at});
        world.Step();
        InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Up, at});
        world.Step();
    }

    TestWorld world{{.systems = true}};
};

// This asks for the whole parent chain, so a screen under an inactive parent counts as hidden. It
// says nothing of the fade; tests that care about that read the canvas alpha.
bool Shown(const Component& c) {
    return c.gameObject()->activeInHierarchy();
}

// ---- the screen base -------------------------------------------------------------------------

TEST_F(Screens, ShowOfAShownScreenAndHideOfAHiddenOneChangeNothing) {
    GameObject* panel = GameObject::Create("Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* screen = panel->AddComponent<UIScreen>();
    screen->canvas = Ref<CanvasGroup>(group);
    int closed = 0;
    screen->onScreenClose = [&] { ++closed; };
    // Inactive is the hidden state for the screen, so the Hide below meets a screen that is
    // already closed.
    panel->SetActive(false);

    // The wait gives a wrongly started fade the time to end and raise onScreenClose, which a check
    // right after the call would miss.
    screen->Hide();
    world.StepSeconds(0.5);
    EXPECT_EQ(closed, 0) << "a hidden screen is not closed again";

    screen->Show();
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    screen->Show();
    // One frame only: a fade started again would still be well below 1 here, while a longer wait
    // would let it climb back and hide the mistake.
    world.Step();
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "a shown screen does not fade in again";

    screen->Hide();
    // Input is cut off in the call itself, before any frame of the fade, so a fading screen takes
    // no more presses.
    EXPECT_FALSE(group->interactable);
    world.StepSeconds(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panel->activeSelf());
    screen->Hide();
    world.StepSeconds(0.5);
    EXPECT_EQ(closed, 1);
}

// Pause, resume and pause again before the resume's fade is over: the pause screen stays, and
// its Resume button still answers.
TEST_F(Screens, APauseDuringTheResumeFadeKeepsThePauseScreen) {
    UIManager& ui = StartRun();
    UIHome& home = *ui.homeScreen;
    int closed = 0;
    home.onScreenClose = [&] { ++closed; };
    home.Pause();
    world.StepSeconds(0.5);
    home.ClickResume();
    // Short enough to leave the fade-out under way; other tests here find a fade finished within
    // 0.5 s. Time itself runs again from the click, not from the end of the fade.
    world.StepSeconds(0.1);
    EXPECT_EQ(Time::timeScale, 1);
    home.Pause();
    // Longer than the rest of the first fade, so if its ending were still pending it would have
    // closed the screen and raised onScreenClose by now.
    world.StepSeconds(0.6);

    EXPECT_TRUE(Shown(home));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(home.canvas->interactable);
    EXPECT_FLOAT_EQ(home.canvas->alpha(), 1);
    EXPECT_TRUE(home.resumeButton->IsInteractable());
    EXPECT_EQ(Time::timeScale, 0);
}

// ---- the pause screen ------------------------------------------------------------------------

TEST_F(Screens, ThePauseButtonPausesAndResumeGoesOn) {
    UIManager& ui = StartRun();
    world.StepSeconds(0.5);
    // Goes through the input system, so the button's place on the canvas is tested along with what
    // it does.
    Tap(60, 60);  // the round button at the top left
    EXPECT_TRUE(Shown(*ui.homeScreen));
    EXPECT_EQ(Time::timeScale, 0);
    world.StepSeconds(0.5);  // the fade runs on real time
    EXPECT_FLOAT_EQ(ui.homeScreen->canvas->alpha(), 1);

    // Raises the click directly: this half is about what the button is wired to. Time restarts at
    // once, and the screen leaves only after its fade.
    ui.homeScreen->resumeButton->onClick.Raise();
    EXPECT_EQ(Time::timeScale, 1);
    world.StepSeconds(0.5);
    EXPECT_FALSE(Shown(*ui.homeScreen));
    EXPECT_TRUE(User::instance->gameIsRunning);
}

// One `opens` answers for two things: the pause screen is shown, and time stands still.
struct PauseCase {
    const char* name;
    bool run, ad;
    bool opens;
};

TEST_F(Screens, GoingToTheBackgroundPausesOnlyARunWithNoAdvertisement) {
    const PauseCase cases[] = {
        {"start menu", false, false, false},
        {"advertisement", true, true, false},
        {"run", true, false, true},
    };
    for (const auto& c : cases) {
        UIManager& ui = c.run ? StartRun() : StartGame();
        // Set after the start, so the game is already up when the advertisement flag goes on. The
        // flag is static and outlives the scene, hence the reset at the end of the pass.
        ADManager::isADRunning = c.ad;
        User::instance->OnApplicationPause(true);
        world.Step();
        EXPECT_EQ(Shown(*ui.homeScreen), c.opens) << c.name;
        EXPECT_EQ(Time::timeScale == 0, c.opens) << c.name;
        ADManager::isADRunning = false;
        // Time::timeScale is static too. A case that paused would otherwise hand a stopped clock
        // to the next one.
        User::instance->ResumeGame();
    }
}

TEST_F(Screens, HideOfAClosedPauseScreenResumesNothing) {
    UIManager& ui = StartRun();
    // Pausing through User stops time without opening the pause screen. If Hide ran its closing
    // steps on the closed screen, it would set the scale back to 1 and break the other holder's
    // pause.
    User::instance->PauseGame();  // held by someone else
    ui.homeScreen->Hide();
    EXPECT_EQ(Time::timeScale, 0);
    User::instance->ResumeGame();
}

// ---- labels and counters ---------------------------------------------------------------------

TEST_F(Screens, MoneyLabelsTakeTheBalanceAtOnceAndIgnoreTheSameValue) {
    UIManager& ui = StartGame();
    EXPECT_EQ(ui.coinsText->text, std::to_string(User::instance->moneys));
    EXPECT_EQ(ui.tempCoinsCount, User::instance->moneys);
    EXPECT_EQ(ui.rubiesText->text, std::to_string(User::instance->secondoryMoneys));
    EXPECT_EQ(ui.tempRubyCount, User::instance->secondoryMoneys);

    // A marker no balance can produce: any write to the label, even of the same number, would
    // replace it.
    ui.coinsText->text = "untouched";
    // The first flag asks for a running count, the second picks rubies over coins. Here -1 leaves
    // the label alone, and so does the value already shown. The 1.5 s wait outlasts the one-second
    // duration passed in.
    ui.UpdateMoneyText(true, false, -1, 1);
    ui.UpdateMoneyText(false, false, ui.tempCoinsCount, 1);
    world.StepSeconds(1.5);
    EXPECT_EQ(ui.coinsText->text, "untouched");

    // Without the running count the duration plays no part: label and stored count are both 42
    // before any frame has passed.
    ui.UpdateMoneyText(false, true, 42, 1);
    EXPECT_EQ(ui.rubiesText->text, "42");
    EXPECT_EQ(ui.tempRubyCount, 42);
}

TEST_F(Screens, AMoneyCountRunsFromTheShownValueAndANewerOneWins) {
    UIManager& ui = StartGame();
    const int start = ui.tempCoinsCount;
    ui.UpdateMoneyText(true, false, start + 100, 1);
    world.StepSeconds(0.5);
    // Halfway through a one-second count the label must hold a number strictly between the two
    // ends, which rules out both a jump to the target and a late start.
    const int midway = std::stoi(ui.coinsText->text);
    EXPECT_GT(midway, start);
    EXPECT_LT(midway, start + 100);
    world.StepSeconds(0.6);
    EXPECT_EQ(ui.coinsText->text, std::to_string(start + 100));

    // Two counts overlap: one of 2 s towards +500, replaced after 0.2 s by one of 0.3 s towards
    // +200. The 2.5 s wait runs past the end of both, so an older count still alive would have
    // left +500 on the label.
    ui.UpdateMoneyText(true, false, start + 500, 2);
    world.StepSeconds(0.2);
    ui.UpdateMoneyText(true, false, start + 200, 0.3f);
    world.StepSeconds(2.5);
    EXPECT_EQ(ui.coinsText->text, std::to_string(start + 200)) << "the older count stopped";
}

// `stage` is the zero-based counter and `number` is that plus one. Stage 5 is the bonus level and
// still expects "6".
struct LevelCase {
    int stage;
    const char* startLabel;
    bool bonus;
    const char* number;
};

TEST_F(Screens, TheBonusLevelWearsItsBadgeAndLabel) {
    const LevelCase cases[] = {
        {0, "LEVEL 1", false, "1"},
        {4, "LEVEL 5", false, "5"},
        {5, "BONUS LEVEL", true, "6"},
    };
    for (const auto& c : cases) {
        UIManager& ui = StartRun(c.stage);
        EXPECT_EQ(ui.leaguesProgress->isBonusLevel(), c.bonus) << c.stage;
        EXPECT_EQ(ui.levelText->text, c.startLabel) << c.stage;
        UIGame& hud = *ui.gameModule;
        EXPECT_TRUE(Shown(hud)) << c.stage;
        // Badge and number take each other's place, so exactly one of them is visible in each
        // case.
        EXPECT_EQ(Shown(*hud.bonusLevel), c.bonus) << c.stage;
        EXPECT_EQ(Shown(*hud.progressLevelText), !c.bonus) << c.stage;
        // The number is written on the bonus level as well, although its label is hidden there.
        EXPECT_EQ(hud.progressLevelText->text, c.number) << c.stage;
    }
}

// ---- the in-run display ----------------------------------------------------------------------

TEST_F(Screens, TheProgressBarMovesOnFromWhereItIsAtHalfABarASecond) {
    UIManager& ui = StartRun();
    Slider& bar = *ui.gameModule->progressSlider;
    // An assertion that ends the test, since the distances below are all measured from 0.
    ASSERT_FLOAT_EQ(bar.value(), 0);
    User::instance->PauseGame();  // the bar moves on real time
    ui.gameModule->UpdateSlider(1);
    // Half a second at half a bar a second gives 0.25; the tolerance leaves room for a frame more
    // or less.
    world.StepSeconds(0.5);
    const float reached = bar.value();
    EXPECT_NEAR(reached, 0.25f, 0.02f);

    // A new target while the bar is still on its way to 1. It has to go on from about 0.25, so the
    // first frame may add only a small step.
    ui.gameModule->UpdateSlider(0.5f);
    world.Step();
    EXPECT_GE(bar.value(), reached);
    EXPECT_LT(bar.value(), reached + 0.03f) << "no jump back to 0 and no jump ahead";
    // 0.25 plus 0.4 s at half a bar a second is 0.45, with the single frame above inside the
    // tolerance.
    world.StepSeconds(0.4);
    EXPECT_NEAR(bar.value(), 0.45f, 0.03f) << "still at half a bar a second";
    // Another 0.3 s would carry the bar to about 0.6 if it were still heading for 1.
    world.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f) << "the first tween is gone: the bar stops at the new value";
}

TEST_F(Screens, TheCrosshairFadesWhenTheRunEnds) {
    UIManager& ui = StartRun();
    Image& crosshair = *ui.gameModule->crosshair;
    // Makes sure there is something to fade; a crosshair that was transparent from the start would
    // pass the last check.
    EXPECT_GT(crosshair.color().a, 0.5f);
    // The event is raised by hand, so the fade is tested without playing a level to its end.
    User::instance->onGameFinished.Raise();
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(crosshair.color().a, 0);
}

// ---- haptics ---------------------------------------------------------------------------------

TEST_F(Screens, RepeatingHapticsShareOneClock) {
    // The switch belongs to the whole program, so it is put back at the end for the tests that
    // follow.
    const bool wasEnabled = Haptics::enabled();
    Haptics::SetEnabled(true);
    Haptics::ResetCounts();
    // The clock is one static value for all callers. It starts from 0 here, because time left by
    // an earlier caller would shift the step on which the threshold is passed.
    UIManager::currentTime = 0;
    // Each call adds this step: 0.02, 0.04, then 0.06, which is the first sum past 0.05.
    Time::fixedDeltaTime = 0.02f;
    int a = 0, b = 0;
    // Two callers, one step each in turn: together they pass 0.05 s on the third step.
    UIManager::ContinuousTaptic(0.05f, [&] { ++a; });
    UIManager::ContinuousTaptic(0.05f, [&] { ++b; });
    EXPECT_EQ(Haptics::count(HapticImpact::Light), 0);
    UIManager::ContinuousTaptic(0.05f, [&] { ++a; });
    // Only the callback of the call that passes the threshold runs. The second caller added to the
    // clock and gets nothing for it.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(Haptics::count(HapticImpact::Light), 1);
    // The clock returns to 0 and does not keep the 0.01 s of overshoot, so the next impact again
    // takes three calls.
    EXPECT_FLOAT_EQ(UIManager::currentTime, 0);
    UIManager::ContinuousTaptic(0.05f, nullptr);  // no callback: the impact alone
    UIManager::ContinuousTaptic(0.05f, nullptr);
    UIManager::ContinuousTaptic(0.05f, nullptr);
    EXPECT_EQ(Haptics::count(HapticImpact::Light), 2);
    Haptics::SetEnabled(wasEnabled);
}

}  // namespace
}  // namespace br
