#include "core/GameStatics.h"

#include "ads/ADManager.h"
#include "core/AudioHandler.h"
#include "core/NotYetBuilt.h"
#include "core/SoundManager.h"
#include "core/User.h"
#include "enemies/Helicopter.h"
#include "level/FinishCarousel.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "level/StartCursorTarget.h"
#include "level/WaypointsManager.h"
#include "progression/BoostersManager.h"
#include "progression/UpgradesUI.h"
#include "traps/TrapsManager.h"
#include "ui/UICounterManager.h"
#include "ui/UIDebug.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"

namespace br {

// Every process-wide static of the game, one line each, grouped by its class. A new one (a
// `static inline` field, or a memory that would otherwise be a function-local or file-scope
// static) gets its line here with the value a fresh start gives it; GameStaticsTest fails,
// naming the field, for a `static inline` field of the game that has no line here, and for a
// mutable function-local or file-scope static in the game's sources.
void ResetGameStatics() {
    // The scene singletons: each clears itself when it is destroyed; a fresh start has none.
    User::instance = nullptr;
    UIManager::instance = nullptr;
    UIEffects::instance = nullptr;
    Level::instance = nullptr;
    WaypointsManager::instance = nullptr;
    FinishCarousel::instance = nullptr;
    StartCursorTarget::instance = nullptr;
    Helicopter::instance = nullptr;
    SoundManager::instance = nullptr;
    TrapsManager::instance = nullptr;
    BoostersManager::instance = nullptr;
    UpgradesUI::instance = nullptr;

    // What outlives a scene reload.
    User::gameLoaded = false;
    User::temporalGameStartedCount = 0;
    User::temporalGameFinishedCount = 0;
    User::onGameRestartedGlobal.Clear();
    StageManager::savedLastLevelPassed = -1;
    StageManager::temporalLastLevelPassed = -1;
    StageManager::temporalLastStagePath.clear();
    UIManager::currentTime = 0;
    UICounterManager::countersEnabled = false;
    UIDebug::debugSwitch = false;  // the run's --debug

    // The kept sound component and its switches, off until the first handler loads them.
    AudioHandler::instance = nullptr;
    AudioHandler::soundsOn = false;
    AudioHandler::SetMusicOn(false);  // musicOn_; with no handler it touches nothing else

    // The kept ad manager.
    ADManager::instance = nullptr;
    ADManager::ADtimeStamp = 0;
    ADManager::isADRunning = false;
    ADManager::noadsEnabled = false;
    ADManager::onNoAdsEnabled.Clear();
    ADManager::onNoAdsDisabled.Clear();
    ADManager::onInterstitialHideCallback = nullptr;

    // Once-per-run memories of lines already in the log: a fresh start says each line again.
    // A piece that logs once per name keeps its memory in a static and clears it here.
    ADManager::adCallsWithoutService.clear();
    ADManager::eventsWithoutAnalytics.clear();
    NotYetBuilt::logged.clear();
}

}  // namespace br
