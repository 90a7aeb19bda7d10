// The upgrades screen on the real game scene: prices and levels by both formulas, buying
// through the pointer, the ad offers' staggered buttons, the stored levels, the refusal of a
// screen without exactly three upgrades, and the one upgrade play reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "autoplay/Finger.h"
#include "combat/Fighter.h"
#include "combat/WeaponHandler.h"
#include "core/User.h"
#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "progression/UIUpgradeSlot.h"
#include "progression/Upgrade.h"
#include "progression/UpgradesUI.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {
namespace {

std::shared_ptr<Upgrade> AutoPriced(float price, int top) {
    auto u = std::make_shared<Upgrade>();
    u->autoPrice = true;
    u->gradePrice = price;
    u->maxLevel = top;
    u->valuePerGrade = 0.5f;
    return u;
}

class Upgrades : public ::testing::Test {
protected:
    UpgradesUI& StartGame(int stage = 8, int coins = 0) {
        Prefs::SetInt("Stage", stage);
        Prefs::SetInt("moneys", coins);
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(UIManager::instance && UIManager::instance->upgrades);
        return *UIManager::instance->upgrades;
    }

    // A press and release on the middle of `element`, as a finger would.
    void Tap(const GameObject& element) {
        const auto at = Finger::ScreenCentre(element);
        ASSERT_TRUE(at) << element.name << " is on screen";
        ASSERT_TRUE(Finger::Reaches(element, *at)) << element.name << " is under the finger";
        InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Down, *at});
        world.Step();
        InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Up, *at});
        world.Step();
    }

    static int Coins() { return User::instance->GetMoneys(false, MoneyType::MainCurrency); }

    TestWorld world{{.systems = true}};
};

TEST_F(Upgrades, AnAutoPricedUpgradeClimbsToMaxThroughThePointer) {
    UpgradesUI& screen = StartGame(8, 1000);
    screen.upgrades[0] = AutoPriced(100, 3);
    GameObject* enter = screen.upgradesEnterButton.get();
    ASSERT_TRUE(enter && enter->activeInHierarchy()) << "shown from the seventh level";
    Tap(*enter);
    world.StepSeconds(0.4);
    ASSERT_TRUE(screen.gameObject()->activeInHierarchy());

    UIUpgradeSlot& slot = *screen.slots[0];
    struct Step {
        const char* price;
        const char* level;
        int coinsAfter;
    };
    const Step steps[] = {{"100", "LEVEL 1", 900},
                          {"200", "LEVEL 2", 700},
                          {"300", "LEVEL 3", 400},
                          {"MAX", "LEVEL 4", 400}};
    for (const Step& s : steps) {
        EXPECT_EQ(slot.upgradeValue->text, s.price);
        EXPECT_EQ(slot.levelText->text, s.level);
        EXPECT_TRUE(slot.notifications->gameObject()->activeSelf()) << s.price;
        Tap(*slot.perfectButton->gameObject());
        EXPECT_EQ(Coins(), s.coinsAfter) << "after the button showing " << s.price;
    }
    EXPECT_EQ(screen.upgrades[0]->currentLevel, 3);
    EXPECT_FALSE(slot.button().interactable) << "a maxed upgrade's button is off";
    EXPECT_NEAR(screen.upgrades[0]->GetUpgradeValue(), 1 + 0.5f * 3, 1e-5);

    Tap(*screen.closeButton->gameObject());
    world.StepSeconds(0.4);
    EXPECT_FALSE(screen.gameObject()->activeInHierarchy());
}

