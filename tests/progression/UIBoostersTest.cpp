// The boosters offer in the real game scene, pressed through the pointer: when it opens, what it
// offers, how the lent gun lives through two level ends and a reload between them, and what a
// failed ad leaves. The pools of its offer on a small fixture of the boosters list.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "autoplay/Finger.h"
#include "combat/Fighter.h"
#include "combat/WeaponHandler.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "progression/Booster.h"
#include "progression/BoostersManager.h"
#include "progression/UIBoosters.h"
#include "progression/UISelectableItem.h"
#include "support/TestWorld.h"
#include "ui/UICounterManager.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// Plays the offer in the loaded Game scene. Start and Load open a stage, Win and Lose end a level,
// and Restart reloads the scene. The screen pointer is fetched again after each load, because it
// belongs to that scene's objects, while preferences carry the stage, the answered offer and the
// random winner from one scene to the next.
class Boosters : public ::testing::Test {
protected:
    // The cover clears at 0.7 s; the offer's window and cards have popped in by 2.2 s.
    static constexpr double kOpened = 2.5;

    // A start of the game on `stage`, stepped past the fade-in and the offer's pop-in.
    void Start(int stage) {
        // Must be stored before the scene loads, because the game takes its stage from here as it
        // starts.
        Prefs::SetInt("Stage", stage);
        Load();
    }
    void Load() {
        world.LoadScene("Game");
        world.StepSeconds(kOpened);
        // ASSERT macros return from the function they stand in, so the helpers that use them
        // return void.
        ASSERT_TRUE(User::instance && UIManager::instance && BoostersManager::instance);
        screen = UIManager::instance->boostersModule.get();
        ASSERT_TRUE(screen);
    }
    // The restart after a level end: the scene reloads with what was saved.
    void Restart() {
        User* before = User::instance;
        User::instance->Restart();
        // The reload has happened once the instance is a different object. The old pointer is only
        // compared, not followed.
        ASSERT_TRUE(world.StepUntil([&] { return User::instance && User::instance != before; }, 5));
        world.StepSeconds(kOpened);
        screen = UIManager::instance->boostersModule.get();
    }
    // RunGame comes first so that Finish ends a level that is running. A win moves the game on by
    // one stage, which the tests rely on after Restart.
    void Win() {
        User::instance->RunGame();
        world.Step();
        User::instance->Finish(true);
        world.Step();
    }
    // Ends the level by failing, which counts towards the end of a loan just as a win does.
    void Lose() {
        User::instance->RunGame();
        world.Step();
        User::instance->Fail(true);
        world.Step();
    }

    // A window that is still animating out counts as closed, even while its object is active.
    bool OfferOpen() const { return screen->gameObject()->activeSelf() && !screen->isHiding(); }
    std::vector<std::string> Offered() const {
        std::vector<std::string> names;
        for (const auto& item : screen->UIBoosterItems)
            if (item) names.push_back(item->gameObject()->name);
        return names;
    }
    GameObject* Named(const std::string& name) const {
        GameObject* found = nullptr;
        screen->gameObject()->VisitHierarchy([&](GameObject* o) {
            // Keeps the first match and returns false from then on, as there is nothing more to
            // look for.
            if (!found && o->name == name) found = o;
            return !found;
        });
        return found;
    }
    // Waits until a person could press it, then taps it.
    void Press(const std::string& name) {
        GameObject* button = Named(name);
        ASSERT_TRUE(button) << name;
        // Being active is not enough: the button's canvas group must be nearly opaque and
        // interactable, and a finger at its centre must reach it.
        auto usable = [&] {
            const CanvasGroup::State g = CanvasGroup::Resolve(*button);
            const auto centre = Finger::ScreenCentre(*button);
            return button->activeInHierarchy() && g.alpha > 0.9f && g.interactable && centre &&
                   Finger::Reaches(*button, *centre);
        };
        ASSERT_TRUE(world.StepUntil(usable, 6)) << name << " never became pressable";
        ASSERT_TRUE(finger.Tap(*button));
        world.Step(2);
    }
    // The booster's name on the n-th card (0..2).
    std::string Card(int n) const { return screen->UIBoosterItems[size_t(n)]->gameObject()->name; }

