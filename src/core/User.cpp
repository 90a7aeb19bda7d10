/*
 * Drives a level from scene start to its result: Awake prepares the screens and the stage, RunGame
 * starts play, and Finish, Fail or the revive path ends or resumes it. The gameIsRunning flag ties
 * these together; it admits one Finish per run and is lowered while a revive is on offer. Results
 * go out through MakeReport and SendLevelFinish, and progress is saved at each ending. Pause,
 * resume and slow motion share the global time scale and one tween handle, so each completes the
 * running tween before setting its own values.
 */
#include "core/User.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "ads/ADManager.h"
#include "combat/Fighter.h"
#include "core/UserInput.h"
#include "enemies/Enemy.h"
#include "enemies/Hostage.h"
#include "level/Follow.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/util/Log.h"
#include "progression/BoostersManager.h"
#include "progression/UIFinish.h"
#include "progression/UILeaguesProgress.h"
#include "progression/UIRateUs.h"
#include "progression/UIReviveScreen.h"
#include "progression/UIShop.h"
#include "progression/UpgradesUI.h"
#include "ui/UICounterManager.h"
#include "ui/UIGame.h"
#include "ui/UIManager.h"

namespace br {

namespace {
// Seconds of game time per physics step. At a time scale of 0.5 the slow step of 0.01 still gives
// one step per 0.02 real seconds, so motion stays as smooth as at full speed.
constexpr float kFixedStep = 0.02f;
constexpr float kSlowFixedStep = 0.01f;
constexpr int kGameSceneIndex = 1;

// A stored counter stops at the largest int rather than wrapping to a negative level.
int CountOne(int counter, const char* key) {
    if (counter == std::numeric_limits<int>::max()) {
        Log::Line("{}: stays at {}", key, counter);
        return counter;
    }
    return counter + 1;
}
}  // namespace

BR_REGISTER_COMPONENT(User, .executionOrder = 100,
                      .fields = FieldTable::Of<User>()
                                    .Required("player", &User::player)
                                    .Add("settings", &User::settings)
                                    .Required("UIManager", &User::UIManager)
                                    .Required("stageManager", &User::stageManager)
                                    .Required("userInput", &User::userInput)
                                    .Required("fighter", &User::fighter)
                                    .Required("boostersManager", &User::boostersManager))

// ---- start-up ------------------------------------------------------------------------------

void User::Awake() {
    InitGame();
    // The settings field is not marked Required, so a scene without the asset keeps the camera's
    // own smoothing.
    if (UIManager && UIManager->userCamera && settings)
        UIManager->userCamera->rotationSmoothDamp = settings->cameraRotationSmooth;
}

void User::OnDestroy() {
    // Awake takes over the pointer without looking at the old one, so a User destroyed after its
    // successor woke must leave the new value alone.
    if (instance == this) instance = nullptr;
}

void User::InitGame() {
    // Set before anything else is initialised, because Settings::GetSettings reads through this
    // pointer and ends the program when it is null.
    instance = this;
    Application::targetFrameRate = 60;
    Engine::Get().tweens().SetCapacity(1500, 300);
    if (fighter) fighter->InitializeFighter();
    if (UIManager && UIManager->rateUs) UIManager->rateUs->InitializeRateUs();
    if (boostersManager) boostersManager->PreloadBoostersTimers();
    LoadData();
    if (UIManager && UIManager->shop) UIManager->shop->PreloadAllCategories(currentStage);
    if (UIManager && UIManager->upgrades) UIManager->upgrades->Initialize();
    if (boostersManager) boostersManager->Initialize();
    if (UIManager && UIManager->counterManager) UIManager->counterManager->InitializeTimer();
    if (UIManager) {
        UIManager->UpdateMoneyText(false, false, -1, 1);
        UIManager->UpdateMoneyText(false, true, -1, 1);
    }
    if (!gameLoaded) gameLoaded = true;
    InitLevels();
    if (UIManager) UIManager->FadeOnStart();
}

int User::maxLevel() const {
    // Only packs 0 and 1 count towards the regular levels: with 30 and 12 stages the result is 42.
    // With fewer than two packs it is 0.
    if (!stageManager || stageManager->stagesPacks.size() < 2) return 0;
    return int(stageManager->stagesPacks[0].stageData.size() +
               stageManager->stagesPacks[1].stageData.size());
}

bool User::isBonusLevel() const {
    return UIManager && UIManager->leaguesProgress && UIManager->leaguesProgress->isBonusLevel();
}

void User::InitLevels() {
    if (!stageManager || !UIManager || !UIManager->leaguesProgress) {
        Log::Line("User: the game scene has no stage manager or league strip; no stage to play");
        return;
    }
    UILeaguesProgress& leagues = *UIManager->leaguesProgress;
    // The strip is set up before isBonusLevel() and its league are read from it below.
    leagues.InitializeUI(currentStage);

    const int max = maxLevel();
    const std::vector<int> available =
        StageManager::AvailableStagesID(currentStage, max, isBonusLevel());

    Log::Line("override = {}", overrideStage);
    // The override counts from 1, and 0 or less means none. An override of 5 plays index 4 of pack
    // 3, with no list of available stages; the pack size is passed as 0 when there are fewer than
    // four packs.
    if (overrideStage > 0) {
        const int packSize = stageManager->stagesPacks.size() > 3
                                 ? int(stageManager->stagesPacks[3].stageData.size())
                                 : 0;
        stageManager->Initialize(overrideStage - 1, 3, packSize, std::nullopt);
    } else {
        stageManager->Initialize(currentStage, leagues.league, max, available);
    }
}

// ---- level flow ----------------------------------------------------------------------------

namespace {
ADManager::LevelReport MakeReport(const User& user) {
    // Fills what the start and finish reports share; result, progress and time are left to
    // SendLevelFinish. With 42 regular levels, a currentStage of 41 is reported as not random and
    // 42 as random.
    ADManager::LevelReport r;
    r.level = user.stageManager ? user.stageManager->currentStageData.stageNumber : 0;
    r.levelName = "stage_" + std::to_string(r.level);
    r.levelCount = user.totalLevelsStarted;
    r.level_random = user.currentStage >= user.maxLevel();
    r.level_type = user.isBonusLevel() ? "bonus" : "normal";
    r.continueCount = user.UIManager && user.UIManager->reviveScreen
                          ? user.UIManager->reviveScreen->revivesCount
                          : 0;
    return r;
}
}  // namespace

void User::RunGame() {
    if (UIManager) {
        UIManager->HideStartMenu();
        if (UIManager->gameModule) UIManager->gameModule->Show();
    }
    gameIsRunning = true;
    if (player) player->nickname = nickname;
    Haptics::MediumImpact();
    ++temporalGameStartedCount;
    // Counted before the report is built, so levelCount includes the level now starting.
    totalLevelsStarted = CountOne(totalLevelsStarted, "TotalLevelsStarted");
    // SendLevelFinish measures from this stamp. Unscaled time makes pauses and slow motion count
    // at their real length.
    runGameTimeStamp = Time::unscaledTime;
    ADManager::SendEvent_LevelStart(MakeReport(*this));
    onGameRunned.Raise();
}

// Halves go to the even second under the default rounding mode: 2.5 s is reported as 2 and 3.5 s
// as 4.
void User::SendLevelFinish(const char* result, int progress) {
    ADManager::LevelReport r = MakeReport(*this);
    r.result = result;
    r.progress = progress;
    // Rounded half to even, as the reports have always been.
    r.time = int(std::nearbyint(Time::unscaledTime - runGameTimeStamp));
    ADManager::SendEvent_LevelFinish(r);
}

void User::Finish(bool showUI) {
    // Keeps a second call from counting another win, and turns away a win while a revive is on
    // offer.
    if (!gameIsRunning) return;
    SaveData();
    Haptics::MediumImpact();
    gameIsRunning = false;
    UICounterManager::countersEnabled = false;
    // Sent ahead of FinishStage, so the report describes the stage just won and not the next one.
    SendLevelFinish("win", 100);
    if (showUI) UIManager->finishModule->FinishMenu();
    FinishStage();
    // The save above holds the stage just won; this one holds the next stage and the reward
    // the finish screen now owes, so a kill on that screen or under its ad loses neither.
    SaveData();
    onGameFinished.Raise();
}

void User::FinishStage() {
    StageManager::savedLastLevelPassed = -1;
    ++temporalGameFinishedCount;
    temporalStage = CountOne(temporalStage, "Stage");
}

// Has no gameIsRunning guard, unlike Finish: ShowRevive lowers that flag before the offer is
// answered, so a guard would turn away the failure that follows a refused revive. The stage is not
// advanced, so one save is enough.
void User::Fail(bool show_ui_instant) {
    UICounterManager::countersEnabled = false;
    SaveData();
    gameIsRunning = false;
    Haptics::HeavyImpact();
    UIManager->finishModule->FailMenu(show_ui_instant);
    SendLevelFinish("lose", Level::instance ? Level::instance->ProgressPercent() : 0);
    onGameFailed.Raise();
}

void User::ShowRevive(std::function<void()> onReviveFailed) {
    // Once the finish platform is reached the level is won, whatever strikes after it.
    if (!gameIsRunning || gameHasEnded) return;
    Haptics::HeavyImpact();
    // Matched by StopEveryone(false) at the end of Revive.
    if (Level::instance) Level::instance->StopEveryone(true);
    gameIsRunning = false;
    // The offer answers for this death only: an earlier callback must not run again.
    if (UIManager && UIManager->reviveScreen) {
        // Stored before the screen is shown, so the screen has its callback from the first moment.
        UIManager->reviveScreen->onReviveFailed = std::move(onReviveFailed);
        UIManager->reviveScreen->ShowReviveScreen();
    }
}

void User::Revive() {
    // Duration 0 puts the time scale back to 1 at once, and the last argument gets the call past
    // the cutscene guard.
    Slowmotion(1, 0, false, 0, true);
    Image* cover =
        UIManager && UIManager->cameraBlackFade ? UIManager->cameraBlackFade.get() : nullptr;
    auto fade = [cover](float alpha, float duration) {
        // Without the cover the same timing still runs, so the level goes on as it would.
        if (cover) return Tweens::Fade(*cover, alpha, duration);
        return Tweens::DelayedCall(
            duration, [] {}, false);
    };
    // The cover closes in 0.35 s and the field is cleared behind it. The second fade waits until
    // 0.9 s and ends at 1.25 s; only then do the characters move and the game count as running.
    fade(1, 0.35f).SetUpdate(false).OnComplete([this] { ReviveAfterCover(); });
    fade(0, 0.35f).SetUpdate(false).SetDelay(0.9f).OnComplete([this] {
        if (Level::instance) Level::instance->StopEveryone(false);
        gameIsRunning = true;
    });
}

void User::ReviveAfterCover() {
    // A hostage's revive puts its saved face back itself.
    for (Hostage* hostage : FindObjectsOfType<Hostage>())
        hostage->Revive();

    const glm::vec3 playerAt = player ? player->transform()->position() : glm::vec3(0);
    for (Enemy* enemy : FindObjectsOfType<Enemy>()) {
        const glm::vec3 at = enemy->GetTargetPosition();
        // The limit is strict: an enemy 9.9 units away dies, one at exactly 10 stays. Without a
        // player the distance is taken from the origin.
        if (enemy->canMove && glm::distance(at, playerAt) < 10) enemy->Dead();
    }
    // The second pass takes enemies at any distance that have started moving towards something
    // other than the fighter; those not yet moving are spared.
    GameObject* fighterObject = fighter ? fighter->gameObject() : nullptr;
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        if (enemy->target.get() != fighterObject && enemy->movementStarted) enemy->Dead();
}

void User::RestartLevel() {
    // Restart sends no report itself, so the "leave" result has to go out here, before the scene
    // is replaced.
    SendLevelFinish("leave", Level::instance ? Level::instance->ProgressPercent() : 0);
    User::instance->Restart();
}

void User::Restart() {
    // The time scale is global and survives a scene load, so a restart from the pause menu would
    // otherwise begin frozen.
    ResumeGame();
    // Callbacks such as those in Revive capture this object, so they must not be left to run after
    // the load destroys it.
    Tweens::KillAll(false);
    onGameRestarted.Raise();
    onGameRestartedGlobal.Raise();
    SaveData();
    SceneManager::LoadScene(kGameSceneIndex);
}

// ---- time ----------------------------------------------------------------------------------

void User::PauseGame() {
    // A running slow-motion tween keeps writing the time scale and would overwrite the 0 below.
    // Completing it writes its end value, so it has to come first.
    if (SlowmotionTween.IsActive()) SlowmotionTween.Complete();
    SlowmotionTween = {};
    Time::timeScale = 0;
    Time::fixedDeltaTime = kFixedStep;
    onGamePaused.Raise();
}

void User::ResumeGame() {
    if (SlowmotionTween.IsActive()) SlowmotionTween.Complete();
    SlowmotionTween = {};
    // Goes to full speed, not back to a slow motion that was running before the pause.
    Time::timeScale = 1;
    Time::fixedDeltaTime = kFixedStep;
    onGameResume.Raise();
}

void User::Slowmotion(float endValue, float duration, bool pingpong, float delay, bool isRevive) {
    if (player && player->Cutscene && !isRevive) return;
    Time::timeScale = 1;
    Time::fixedDeltaTime = kFixedStep;
    if (SlowmotionTween.IsActive()) SlowmotionTween.Complete();
    SlowmotionTween = {};
    // An immediate change: no tween is made, the delay is ignored and the fixed step stays at 0.02
    // even for a slow end value.
    if (duration == 0) {
        Time::timeScale = endValue;
        return;
    }
    Time::fixedDeltaTime = kSlowFixedStep;
    Tween tween = Tweens::To([] { return Time::timeScale; }, [](float v) { Time::timeScale = v; },
                             endValue, duration)
                      .SetDelay(delay)
                      .SetUpdate(true);
    // The curve run restores the normal step when it ends, whatever endValue is; without settings
    // there is no curve, and the linear branch is used instead.
    if (pingpong && settings) {
        tween.SetEase(settings->SlowMotionCurve).OnComplete([] {
            Time::fixedDeltaTime = kFixedStep;
        });
    } else {
        tween.SetEase(Ease::Linear).OnComplete([endValue] {
            // A run that ends at 0.3, say, leaves time slow, so the fine step is kept until a
            // later call resets it.
            if (endValue == 1) Time::fixedDeltaTime = kFixedStep;
        });
    }
    // Kept so that the next slow motion, pause or resume can complete this one.
    SlowmotionTween = tween;
}

// ---- app lifecycle -------------------------------------------------------------------------

void User::OnApplicationPause(bool paused) {
    // Listeners hear both directions, but only going into the background saves.
    onApplicationPaused.Raise(paused);
    if (!paused) return;
    // The stamp first: the save commits it with the rest.
    SaveTimestamp();
    SaveData();
}

void User::OnApplicationQuit() {
    SaveTimestamp();
    SaveData();
}

}  // namespace br
