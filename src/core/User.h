#pragma once
// The game manager of the game scene. It starts every other manager in a fixed order, chooses
// the stage, and drives one level: start screen, running, won, revive offer, failed, restarted.
// It owns the time scale (slow motion, pause), raises the game events, and keeps the player's
// progress and wallets in the preferences store.
//
// Sections: start-up · level flow · time · progress and wallets (UserProgress.cpp).
//
// The whole scene reloads for each attempt; what must outlive a reload is either saved (the
// progress) or one of the static fields below.

#include <functional>
#include <memory>
#include <string>

#include "core/ICurrency.h"
#include "core/Settings.h"
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class BoostersManager;
class Fighter;
class Player;
class StageManager;
class UIManager;
class UserInput;

class User final : public Component, public ICurrency {
    BR_TYPE(User)
public:
    static inline User* instance = nullptr;
    static inline bool gameLoaded = false;
    static inline int temporalGameStartedCount = 0;
    static inline int temporalGameFinishedCount = 0;
    static inline Event<> onGameRestartedGlobal;

    // Authored references.
    Ref<Player> player;
    std::shared_ptr<Settings> settings;
    Ref<br::UIManager> UIManager;
    Ref<br::StageManager> stageManager;
    Ref<br::UserInput> userInput;
    Ref<Fighter> fighter;
    Ref<br::BoostersManager> boostersManager;

    // Flow.
    bool gameIsRunning = false;
    bool gameHasEnded = false;
    double runGameTimeStamp = 0;
    Tween SlowmotionTween;

    // Progress and wallets.
    int moneys = 0;
    int secondoryMoneys = 0;
    int collectedKeys = 0;
    int knife = 0;
    int currentStage = 0;
    int temporalStage = 0;
    int overrideStage = 0;
    int totalLevelsStarted = 0;
    std::string nickname;
    int currentStageMoneys = 0;
    int currentStageSecondoryMoneys = 0;
    // Coins of the level just won that the finish screen has yet to count into the wallet (it
    // pays them 0.8 s into its reveal, later under an advertisement). They are saved as if
    // paid, so a kill in between keeps them.
    int rewardOwed = 0;

    Event<> onApplicationSaved;
    Event<> onApplicationLoaded;
    Event<> onGameRunned;
    Event<> onGameFinished;
    Event<> onGameFailed;
    Event<> onGameRestarted;
    Event<> onGamePaused;
    Event<> onGameResume;
    Event<bool> onApplicationPaused;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Start-up.
    void InitGame();
    void InitLevels();
    int maxLevel() const;
    bool isBonusLevel() const;

    // Level flow.
    void RunGame();
    void Finish(bool showUI);
    void FinishStage();
    void Fail(bool show_ui_instant);
    void ShowRevive(std::function<void()> onReviveFailed);
    void Revive();
    void RestartLevel();
    void Restart();

    // Time.
    void PauseGame();
    void ResumeGame();
    void Slowmotion(float endValue, float duration, bool pingpong, float delay, bool isRevive);

    // Progress and wallets.
    void LoadData();
    void SaveData();
    void SaveTimestamp();
    int GetMoneys(bool sessionMoneys, MoneyType type) const override;
    void AddMoneys(int value, MoneyType type, float animateTime) override;
    void RemoveMoneys(int value, MoneyType type, float animateTime) override;
    void AddCoins(int addCoins);
    void AddCoins(int addCoins, bool update, bool stageBonus);
    void TakeCoins(int coins, float counterTime);
    void TakeRubies(int rubies);
    void AddRuby(int ruby, bool popup);

private:
    void SendLevelFinish(const char* result, int progress);
    void ReviveAfterCover();
};

}  // namespace br