    const Booster* Active() const { return BoostersManager::instance->activeBooster.get(); }
    std::string HeldWeapon() const {
        const WeaponHandler& w = *User::instance->fighter->weaponHandler;
        return w.currentWeapon ? w.currentWeapon->name : "";
    }
    // Dereferences what FindTimer returns, so the name must have a counter, whether running or
    // ended.
    UICounterManager::CounterData& Counter(const std::string& name) const {
        return *UIManager::instance->counterManager->FindTimer(name);
    }

    TestWorld world{{.systems = true}};
    UIBoosters* screen = nullptr;
    Finger finger;
};

// Stage 0 opens nothing, and stages 1 to 8 each offer three distinct boosters, the first two fixed
// on the scripted stage. Declining writes the stage to kShownKey and lends no gun, and that value
// keeps the offer shut when the same stage loads again.
TEST_F(Boosters, TheOfferComesOncePerStageButNeverOnTheFirst) {
    for (int stage = 0; stage <= 8; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Start(stage);
        ASSERT_EQ(OfferOpen(), stage != 0);
        if (stage == 0) continue;
        const auto offered = Offered();
        EXPECT_EQ(offered.size(), 3u);
        EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), 3u);
        if (stage == UIBoosters::kScriptedStage) {
            EXPECT_EQ(Card(0), "Soul taker");
            EXPECT_EQ(Card(1), "Frost'em all");
            EXPECT_NE(Card(2), "Soul taker");
            EXPECT_NE(Card(2), "Frost'em all");
        }
        screen->Show();
        EXPECT_EQ(Offered().size(), 3u) << "a second Show leaves the open offer as it is";
        Press("Continue");
        world.StepSeconds(0.5);
        EXPECT_FALSE(OfferOpen());
        EXPECT_EQ(Prefs::GetInt(UIBoosters::kShownKey, 0), stage);
        EXPECT_FALSE(Active());
        // This reload follows no level end, so the stage stays the same. Stage 1 stands for the
        // ordinary offers and stage 6 for the scripted one.
        if (stage == 1 || stage == 6) {
            Restart();
            EXPECT_FALSE(OfferOpen()) << "the stage's offer was answered";
        }
    }
}

// The grant comes some time after the tap, so the test waits up to 10 s for an active booster. The
// pick leaves two records: the winner's name under kRandomWinnerKey and the stage under kShownKey.
TEST_F(Boosters, TheScriptedRandomPickGivesSoulTaker) {
    Start(UIBoosters::kScriptedStage);
    ASSERT_TRUE(OfferOpen());
    Press("Get Button");
    ASSERT_TRUE(world.StepUntil([&] { return Active() != nullptr; }, 10));
    EXPECT_EQ(Active()->boosterName, "Soul taker");
    EXPECT_EQ(HeldWeapon(), "Soul taker");
    EXPECT_EQ(Prefs::GetString(UIBoosters::kRandomWinnerKey, ""), "Soul taker");
    EXPECT_EQ(Prefs::GetInt(UIBoosters::kShownKey, 0), UIBoosters::kScriptedStage);
    world.StepSeconds(0.5);
    EXPECT_FALSE(OfferOpen());
}

