/*
 * Runs the upgrades screen, from loading stored levels to selling the next one for coins or a
 * rewarded ad. Initialize has to succeed first: it checks the lists, loads the levels and wires
 * the buttons, and until then Show and PurchaseUpgrade refuse to act. A tap goes to
 * PurchaseUpgrade, which either charges the wallet or hands over to the ad path; both raise the
 * level, save, raise onUpgradePurchase and then refresh the cards. The refresh derives each card's
 * look from the level, the coins and randomVideoUpgrades, so code that changes any of these must
 * call it for the screen to follow.
 */
#include "progression/UpgradesUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "ads/ADManager.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Haptics.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "progression/UIUpgradeSlot.h"
#include "progression/Upgrade.h"
#include "ui/UIPerfectButton.h"

namespace br {

BR_REGISTER_COMPONENT(UpgradesUI,
                      .fields = FieldTable::Of<UpgradesUI>()
                                    .Inherit<UIScreen>()
                                    .Add("upgrades", &UpgradesUI::upgrades)
                                    .Optional("currencyInterface", &UpgradesUI::currencyInterface)
                                    .Optional("upgradesEnterButton",
                                              &UpgradesUI::upgradesEnterButton)
                                    .Add("slots", &UpgradesUI::slots)
                                    .Optional("closeButton", &UpgradesUI::closeButton))

namespace {

std::string GradeKey(const Upgrade& upgrade) {
    return upgrade.name() + UpgradesUI::kGradeKeySuffix;
}

// A price as the general number format writes it: 150, not 150.0.
std::string PriceText(float price) {
    return fmt::format("{}", price);
}

void SetButtonSprite(UIUpgradeSlot& slot, bool normal) {
    if (auto* image = slot.button().gameObject()->GetComponent<Image>()) {
        // The sprites come from the attention button's own pair; an unset one leaves the current
        // image in place.
        const auto& sprite =
            normal ? slot.perfectButton->normalButton : slot.perfectButton->disabledButton;
        if (sprite) image->sprite = sprite;
    }
}

}  // namespace

// ---- start-up ------------------------------------------------------------------------------

std::optional<std::string> UpgradesUI::CountsProblem() const {
    // Null entries are refused along with wrong counts, because the loops after this check
    // dereference upgrades and slots without testing them.
    const auto nulls = [](const auto& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& e) { return !e; });
    };
    if (upgrades.size() != kUpgradesCount || nulls(upgrades))
        return fmt::format("{} upgrades where exactly {} are stored", upgrades.size(),
                           kUpgradesCount);
    if (slots.size() != kUpgradesCount || nulls(slots))
        return fmt::format("{} slots for {} upgrades", slots.size(), kUpgradesCount);
    return std::nullopt;
}

void UpgradesUI::Initialize() {
    // The check runs before anything is shared, so a refused screen does not register itself as
    // the instance, subscribe to saves or wire its buttons.
    if (auto problem = CountsProblem()) {
        Log::Line("UpgradesUI: {}; the upgrades screen stays disabled", *problem);
        ready_ = false;
        SetEnabled(false);
        if (upgradesEnterButton) upgradesEnterButton->SetActive(false);
        return;
    }
    instance = this;
    ready_ = true;
    LoadLevels();
    if (User* user = User::instance) {
        // Dropping the earlier subscription lets Initialize run again without SaveLevels being
        // called twice per save.
        if (saveToken_) user->onApplicationSaved.Unsubscribe(saveToken_);
        saveToken_ = user->onApplicationSaved.SubscribeFor(this, [this] { SaveLevels(); });
    }
    randomVideoUpgrades.clear();
    // Pulses from an earlier Initialize are stopped first; otherwise two tweens would drive the
    // scale of the same badge.
    for (Tween& pulse : badgePulses_)
        pulse.Kill();
    badgePulses_.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        UIUpgradeSlot& slot = *slots[i];
        badgePulses_.push_back(
            Tweens::Scale(*slot.notifications->transform(), kBadgeScale, kBadgeSeconds)
                .SetLoops(-1, LoopType::Yoyo)
                .SetUpdate(true)
                .SetLink(&slot));
        // Clearing keeps one tap from buying twice after a second Initialize. It also drops
        // listeners added elsewhere, so those have to subscribe afterwards.
        slot.button().onClick.Clear();
        slot.button().onClick.Subscribe([this, i] { PurchaseUpgrade(int(i)); });
    }
    if (upgradesEnterButton)
        if (auto* enter = upgradesEnterButton->GetComponent<Button>()) {
            enter->onClick.Clear();
            enter->onClick.Subscribe([this] { Show(); });
        }
    if (closeButton) {
        closeButton->onClick.Clear();
        // Show closes the screen when it is already open, so the close button can use the same
        // call as the enter button.
        closeButton->onClick.Subscribe([this] { Show(); });
    }
}

