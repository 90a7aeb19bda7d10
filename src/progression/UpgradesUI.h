#pragma once
// The upgrades screen: three upgrades bought in levels with coins, or one level for a rewarded
// ad when the level is offered that way (randomVideoUpgrades). The game manager initialises it
// at start-up; the screen manager hides its enter button while the player is on the first six
// levels; the weapon handler looks "Attack_speed" up by name.
//
// Levels are stored under the upgrade's name + " grade" and written at every save of the game
// manager, the same commit as the coins they cost. The screen works only with exactly three
// upgrades, slots and pending animation starts; Initialize refuses any other count with a line
// in the log and leaves the screen disabled, so no level is ever bought and then not stored.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/UIScreen.h"

namespace br {

class Button;
class GameObject;
class Upgrade;
class UIUpgradeSlot;
class User;

class UpgradesUI final : public UIScreen {
    BR_TYPE(UpgradesUI)
public:
    static constexpr int kUpgradesCount = 3;
    static constexpr const char* kGradeKeySuffix = " grade";
    static constexpr const char* kAdPlacement = "Upgrades";
    static constexpr float kBadgeScale = 1.2f;
    static constexpr float kBadgeSeconds = 1;

    static inline UpgradesUI* instance = nullptr;

    // Authored.
    std::vector<std::shared_ptr<Upgrade>> upgrades;
    Ref<User> currencyInterface;  // the wallet
    Ref<GameObject> upgradesEnterButton;
    std::vector<Ref<UIUpgradeSlot>> slots;  // slot i shows upgrade i
    Ref<Button> closeButton;

    std::vector<int> randomVideoUpgrades;                          // offered for an ad
    Event<std::shared_ptr<Upgrade>, int, bool> onUpgradePurchase;  // upgrade, index, via an ad
    float runButtonDelay = 0;
    std::array<Tween, kUpgradesCount> runButtonDelayTween;
    int WatchADUpgradeIndex = -1;

    // Whether Initialize accepted the screen.
    bool isReady() const { return ready_; }

    void Initialize();
    void Show() override;
    void UpdateUpgradesAvailability();
    void UpdateUpgradeAvailability(int i);
    virtual void PurchaseUpgrade(int i);
    void GetUpgradeAD(int upgradeIndex);
    virtual void GetUpgradeADCallback(bool success);
    void AddRandomVideoUpgrade();
    bool isUpgradeAvailable(int upgradeIndex) const;
    int GetAvailableUpgradesCount() const;
    // Empty when no upgrade has that asset name.
    std::shared_ptr<Upgrade> GetUpgrade(std::string_view upgradeName) const;
    float GetUpgradePrice(int i) const;
    int GetUpgradeMaxLevel(int i) const;

    void OnDestroy() override;

private:
    int Coins() const;
    bool IsOfferedForAd(int i) const;
    void LoadLevels();
    void SaveLevels() const;
    std::optional<std::string> CountsProblem() const;

    bool ready_ = false;
    SubscriptionToken saveToken_ = 0;
    std::vector<Tween> badgePulses_;
};

}  // namespace br