// A loan lasts two level ends, counted by timeEstimated: 0 when granted, 1 after the win, and over
// with the loss. The scene reloads in between, so the gun and its count must be restored from what
// was saved.
TEST_F(Boosters, TheLentGunLastsAWinAndALossAcrossTheReload) {
    Start(3);
    ASSERT_TRUE(OfferOpen());
    const std::string name = Card(1);
    // Kept to check at the end that the player's earlier weapon is back in hand.
    const std::string before = HeldWeapon();
    Press("Booster Video 2");
    EXPECT_FALSE(Active()) << "the confetti plays first";
    // The extra 0.1 s puts the check just after the grant.
    world.StepSeconds(UIBoosters::kGrantDelay + 0.1);
    ASSERT_TRUE(Active());
    EXPECT_EQ(Active()->boosterName, name);
    EXPECT_EQ(HeldWeapon(), name);
    EXPECT_TRUE(Counter(name).timerActivated);
    EXPECT_EQ(Counter(name).timeEstimated, 0);

    Win();
    EXPECT_EQ(Counter(name).timeEstimated, 1);
    ASSERT_TRUE(Active()) << "one level end of two";
    Restart();
    ASSERT_TRUE(Active()) << "the loan comes back with its counter";
    EXPECT_EQ(Active()->boosterName, name);
    EXPECT_EQ(HeldWeapon(), name);
    EXPECT_TRUE(Counter(name).timerActivated);
    EXPECT_EQ(Counter(name).timeEstimated, 1);
    ASSERT_TRUE(OfferOpen()) << "stage 4 has its own offer";
    Press("Continue");
    EXPECT_EQ(Active()->boosterName, name) << "declining keeps the loan";

    Lose();
    EXPECT_FALSE(Active()) << "the second level end ends the loan";
    EXPECT_FALSE(Counter(name).timerActivated);
    Restart();
    EXPECT_FALSE(Active());
    EXPECT_EQ(HeldWeapon(), before);
    EXPECT_EQ(Prefs::GetString(BoostersManager::kSaveKey, "x"), "");
}

// One loan runs at a time. The old counter stops at the tap, before the new gun arrives, and the
// new one starts from 0 instead of taking over the first's count.
TEST_F(Boosters, ASecondBoosterEndsTheFirstsCounter) {
    Start(3);
    const std::string first = Card(0);
    Press("Booster Video 1");
    world.StepSeconds(UIBoosters::kGrantDelay + 0.5);
    ASSERT_TRUE(Active());
    Win();
    Restart();  // stage 4: the first gun on its second level
    ASSERT_TRUE(OfferOpen());
    ASSERT_TRUE(Active());
    // The first booster may be offered again, so the test takes whichever of the first two cards
    // is not it. Card n goes with the button numbered n + 1, so this line and the next must make
    // the same choice.
    std::string second = Card(0) == first ? Card(1) : Card(0);
    Press(Card(0) == first ? "Booster Video 2" : "Booster Video 1");
    EXPECT_FALSE(Counter(first).timerActivated) << "ended as soon as the second is chosen";
    world.StepSeconds(UIBoosters::kGrantDelay + 0.1);
    ASSERT_TRUE(Active());
    EXPECT_EQ(Active()->boosterName, second);
    EXPECT_TRUE(Counter(second).timerActivated);
    EXPECT_EQ(Counter(second).timeEstimated, 0);
    EXPECT_EQ(UIManager::instance->counterManager->timers.size(), 1u);
}

// The winner's name stays stored, so the booster is missing at stage 3 and again at stage 4,
// although the offer in between was declined.
TEST_F(Boosters, ARandomWinnerIsLeftOutOfTheNextOffer) {
    Start(2);
    Press("Get Button");
    ASSERT_TRUE(world.StepUntil([&] { return Active() != nullptr; }, 10));
    const std::string won = Active()->boosterName;
    EXPECT_EQ(Prefs::GetString(UIBoosters::kRandomWinnerKey, ""), won);
    for (int next : {3, 4}) {
        Win();
        Restart();
        ASSERT_TRUE(OfferOpen()) << "stage " << next;
        const auto offered = Offered();
        EXPECT_EQ(std::count(offered.begin(), offered.end(), won), 0) << "stage " << next;
        Press("Continue");
    }
}

// An unwatched ad must change nothing: the same cards, no loan, no grant in progress and neither
// preference written. Both a card's button and the random button are tried.
TEST_F(Boosters, AFailedAdLeavesTheOfferAsItWas) {
    Start(4);
    ASSERT_TRUE(OfferOpen());
    const auto offered = Offered();
    // An ad manager with no rewarded ad to show answers at once that none was watched.
    GameObject::Create("Ads")->AddComponent<ADManager>();
    Press("Booster Video 3");
    Press("Get Button");
    // Leaves time for a late grant to show itself.
    world.StepSeconds(5);
    EXPECT_TRUE(OfferOpen());
    EXPECT_EQ(Offered(), offered);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(screen->isGranting());
    EXPECT_EQ(Prefs::GetInt(UIBoosters::kShownKey, 0), 0);
    EXPECT_EQ(Prefs::GetString(UIBoosters::kRandomWinnerKey, ""), "");
    Press("Booster Video 1");  // still there to press
}