void UpgradesUI::LoadLevels() {
    for (const auto& upgrade : upgrades) {
        const std::string key = GradeKey(*upgrade);
        int level = Prefs::GetInt(key, 0);
        const int top = upgrade->GetMaxLevel();
        // A stored level can exceed the top when an upgrade is later authored with fewer levels: 5
        // stored against 3 grades loads as 3. Later code indexes grades by this level.
        if (level < 0 || level > top) {
            Log::Line("\"{}\" holds level {}, outside 0 to {}; using {}", key, level, top,
                      std::clamp(level, 0, top));
            level = std::clamp(level, 0, top);
        }
        upgrade->currentLevel = level;
    }
}

void UpgradesUI::SaveLevels() const {
    for (const auto& upgrade : upgrades)
        Prefs::SetInt(GradeKey(*upgrade), upgrade->currentLevel);
}

void UpgradesUI::OnDestroy() {
    // A token of 0 means no subscription is held. The save handler captures this object, so it has
    // to be removed before the object goes.
    if (saveToken_ && User::instance) User::instance->onApplicationSaved.Unsubscribe(saveToken_);
    saveToken_ = 0;
    // Another screen may have taken over as the instance since, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

// ---- the screen ----------------------------------------------------------------------------

void UpgradesUI::Show() {
    if (!ready_) {
        Log::Line("UpgradesUI: not set up; the screen does not open");
        return;
    }
    // A screen that is still playing its hide counts as closed, so calling Show at that moment
    // opens it again.
    if (gameObject()->activeSelf() && !isHiding()) {
        UIScreen::Hide();
        return;
    }
    UIScreen::Show();
    UpdateUpgradesAvailability();
}

void UpgradesUI::UpdateUpgradesAvailability() {
    if (!ready_) return;
    // The delay counts up across the cards of one refresh, so it has to start from 0 each time.
    runButtonDelay = 0;
    for (int i = 0; i < int(upgrades.size()); ++i)
        UpdateUpgradeAvailability(i);
}

void UpgradesUI::UpdateUpgradeAvailability(int i) {
    UIUpgradeSlot& slot = *slots[size_t(i)];
    UIPerfectButton& perfect = *slot.perfectButton;
    Button& button = slot.button();
    const Upgrade& upgrade = *upgrades[size_t(i)];
    const int coins = Coins();
    // An animation start left pending by an earlier refresh would otherwise play on a card that is
    // no longer offered for an ad.
    runButtonDelayTween[size_t(i)].Kill();
    float shownPrice = 0;

    // The top level is tested before the ad offer, so a maxed card also withdraws any offer still
    // standing for it.
    if (upgrade.currentLevel >= GetUpgradeMaxLevel(i)) {
        std::erase(randomVideoUpgrades, i);
        button.interactable = false;
        SetButtonSprite(slot, true);
        slot.upgradeValue->text = "MAX";
        perfect.StopAnimation(true);
        if (slot.isAdLookActive()) slot.ShowNormalLook();
    } else if (IsOfferedForAd(i)) {
        // Offered cards start their animations one after another: with cards 0 and 2 offered, the
        // delays are 1 and 2.
        runButtonDelay += 1;
        slot.ShowAdLook();
        button.interactable = true;
        SetButtonSprite(slot, true);
        // The callback holds a plain reference to the slot's attention button, so the pending call
        // is linked to the slot.
        runButtonDelayTween[size_t(i)] = Tweens::DelayedCall(runButtonDelay, [&perfect] {
                                             perfect.PlayAnimation(true);
                                         }).SetLink(&slot);
    } else {
        if (slot.isAdLookActive()) slot.ShowNormalLook();
        shownPrice = GetUpgradePrice(i);
        slot.upgradeValue->text = PriceText(shownPrice);
        // The comparison is the same as in PurchaseUpgrade, which keeps an enabled button and an
        // accepted purchase in agreement; an exact match is enough.
        const bool affordable = shownPrice <= float(coins);
        button.interactable = affordable;
        SetButtonSprite(slot, affordable);
    }
    // Levels are stored from 0 but shown from 1, so a fresh upgrade reads "LEVEL 1". Widening
    // before the addition keeps it from overflowing an int.
    slot.levelText->text = fmt::format("LEVEL {}", int64_t(upgrade.currentLevel) + 1);
    slot.notifications->gameObject()->SetActive(shownPrice <= float(coins));
}

// ---- buying --------------------------------------------------------------------------------

void UpgradesUI::PurchaseUpgrade(int i) {
    if (!ready_ || i < 0 || i >= int(upgrades.size())) {
        Log::Line("PurchaseUpgrade {}: no such upgrade on a set-up screen", i);
        return;
    }
    // The offer comes before the price: an offered level goes through the ad even when the player
    // has enough coins.
    if (IsOfferedForAd(i)) {
        GetUpgradeAD(i);
        return;
    }
    const std::shared_ptr<Upgrade>& upgrade = upgrades[size_t(i)];
    // A maxed upgrade has a price of 0, which would pass the coin test below, so it has to stop
    // here.
    if (upgrade->currentLevel >= GetUpgradeMaxLevel(i)) return;
    const float price = GetUpgradePrice(i);
    const int coins = Coins();
    Log::Line("PurchaseUpgrade {}: coins {}", upgrade->name(), coins);
    if (price > float(coins)) return;
    // The same choice of wallet as in Coins(), so the balance tested is the one charged.
    User* wallet = currencyInterface ? currencyInterface.get() : User::instance;
    wallet->RemoveMoneys(int(price), MoneyType::MainCurrency, 0.5f);
    upgrade->currentLevel += 1;
    // The coins and the level go to disk in one commit, so a kill never keeps one without the
    // other.
    wallet->SaveData();
    onUpgradePurchase.Raise(upgrade, i, false);
    Haptics::LightImpact();
    UpdateUpgradesAvailability();
}

void UpgradesUI::GetUpgradeAD(int upgradeIndex) {
    // The ad callback receives only success or failure, so the index waits in this field until it
    // arrives.
    WatchADUpgradeIndex = upgradeIndex;
    // Disabled while the ad is pending, so a second tap on this card cannot request another and
    // overwrite the result's target.
    slots[size_t(upgradeIndex)]->button().interactable = false;
    ADManager::ShowRewardedAd([this](bool success) { GetUpgradeADCallback(success); },
                              kAdPlacement);
}

void UpgradesUI::GetUpgradeADCallback(bool success) {
    if (success && WatchADUpgradeIndex >= 0 && WatchADUpgradeIndex < int(upgrades.size())) {
        const std::shared_ptr<Upgrade>& upgrade = upgrades[size_t(WatchADUpgradeIndex)];
        // The maxLevel field itself, as the screen has always tested it, and no refresh.
        if (upgrade->currentLevel >= upgrade->maxLevel) return;
        upgrade->currentLevel += 1;
        Haptics::LightImpact();
        // The offer is used up by one level; the refresh below then shows the card with its coin
        // price or as maxed.
        std::erase(randomVideoUpgrades, WatchADUpgradeIndex);
        if (User* wallet = currencyInterface ? currencyInterface.get() : User::instance)
            wallet->SaveData();
        onUpgradePurchase.Raise(upgrade, WatchADUpgradeIndex, true);
    }
    // After a failed ad the offer still stands, and this refresh enables the button again for
    // another try.
    UpdateUpgradesAvailability();
}

void UpgradesUI::AddRandomVideoUpgrade() {
    std::vector<int> candidates;
    // Candidates are upgrades that coins cannot buy at the moment and that have no offer yet, so
    // the list never gets the same index twice here.
    for (int i = 0; i < int(upgrades.size()); ++i)
        if (!IsOfferedForAd(i) && !isUpgradeAvailable(i)) candidates.push_back(i);
    if (candidates.empty()) return;
    Utilities::Shuffle(candidates);
    // Taking the first of a shuffled list picks one at random. The card changes its look at the
    // next UpdateUpgradesAvailability.
    randomVideoUpgrades.push_back(candidates.front());
}

// ---- queries -------------------------------------------------------------------------------

bool UpgradesUI::isUpgradeAvailable(int upgradeIndex) const {
    if (upgradeIndex < 0 || upgradeIndex >= int(upgrades.size())) return false;
    // An offered level does not count as available, whatever the balance, because its button leads
    // to an ad.
    if (IsOfferedForAd(upgradeIndex)) return false;
    if (upgrades[size_t(upgradeIndex)]->currentLevel >= GetUpgradeMaxLevel(upgradeIndex))
        return false;
    return GetUpgradePrice(upgradeIndex) <= float(Coins());
}

int UpgradesUI::GetAvailableUpgradesCount() const {
    int count = 0;
    for (int i = 0; i < int(upgrades.size()); ++i)
        count += isUpgradeAvailable(i) ? 1 : 0;
    return count;
}

std::shared_ptr<Upgrade> UpgradesUI::GetUpgrade(std::string_view upgradeName) const {
    // Null entries are skipped here because this lookup does not require that Initialize has
    // accepted the list.
    for (const auto& upgrade : upgrades)
        if (upgrade && upgrade->name() == upgradeName) return upgrade;
    return nullptr;
}

float UpgradesUI::GetUpgradePrice(int i) const {
    return upgrades[size_t(i)]->GetPrice();
}

int UpgradesUI::GetUpgradeMaxLevel(int i) const {
    return upgrades[size_t(i)]->GetMaxLevel();
}

int UpgradesUI::Coins() const {
    const User* wallet = currencyInterface ? currencyInterface.get() : User::instance;
    // Having no wallet reads as a balance of 0.
    return wallet ? wallet->GetMoneys(false, MoneyType::MainCurrency) : 0;
}

bool UpgradesUI::IsOfferedForAd(int i) const {
    return std::find(randomVideoUpgrades.begin(), randomVideoUpgrades.end(), i) !=
           randomVideoUpgrades.end();
}

}  // namespace br
