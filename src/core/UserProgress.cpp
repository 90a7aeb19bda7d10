// The game manager's saved progress and wallets: what LoadData reads from the preferences
// store, what SaveData writes back, and the wallet operations the shop and the screens use.

#include <limits>

#include "core/User.h"
#include "core/Utilities.h"
#include "level/StageManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Haptics.h"
#include "platform/util/Log.h"
#include "ui/UIManager.h"
#include "ui/UIPopups.h"

namespace br {

namespace {

// Wallets are plain ints in the store; a sum past their range stops at the end of it rather
// than wrapping a rich player into debt.
int SaturatingAdd(int wallet, int value, const char* what) {
    // Widened before the addition, because overflow of a signed int is undefined. 2147483600 + 100
    // gives 2147483700 here, which is past 2147483647 and is cut to it.
    const long long sum = static_cast<long long>(wallet) + value;
    if (sum > std::numeric_limits<int>::max()) {
        Log::Line("{}: the wallet is full at {}", what, std::numeric_limits<int>::max());
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        Log::Line("{}: the wallet stops at {}", what, std::numeric_limits<int>::min());
        return std::numeric_limits<int>::min();
    }
    return int(sum);
}

// The lowest int has no positive counterpart, so negating it would overflow; it becomes the
// highest int, one short of the exact value.
int Negated(int value) {
    return value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -value;
}

}  // namespace

// The loaded event goes out before the fields are read, so a subscriber still sees the old values.
// The stored moneys already include any rewardOwed at the time of saving, so this expects
// rewardOwed to be 0; otherwise that reward would count twice.
void User::LoadData() {
    onApplicationLoaded.Raise();
    overrideStage = Prefs::GetInt("overrideStage", 0);
    knife = Prefs::GetInt("knife", 0);
    moneys = Prefs::GetInt("moneys", 150);
    secondoryMoneys = Prefs::GetInt("secondoryMoneys", 0);
    collectedKeys = Prefs::GetInt("Keys", 0);
    // Both stage fields start from one key, but SaveData writes temporalStage back. A change to
    // currentStage alone does not outlive a reload.
    currentStage = temporalStage = Prefs::GetInt("Stage", 0);
    nickname = Prefs::GetString("nickname", "Player");
    StageManager::savedLastLevelPassed = Prefs::GetInt("lastLevelNumber", -1);
    totalLevelsStarted = Prefs::GetInt("TotalLevelsStarted", 0);
}

// The event is raised before the fields are written, so what a subscriber changes in them during
// the call is still saved. The per-stage tallies are not stored.
void User::SaveData() {
    onApplicationSaved.Raise();
    Prefs::SetInt("overrideStage", overrideStage);
    Prefs::SetInt("knife", knife);
    // The sum goes to the store while moneys stays as it is. With 200 in the wallet and 50 owed,
    // each save writes 250, however often it runs.
    Prefs::SetInt("moneys", SaturatingAdd(moneys, rewardOwed, "moneys"));
    Prefs::SetInt("secondoryMoneys", secondoryMoneys);
    Prefs::SetInt("Keys", collectedKeys);
    Prefs::SetInt("Stage", temporalStage);
    Prefs::SetString("nickname", nickname);
    Prefs::SetInt("lastLevelNumber", StageManager::savedLastLevelPassed);
    Prefs::SetInt("TotalLevelsStarted", totalLevelsStarted);
    // A failed save is only logged. The values stay in memory, and the next SaveData writes them
    // all again.
    if (auto saved = Prefs::Save(); !saved) Log::Line("progress not saved: {}", saved.error());
}

// Sets the value without calling Prefs::Save, unlike SaveData. The text has the form that
// Utilities::SecondsPassedFromTimestamp parses.
void User::SaveTimestamp() {
    Prefs::SetString("previous_time", Utilities::FormatTimestamp(Utilities::GetTimestamp()));
}

int User::GetMoneys(bool sessionMoneys, MoneyType type) const {
    switch (type) {
        case MoneyType::SecondoryCurrency:
            return sessionMoneys ? currentStageSecondoryMoneys : secondoryMoneys;
        case MoneyType::MainCurrency:
            return sessionMoneys ? currentStageMoneys : moneys;
    }
    return 0;
}

// Adds to the wallet and to the stage tally alike, each stopping at its own limit. An animateTime
// of 0 or less leaves the money text untouched, so the caller has to refresh it. Nothing is saved
// here.
void User::AddMoneys(int value, MoneyType type, float animateTime) {
    Haptics::LightImpact();
    if (type == MoneyType::SecondoryCurrency) {
        secondoryMoneys = SaturatingAdd(secondoryMoneys, value, "secondoryMoneys");
        currentStageSecondoryMoneys =
            SaturatingAdd(currentStageSecondoryMoneys, value, "currentStageSecondoryMoneys");
    } else if (type == MoneyType::MainCurrency) {
        moneys = SaturatingAdd(moneys, value, "moneys");
        currentStageMoneys = SaturatingAdd(currentStageMoneys, value, "currentStageMoneys");
    }
    if (animateTime > 0 && UIManager) UIManager->UpdateMoneyText(true, false, -1, animateTime);
    Log::Line("money");
}

// The balance is not compared with the value: 30 less 50 leaves -20, and the stage tally drops by
// the same amount. A caller that must not allow debt asks GetMoneys first.
void User::RemoveMoneys(int value, MoneyType type, float animateTime) {
    Haptics::LightImpact();
    if (type == MoneyType::SecondoryCurrency) {
        secondoryMoneys = SaturatingAdd(secondoryMoneys, Negated(value), "secondoryMoneys");
        currentStageSecondoryMoneys = SaturatingAdd(currentStageSecondoryMoneys, Negated(value),
                                                    "currentStageSecondoryMoneys");
    } else if (type == MoneyType::MainCurrency) {
        moneys = SaturatingAdd(moneys, Negated(value), "moneys");
        currentStageMoneys =
            SaturatingAdd(currentStageMoneys, Negated(value), "currentStageMoneys");
    }
    if (animateTime > 0 && UIManager) UIManager->UpdateMoneyText(true, false, -1, animateTime);
    Log::Line("money");
}

// Pays into the wallet alone; the stage tally does not move, unlike in the three-argument overload
// and in AddMoneys.
void User::AddCoins(int addCoins) {
    moneys = SaturatingAdd(moneys, addCoins, "moneys");
    Log::Line("money");
    Haptics::MediumImpact();
    if (UIManager) UIManager->UpdateMoneyText(false, false, -1, 1);
}

// Counts into the stage tally alone and leaves moneys as they are. The stage bonus is the stage
// number itself: 10 coins on stage 7 add 17.
void User::AddCoins(int addCoins, bool update, bool stageBonus) {
    const int bonus = stageBonus ? currentStage : 0;
    currentStageMoneys = SaturatingAdd(currentStageMoneys, SaturatingAdd(addCoins, bonus, "coins"),
                                       "currentStageMoneys");
    Haptics::MediumImpact();
    if (update && UIManager) UIManager->UpdateMoneyText(false, false, -1, 1);
}

// Takes from the wallet but not from the stage tally, so spending here does not lower what the
// stage shows as earned.
void User::TakeCoins(int coins, float counterTime) {
    moneys = SaturatingAdd(moneys, Negated(coins), "moneys");
    if (UIManager) UIManager->UpdateMoneyText(true, false, -1, counterTime);
}

void User::TakeRubies(int rubies) {
    secondoryMoneys = SaturatingAdd(secondoryMoneys, Negated(rubies), "secondoryMoneys");
    if (UIManager) UIManager->UpdateMoneyText(true, true, -1, 1);
}

// Raises both the wallet and the stage tally. With popup false no display is refreshed, so the
// caller has to do it.
void User::AddRuby(int ruby, bool popup) {
    secondoryMoneys = SaturatingAdd(secondoryMoneys, ruby, "secondoryMoneys");
    currentStageSecondoryMoneys =
        SaturatingAdd(currentStageSecondoryMoneys, ruby, "currentStageSecondoryMoneys");
    Haptics::LightImpact();
    if (popup && UIManager && UIManager->popupsModule) UIManager->popupsModule->CountRuby();
}

}  // namespace br