// The offer's draw from pools the content could have: always at most three distinct boosters,
// never one left out, the scripted pair on stage 6 when they are there.
TEST_F(Boosters, TheOfferDrawsFromWhatThePoolHolds) {
    // Here pool is what the manager holds, lastWinner the stored random winner, and count the
    // number of cards expected.
    struct Case {
        const char* what;
        std::vector<std::string> pool;
        std::string lastWinner;
        int stage;
        std::vector<std::string> first;  // the leading cards, in order
        size_t count;
    };
    const std::vector<std::string> five = {"Soul taker", "Frost'em all", "Thunderbolt", "Magma maw",
                                           "Bubble buster"};
    // Four boosters with one won leave 4 - 1 = 3 cards. On stage 6 the pair is offered even when
    // one of the two won last time. A lone booster that was the last winner leaves nothing, so
    // that offer is empty.
    const Case cases[] = {
        {"three", {"Thunderbolt", "Magma maw", "Bubble buster"}, "", 3, {}, 3},
        {"four, one won",
         {"Thunderbolt", "Magma maw", "Bubble buster", "Soul taker"},
         "Magma maw",
         3,
         {},
         3},
        {"five on stage 5", five, "", 5, {}, 3},
        {"five on stage 6", five, "", 6, {"Soul taker", "Frost'em all"}, 3},
        {"stage 6, the winner was scripted",
         five,
         "Soul taker",
         6,
         {"Soul taker", "Frost'em all"},
         3},
        {"stage 6, only the pair",
         {"Soul taker", "Frost'em all"},
         "",
         6,
         {"Soul taker", "Frost'em all"},
         2},
        {"two", {"Thunderbolt", "Magma maw"}, "", 2, {}, 2},
        {"stage 6 without the pair", {"Thunderbolt"}, "Thunderbolt", 6, {}, 0},
    };
    Start(1);
    BoostersManager& manager = *BoostersManager::instance;
    // A copy taken before the loop clears the manager's list; each case's pool is rebuilt from it.
    const auto all = manager.boosters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.boosters.clear();
        // Goes name by name, so the pool follows the case's order, whatever order the content has.
        for (const std::string& name : c.pool)
            for (const auto& b : all)
                if (b->boosterName == name) manager.boosters.push_back(b);
        // Pool, winner and stage feed the draw, so all three are set before LoadBoosters is
        // called, and no scene reload is needed.
        Prefs::SetString(UIBoosters::kRandomWinnerKey, c.lastWinner);
        User::instance->currentStage = c.stage;
        screen->LoadBoosters();
        const auto offered = Offered();
        EXPECT_EQ(offered.size(), c.count);
        EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), offered.size());
        // The second bound keeps the index inside an offer that came out too short, which the
        // count check has already reported.
        for (size_t i = 0; i < c.first.size() && i < offered.size(); ++i)
            EXPECT_EQ(offered[i], c.first[i]);
        // Stage 6 is left out because its scripted cards may include the last winner.
        if (c.stage != 6 && !c.lastWinner.empty()) {
            EXPECT_EQ(std::count(offered.begin(), offered.end(), c.lastWinner), 0);
        }
        for (const std::string& name : offered)
            EXPECT_NE(std::find(c.pool.begin(), c.pool.end(), name), c.pool.end()) << name;
        // Buttons pair with cards by index: two cards leave buttons 0 and 1 shown and the rest
        // hidden, and an empty offer hides them all.
        for (size_t i = 0; i < screen->itemVideoButtons.size(); ++i)
            EXPECT_EQ(screen->itemVideoButtons[i]->gameObject()->activeSelf(), i < offered.size());
    }
}

}  // namespace
}  // namespace br