TEST_F(Upgrades, APriceEqualToTheCoinsIsAffordable) {
    UpgradesUI& screen = StartGame(8, 150);
    auto graded = std::make_shared<Upgrade>();
    graded->autoPrice = false;
    graded->baseValue = 1;
    graded->grades = {{0.25f, 150}, {0.5f, 400}};
    screen.upgrades[1] = graded;
    screen.upgrades[2] = AutoPriced(151, 2);
    screen.Show();
    UIUpgradeSlot& slot = *screen.slots[1];
    EXPECT_EQ(slot.upgradeValue->text, "150");
    EXPECT_TRUE(slot.button().interactable);
    EXPECT_TRUE(slot.notifications->gameObject()->activeSelf());
    EXPECT_FALSE(screen.slots[2]->button().interactable) << "151 is one coin too many";
    EXPECT_FALSE(screen.slots[2]->notifications->gameObject()->activeSelf());
    EXPECT_EQ(screen.GetAvailableUpgradesCount(), 1 + (screen.isUpgradeAvailable(0) ? 1 : 0));

    screen.PurchaseUpgrade(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(graded->currentLevel, 1);
    EXPECT_NEAR(graded->GetUpgradeValue(), 1 + 0.5f * 1, 1e-5) << "grade 1's value times 1";
    graded->currentLevel = 2;
    EXPECT_NEAR(graded->GetUpgradeValue(), 1 + 0.5f * 2, 1e-5) << "the top uses the last grade";
    screen.PurchaseUpgrade(2);
    EXPECT_EQ(screen.upgrades[2]->currentLevel, 0) << "not paid, not bought";
}

TEST_F(Upgrades, AdOffersStartTheirButtonsOneSecondApart) {
    UpgradesUI& screen = StartGame(8, 0);
    screen.randomVideoUpgrades = {0, 2};
    screen.Show();
    for (int i : {0, 2})
        EXPECT_TRUE(screen.slots[size_t(i)]->isAdLookActive()) << i;
    EXPECT_FALSE(screen.slots[1]->isAdLookActive());
    auto playing = [&](int i) { return screen.slots[size_t(i)]->perfectButton->isPlaying; };
    world.StepSeconds(0.9);
    EXPECT_FALSE(playing(0) || playing(2));
    world.StepSeconds(0.2);
    EXPECT_TRUE(playing(0));
    EXPECT_FALSE(playing(2));
    world.StepSeconds(1.0);
    EXPECT_TRUE(playing(2));

    // Without an ad service the reward is granted; the level comes and the offer goes.
    screen.PurchaseUpgrade(2);
    EXPECT_EQ(screen.upgrades[2]->currentLevel, 1);
    EXPECT_TRUE(screen.randomVideoUpgrades == std::vector<int>{0});
    EXPECT_FALSE(screen.slots[2]->isAdLookActive());
    screen.GetUpgradeADCallback(false);  // a failed ad gives nothing and the buttons back
    EXPECT_EQ(screen.upgrades[0]->currentLevel, 0);
    EXPECT_TRUE(screen.slots[0]->button().interactable);
}

TEST_F(Upgrades, LevelsSurviveARestart) {
    UpgradesUI& screen = StartGame(8, 5000);
    for (const auto& u : screen.upgrades)
        EXPECT_EQ(u->currentLevel, 0) << u->name() << ": a new player starts at level 0";
    ASSERT_TRUE(screen.GetUpgrade("Attack_speed"));
    screen.PurchaseUpgrade(0);
    screen.PurchaseUpgrade(0);
    screen.PurchaseUpgrade(2);
    const int coins = Coins();
    EXPECT_EQ(Prefs::GetInt("Attack_speed grade"), 2) << "bought levels are committed at once";

    UpgradesUI& again = StartGame(8, Prefs::GetInt("moneys"));
    EXPECT_EQ(again.upgrades[0]->currentLevel, 2);
    EXPECT_EQ(again.upgrades[1]->currentLevel, 0);
    EXPECT_EQ(again.upgrades[2]->currentLevel, 1);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(Upgrades, AStoredLevelOutsideTheUpgradesRangeIsClamped) {
    Prefs::SetInt("Attack_speed grade", 99);
    Prefs::SetInt("Damage grade", -3);
    UpgradesUI& screen = StartGame();
    EXPECT_EQ(screen.upgrades[0]->currentLevel, screen.GetUpgradeMaxLevel(0));
    EXPECT_EQ(screen.upgrades[1]->currentLevel, 0);
}

TEST_F(Upgrades, AScreenWithoutExactlyThreeUpgradesStaysDisabled) {
    for (int count : {2, 4}) {
        UpgradesUI& screen = StartGame(8, 5000);
        screen.upgrades.resize(size_t(count), screen.upgrades[0]);
        Log::SetEchoToStderr(false);
        std::vector<std::string> lines;
        const int token = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
        screen.Initialize();
        Log::RemoveListener(token);
        Log::SetEchoToStderr(true);
        EXPECT_FALSE(screen.isReady()) << count;
        ASSERT_FALSE(lines.empty()) << count;
        EXPECT_NE(lines.front().find("upgrades screen stays disabled"), std::string::npos)
            << lines.front();
        EXPECT_FALSE(screen.upgradesEnterButton->activeSelf()) << count;
        screen.PurchaseUpgrade(0);
        EXPECT_EQ(screen.upgrades[0]->currentLevel, 0) << count << ": nothing is bought";
        EXPECT_EQ(Coins(), 5000) << count;
    }
}

TEST_F(Upgrades, TheEnterButtonHidesOnTheFirstSixLevels) {
    for (int stage : {0, 5, 6}) {
        UpgradesUI& screen = StartGame(stage);
        EXPECT_EQ(screen.upgradesEnterButton->activeSelf(), stage > 5) << "stage " << stage;
    }
}

TEST_F(Upgrades, AttackSpeedAtTwoHalvesTheThrowDelay) {
    UpgradesUI& screen = StartGame();
    std::shared_ptr<Upgrade> speed = screen.GetUpgrade("Attack_speed");
    ASSERT_TRUE(speed);
    const int level = speed->currentLevel;
    speed->currentLevel = int((2 - speed->baseValue) / speed->valuePerGrade + 0.5f);
    ASSERT_NEAR(speed->GetUpgradeValue(), 2, 1e-4);

    WeaponHandler& weapons = *User::instance->fighter->GetComponent<WeaponHandler>();
    weapons.canThrow = true;
    weapons.delayThrow = 1;
    auto throwAt = [&](double seconds) {
        world.StepSeconds(seconds);
        const float before = weapons.shotDelay;
        weapons.StartShoot(glm::vec3(0, 1, 10));
        world.Step();
        return weapons.shotDelay != before;
    };
    ASSERT_TRUE(throwAt(1.1));
    EXPECT_FALSE(throwAt(0.4)) << "0.4 s after a throw is too soon for half of 1 s";
    EXPECT_TRUE(throwAt(0.15)) << "0.55 s after it is not";
    speed->currentLevel = 0;
    ASSERT_TRUE(throwAt(1.1));
    EXPECT_FALSE(throwAt(0.6)) << "at value 1 the whole second holds";
    speed->currentLevel = level;
}

}  // namespace
}  // namespace br
