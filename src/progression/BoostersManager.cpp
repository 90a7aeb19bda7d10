/*
 * Builds one manually stepped counter per booster, keeps the booster on loan and hands it to the
 * fighter's weapon handler. Two names tie the parts together: boosterName finds a booster's
 * counter, while the asset's file name is what the save key stores. PreloadBoostersTimers has to
 * run before Start, since Start equips the stored booster again only if its counter is found
 * running. The user, its fighter and the counters are looked up at each use and may be missing.
 */
#include "progression/BoostersManager.h"

#include <filesystem>

#include "combat/Fighter.h"
#include "combat/WeaponHandler.h"
#include "core/User.h"
#include "platform/object/Register.h"
#include "platform/prefs/Prefs.h"
#include "platform/util/Log.h"
#include "progression/Booster.h"
#include "ui/UICounterManager.h"
#include "ui/UIManager.h"

namespace br {

namespace {
WeaponHandler* FighterWeapons() {
    const User* user = User::instance;
    return user && user->fighter ? user->fighter->weaponHandler.get() : nullptr;
}
}  // namespace

BR_REGISTER_COMPONENT(BoostersManager,
                      .fields = FieldTable::Of<BoostersManager>().Add("boosters",
                                                                      &BoostersManager::boosters))

void BoostersManager::Start() {
    EquipLoanedBooster();
}

void BoostersManager::OnDestroy() {
    // A manager that has since taken over as the instance stays in place.
    if (instance == this) instance = nullptr;
}

UICounterManager* BoostersManager::counters() const {
    const User* user = User::instance;
    return user && user->UIManager ? user->UIManager->counterManager.get() : nullptr;
}

void BoostersManager::PreloadBoostersTimers() {
    UICounterManager* manager = counters();
    User* user = User::instance;
    if (!manager || !user) {
        Log::Line("BoostersManager: no counters to count the boosters' levels");
        return;
    }
    manager->timersData.clear();
    for (const SubscriptionToken token : levelEndTokens_) {
        user->onGameFinished.Unsubscribe(token);
        user->onGameFailed.Unsubscribe(token);
    }
    levelEndTokens_.clear();
    for (const std::shared_ptr<Booster>& booster : boosters) {
        if (!booster) continue;
        auto timer = std::make_shared<UICounterManager::CounterData>();
        // With steps of -1 at a level's end, two level ends use up this total.
        timer->timeTotal = kLoanLevels;
        timer->timerName = booster->boosterName;
        timer->timerIcon = booster->boosterIcon;
        timer->timerBackground = booster->boosterBackground;
        timer->timerCountType = UICounterManager::CountType::manual;
        // This does not ask whose counter completed, so a running counter must be finished before
        // another booster is lent, or its end would clear the new loan. The weapon in hand is not
        // touched here.
        timer->onTimerComplete = [this] { activeBooster = nullptr; };
        if (auto added = manager->AddTimer(timer); !added) {
            Log::Line("Booster {}: no counter: {}", booster->boosterName, added.error());
            continue;
        }
        // The counter's identity is its place in timersData, whatever was refused before it.
        const int index = int(manager->timersData.size()) - 1;
        // The counters are looked up again at the event, so a level that ends without them counts
        // nothing.
        auto step = [this, index] {
            if (UICounterManager* m = counters()) m->ManualCountTimer(-1, index);
        };
        levelEndTokens_.push_back(user->onGameFinished.SubscribeFor(this, step));
        levelEndTokens_.push_back(user->onGameFailed.SubscribeFor(this, step));
    }
}

void BoostersManager::Initialize() {
    instance = this;
    if (User* user = User::instance) {
        // The previous subscription goes first, so a second call does not leave two saves per
        // event.
        user->onApplicationSaved.Unsubscribe(saveToken_);
        saveToken_ = user->onApplicationSaved.SubscribeFor(this, [this] { Save(); });
    }
}

void BoostersManager::Save() const {
    // Without a loan the text is empty, which EquipLoanedBooster takes as nothing to equip.
    Prefs::SetString(kSaveKey, activeBooster ? AssetName(*activeBooster) : std::string());
}

std::string BoostersManager::AssetName(const Booster& booster) {
    return std::filesystem::path(booster.path()).stem().string();
}

std::shared_ptr<Booster> BoostersManager::FindBooster(std::string_view boosterName) const {
    for (const std::shared_ptr<Booster>& booster : boosters)
        if (booster && booster->boosterName == boosterName) return booster;
    return nullptr;
}

void BoostersManager::SetBooster(std::shared_ptr<Booster> currentBuster, bool takeAnimation) {
    if (!currentBuster) return;
    // The loan is recorded before the fighter is looked for, so it stands, and can be saved, even
    // when nobody can hold the weapon yet.
    activeBooster = std::move(currentBuster);
    if (WeaponHandler* weapons = FighterWeapons())
        weapons->ChangeWeaponMode(*activeBooster, takeAnimation);
    else
        Log::Line("Booster {}: no fighter to hold it", activeBooster->boosterName);
}

void BoostersManager::DeactivateBooster(bool takeAnimation, bool instant) {
    activeBooster = nullptr;
    // Without `instant` the loan is forgotten but the weapon stays in the fighter's hand.
    if (!instant) return;
    if (WeaponHandler* weapons = FighterWeapons()) weapons->SetDefaultWeapon(takeAnimation, true);
}

void BoostersManager::EquipLoanedBooster() {
    const std::string stored = Prefs::GetString(kSaveKey, "");
    const UICounterManager* manager = counters();
    if (stored.empty() || !manager || activeBooster) return;
    for (const std::shared_ptr<Booster>& booster : boosters) {
        if (!booster || AssetName(*booster) != stored) continue;
        const auto timer = manager->FindTimer(booster->boosterName);
        // A counter that is not running means the loan is over. The return below then skips the
        // log line, which is meant for a stored name that matches no booster.
        if (timer && timer->timerActivated) SetBooster(booster, false);
        return;
    }
    Log::Line("booster: \"{}\" is no booster of this game; the fighter keeps its own weapon",
              stored);
}

}  // namespace br
