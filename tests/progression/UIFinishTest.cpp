// The finish and fail screen on the real game scene: the coin reward and its payment, the
// headers, the bonus offer and its rewarded ad, the ads asked for, and every way out ending in
// a restart of the scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "ads/AdsWorld.h"
#include "core/NotYetBuilt.h"
#include "core/User.h"
#include "level/Level.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "progression/UIChestRoom.h"
#include "progression/UIExposedGift.h"
#include "progression/UIFinish.h"
#include "progression/UILeaguesProgress.h"
#include "progression/UIShop.h"
#include "progression/UISkinProgress.h"
#include "support/TestWorld.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {

namespace {

// Collects the log's lines while it lives.
struct LogLines {
    std::vector<std::string> lines;
    // The members' order matters: lines is built before the listener that appends to it is added.
    // The destructor then removes the listener while lines still exists, as members are destroyed
    // only after its body has run.
    int token = Log::AddListener([this](std::string_view l) { lines.emplace_back(l); });
    ~LogLines() { Log::RemoveListener(token); }
    // Counts lines, not occurrences: a line that holds the text twice adds one. The match is an
    // exact, case-sensitive substring.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

// The game scene with its finish screen, and the level set up as a case asks.
class FinishScene {
public:
    explicit FinishScene(TestWorld& world) : world_(world) {
        // Each case is a fresh run, which hears once from every piece still to come.
        NotYetBuilt::logged.clear();
        world_.LoadScene("Game");
        world_.Step(2);
    }

    // Looked up on each call, so after a restart it gives the new scene's screen. A reference kept
    // from before belongs to the old scene.
    UIFinish& screen() {
        EXPECT_TRUE(UIManager::instance && UIManager::instance->finishModule);
        return *UIManager::instance->finishModule;
    }
    User& user() { return *User::instance; }

    void SetLevel(int kills, int bonusEnemies, bool bonusLevel) {
        Level::instance->countKillEnemy = kills;
        Level::instance->countAddBonusEnemy = bonusEnemies;
        UIManager::instance->leaguesProgress->level =
            bonusLevel ? UILeaguesProgress::kBonusLevel : 2;
    }

    // Gives -1 when the button has no label, so a missing text can't pass for a fully transparent
    // one, whose alpha is 0.
    static float TextAlpha(const Button& button) {
        const Text* t = button.gameObject()->GetComponentInChildren<Text>(true);
        return t ? t->color().a : -1;
    }

    // Steps until the scene has been loaded again (a new game manager), at most `seconds`. A
    // bonus win goes through the chest room, which is declined as soon as it opens (its own
    // fade-out adds to the time allowed).
    bool StepUntilRestarted(double seconds) {
        const User* before = User::instance;
        double end = Time::unscaledTime + seconds;
        while (User::instance == before && Time::unscaledTime < end) {
            world_.Step();
            UIChestRoom* room =
                UIManager::instance ? UIManager::instance->chestRoom.get() : nullptr;
            if (room && room->gameObject()->activeSelf() && !room->closing()) {
                room->CloseChestRoom();
                end += UIChestRoom::kCloseSeconds;
            }
        }
        return User::instance != before;
    }

private:
    TestWorld& world_;
};

struct RewardCase {
    int kills, bonusEnemies;
    bool bonusLevel;
    // Expected coins: 10 for a kill and 20 for a bonus enemy, so 3 kills and 2 bonus enemies give
    // 30 + 40 = 70. A bonus level gives a flat 250, whether 12 enemies fell or none.
    int coins;
};

TEST(UIFinish, TheRewardIsPaidAndCountedAtPointEightSeconds) {
    const std::vector<RewardCase> cases = {
        {5, 0, false, 50}, {3, 2, false, 70},  {0, 0, false, 0},
        {0, 4, false, 80}, {12, 3, true, 250}, {0, 0, true, 250},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kills << " kills, " << c.bonusEnemies
                                        << " bonus enemies, bonus level " << c.bonusLevel);
        // Each case gets its own world and scene, so no payment or running animation carries over
        // to the next.
        TestWorld world{{.systems = true}};
        FinishScene scene(world);
        scene.SetLevel(c.kills, c.bonusEnemies, c.bonusLevel);
        UIFinish& finish = scene.screen();
        EXPECT_EQ(finish.getMoneysReward(), c.coins);

        // The balance needn't start at zero, so the payment is checked as a difference.
        const int before = scene.user().moneys;
        finish.FinishMenu();
        EXPECT_TRUE(finish.gameObject()->activeSelf());
        // Stops just short of the payment, to show that opening the menu doesn't pay by itself.
        world.StepSeconds(0.7);
        EXPECT_EQ(scene.user().moneys, before) << "nothing is paid before 0.8 s";
        // Now at 1.6 s: the payment at 0.8 s has been made and the label has finished counting up,
        // so its text can be compared with the full sum.
        world.StepSeconds(0.9);
        EXPECT_EQ(scene.user().moneys, before + c.coins);
        EXPECT_EQ(finish.moneysText->text, "+" + std::to_string(c.coins));
        // The kills group is hidden on a bonus level, so its text matters only on a normal one.
        if (!c.bonusLevel) {
            EXPECT_EQ(finish.killsText->text, "x" + std::to_string(c.kills));
        }
    }
}

TEST(UIFinish, HeadersNameTheLevelPlayed) {
    struct Case {
        bool bonus, win;
        // Counted from zero, while the header counts from one: stage 0 reads LEVEL 1 and stage 9
        // reads LEVEL 10. The bonus headers carry no number, so stage 4 leaves no trace in them.
        int stage;
        const char* header;
    };
    const std::vector<Case> cases = {
        {false, true, 0, "LEVEL 1 COMPLETED"},    {false, true, 2, "LEVEL 3 COMPLETED"},
        {false, false, 9, "LEVEL 10 FAILED"},     {true, true, 4, "BONUS LEVEL\nCOMPLETED!"},
        {true, false, 4, "BONUS LEVEL\nFAILED!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        TestWorld world{{.systems = true}};
        FinishScene scene(world);
        scene.SetLevel(1, 0, c.bonus);
        // Set before the menu opens: the header is compared below without a frame in between, so
        // it must be written during the opening call.
        scene.user().currentStage = c.stage;
        UIFinish& finish = scene.screen();
        if (c.win) {
            finish.FinishMenu();
            EXPECT_TRUE(finish.winScreen->activeSelf());
            EXPECT_FALSE(finish.failScreen->activeSelf());
        } else {
            finish.FailMenu(false);
            EXPECT_TRUE(finish.failScreen->activeSelf());
            EXPECT_FALSE(finish.winScreen->activeSelf());
            // A failed level must also leave the header opaque white, not only change its words.
            EXPECT_EQ(finish.levelComplete->color(), (Color{1, 1, 1, 1}));
        }
        EXPECT_EQ(finish.levelComplete->text, c.header);
    }
}

TEST(UIFinish, TheBonusPanelShowsTheOfferAndTheDeclineOnlyAfterFourSeconds) {
    TestWorld world{{.systems = true}};
    FinishScene scene(world);
    scene.SetLevel(3, 0, true);
    UIFinish& finish = scene.screen();
    finish.FinishMenu();
    // These checks run without a step, so the layout is chosen inside FinishMenu. The decline
    // button is already active here; it is held back by its label's alpha and by not being
    // interactable, not by being switched off.
    EXPECT_FALSE(finish.killsGroup->gameObject()->activeSelf());
    EXPECT_FALSE(finish.winButton->gameObject()->activeSelf());
    EXPECT_TRUE(finish.bonusButton->gameObject()->activeSelf());
    EXPECT_TRUE(finish.noThanks->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(finish.moneysGroup->rect().width, 221);

    world.StepSeconds(2.0);
    EXPECT_TRUE(finish.bonusButton->isPlaying) << "the offer calls for attention at 1.85 s";
    EXPECT_TRUE(finish.bonusButton->button->IsInteractable());
    // 2.0 + 1.9 = 3.9 s, just before the decline is released.
    world.StepSeconds(1.9);
    EXPECT_FALSE(finish.noThanks->IsInteractable()) << "no way to decline in the first 4 s";
    EXPECT_FLOAT_EQ(FinishScene::TextAlpha(*finish.noThanks), 0);
    // 4.6 s leaves 0.6 s after the release for the label to fade in. It ends at half alpha, not at
    // 1.
    world.StepSeconds(0.7);
    EXPECT_TRUE(finish.noThanks->IsInteractable());
    EXPECT_NEAR(FinishScene::TextAlpha(*finish.noThanks), 0.5f, 1e-3);
}

TEST(UIFinish, TheBonusAdPaysFiveTimesAndRestarts) {
    TestWorld world{{.systems = true}};
    FinishScene scene(world);
    scene.SetLevel(7, 1, true);
    UIFinish& finish = scene.screen();
    const int before = scene.user().moneys;
    finish.FinishMenu();
    world.StepSeconds(2.0);
    // The win's own 250 is already paid by now, so the ad adds only the other four parts: 250 +
    // 1000 = 1250, five times the reward in all.
    EXPECT_EQ(scene.user().moneys, before + 250);

    // Without an ad manager in the scene the reward is granted at once.
    finish.bonusButton->button->onClick.Raise();
    EXPECT_EQ(scene.user().moneys, before + 1250);
    // The offer closes in the same call that pays, so neither a second tap nor the decline can
    // follow while the panel fades.
    EXPECT_FALSE(finish.bonusButton->isPlaying);
    EXPECT_FALSE(finish.noThanks->interactable);
    // Gives the label time to count on to the new total and the button group time to fade out.
    world.StepSeconds(0.7);
    EXPECT_EQ(finish.moneysText->text, "+1250");
    EXPECT_NEAR(finish.bonusButtonGroup->alpha(), 0, 1e-3);
    // An assertion, because the next line reads the new game manager. The screen held in finish
    // belongs to the old scene from here on.
    ASSERT_TRUE(scene.StepUntilRestarted(3));
    EXPECT_EQ(User::instance->moneys, before + 1250) << "the payment outlives the restart";
}

TEST(UIFinish, EveryWayOutRestartsTheLevelOnce) {
    enum class Way { WinButton, NoThanks, LoseButton, GiftClosed };
    for (Way way : {Way::WinButton, Way::NoThanks, Way::LoseButton, Way::GiftClosed}) {
        SCOPED_TRACE(int(way));
        TestWorld world{{.systems = true}};
        FinishScene scene(world);
        LogLines log;
        scene.SetLevel(2, 0, way == Way::NoThanks);
        UIFinish& finish = scene.screen();
        if (way == Way::LoseButton)
            finish.FailMenu(true);
        else
            finish.FinishMenu();
        world.StepSeconds(way == Way::NoThanks ? 4.6 : 2.6);

        Haptics::ResetCounts();
        switch (way) {
            case Way::WinButton:
                finish.winButton->onClick.Raise();
                break;
            case Way::NoThanks:
                finish.noThanks->onClick.Raise();
                break;
            case Way::LoseButton:
                finish.loseButton->onClick.Raise();
                break;
            case Way::GiftClosed:
                finish.GetTreasure(nullptr);
                break;
        }
        EXPECT_TRUE(finish.leaving());
        EXPECT_FALSE(finish.canvas->interactable);
        const int impacts = Haptics::count(HapticImpact::Medium);

        // Whatever comes after the first way out is ignored.
        finish.WinNext(false);
        finish.WinNext(true);
        finish.FailNext();
        finish.GetTreasure(nullptr);
        EXPECT_EQ(Haptics::count(HapticImpact::Medium), impacts);
        if (way == Way::GiftClosed) {
            // The gift waits for the player; its close is the way out.
            EXPECT_TRUE(finish.skinScreen->gameObject()->activeSelf());
            finish.skinScreen->Close();
        }

        ASSERT_TRUE(scene.StepUntilRestarted(2));
    }
}

TEST(UIFinish, WithoutASkinToUnlockTheBarStaysHidden) {
    TestWorld world{{.systems = true}};
    FinishScene scene(world);
    LogLines log;
    scene.SetLevel(1, 0, false);
    // Every level skin owned: none is left for the bar to lead to.
    UIManager::instance->shop->UnlockAll();
    UIFinish& finish = scene.screen();
    finish.FinishMenu();
    world.StepSeconds(2.6);
    EXPECT_FALSE(finish.skinProgress->gameObject()->activeSelf());
    EXPECT_EQ(log.Count("UISkinProgress.ProgressNext"), 0);
    EXPECT_NEAR(finish.winButton->transform()->localScale().x, 1, 1e-3);
}

TEST(UIFinish, FailMenuPopsTheButtonOrFadesThePanelIn) {
    for (bool instant : {true, false}) {
        SCOPED_TRACE(instant);
        TestWorld world{{.systems = true}};
        FinishScene scene(world);
        UIFinish& finish = scene.screen();
        // Starting from full alpha makes the two modes tell apart: the instant one must leave it
        // at 1, while the other must drop it itself before fading in.
        finish.canvas->SetAlpha(1);
        finish.FailMenu(instant);
        // One frame is enough to see the start of the animation: either the button at scale 0 on a
        // solid panel, or a full-size button on a panel that is nearly transparent.
        world.Step();
        const float scale = finish.loseButton->transform()->localScale().x;
        if (instant) {
            EXPECT_FLOAT_EQ(scale, 0);
            EXPECT_FLOAT_EQ(finish.canvas->alpha(), 1);
        } else {
            EXPECT_FLOAT_EQ(scale, 1);
            EXPECT_LT(finish.canvas->alpha(), 0.2f);
        }
        // Both modes end in the same state.
        world.StepSeconds(0.7);
        EXPECT_NEAR(finish.loseButton->transform()->localScale().x, 1, 1e-3);
        EXPECT_NEAR(finish.canvas->alpha(), 1, 1e-3);
    }
}

// With the ad manager of the loading scene: the interstitial of a normal win is asked for when
// the panel opens, and a rewarded ad that is not there leaves the offer as it was.
TEST(UIFinishAds, ANormalWinAsksForTheInterstitialAtOnceAndABonusWinDoesNot) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus);
        AdsWorld ads("no-fill");
        // The scene is loaded into the ad helper's own world, so steps and ad events share one
        // clock.
        FinishScene scene(ads.world);
        ads.MakeManager();
        ads.world.Step(2);
        scene.SetLevel(2, 0, bonus);
        // Marks the place in the event list, so requests made while the manager started up aren't
        // taken for the finish screen's.
        const size_t from = ads.eventCount();
        // No step follows before the events are read, so a request made some frames later would
        // fail the test.
        scene.screen().FinishMenu();
        int finishScreenAsks = 0;
        for (const std::string& e : ads.AdEvents(from))
            if (e.find("interstitial finish_screen") != std::string::npos) ++finishScreenAsks;
        EXPECT_EQ(finishScreenAsks, bonus ? 0 : 1);
    }
}

TEST(UIFinishAds, ARewardedAdNotThereLeavesTheOfferOpen) {
    AdsWorld ads("no-fill");
    FinishScene scene(ads.world);
    ads.MakeManager();
    ads.world.Step(2);
    scene.SetLevel(0, 0, true);
    UIFinish& finish = scene.screen();
    const int before = scene.user().moneys;
    finish.FinishMenu();
    ads.world.StepSeconds(2.0);

    // Tapped before the decline has shown: it shows at once, at half alpha.
    finish.WatchVideoForBonusMoneys();
    EXPECT_FALSE(finish.leaving());
    // The manager's answer arrives within the call, so the request is already over and the offer
    // can be tapped again.
    EXPECT_FALSE(finish.adRequested());
    EXPECT_TRUE(finish.noThanks->IsInteractable());
    EXPECT_NEAR(FinishScene::TextAlpha(*finish.noThanks), 0.5f, 1e-3);
    EXPECT_TRUE(finish.bonusButton->button->IsInteractable());
    // 5.0 s in total, past the regular reveal at 4 s. That later reveal must not hide the label
    // again or change its alpha.
    ads.world.StepSeconds(3.0);
    // Only the win's 250 is paid; the fivefold reward depends on a watched ad.
    EXPECT_EQ(scene.user().moneys, before + 250);
    EXPECT_EQ(finish.moneysText->text, "+250");
    EXPECT_NEAR(FinishScene::TextAlpha(*finish.noThanks), 0.5f, 1e-3);
    EXPECT_TRUE(User::instance == &scene.user()) << "the offer waits for the player";
}

TEST(UIFinishAds, TheBonusIsPaidOnceWhenTappedDuringThePopIn) {
    AdsWorld ads("fill,delay=0.2");
    FinishScene scene(ads.world);
    ads.MakeManager();
    ASSERT_TRUE(ads.StepUntilReady());
    scene.SetLevel(0, 0, true);
    UIFinish& finish = scene.screen();
    const int before = scene.user().moneys;
    const size_t from = ads.eventCount();
    finish.FinishMenu();

    // The offer pops in from 1.35 s to 1.85 s; the player taps it half way and watches the ad.
    ads.world.StepSeconds(1.5);
    ASSERT_TRUE(ads.Press("Bonus Button"));
    ASSERT_TRUE(ads.StepUntil(
        [&] {
            if (scene.user().moneys == before + 1250) return true;
            ads.Press("Close Ad");
            return false;
        },
        30));
    // The pop-in ends after the payment; a second tap while the next ad is ready pays nothing.
    ads.world.StepSeconds(0.6);
    ASSERT_EQ(AdService::Get().rewardedState(), AdService::AdState::Ready);
    ads.Press("Bonus Button");
    EXPECT_FALSE(AdService::Get().isShowingAd());
    EXPECT_FALSE(finish.bonusButton->button->IsInteractable());

    // Any second ad is played out too, so what it would pay shows.
    const User* user = &scene.user();
    ASSERT_TRUE(ads.StepUntil(
        [&] {
            ads.Press("Close Ad");
            // The bonus win goes through the chest room, declined here.
            UIChestRoom* room =
                UIManager::instance ? UIManager::instance->chestRoom.get() : nullptr;
            if (room && room->ready && room->gameObject()->activeSelf() && !room->closing())
                room->CloseChestRoom();
            return User::instance != user;
        },
        30));
    EXPECT_EQ(User::instance->moneys, before + 1250);
    int started = 0;
    for (const std::string& e : ads.AdEvents(from))
        if (e == "video_ads_started rewarded bonus_level start") ++started;
    EXPECT_EQ(started, 1);
}

}  // namespace

// The counter the money labels and the finish screen use.
TEST(UIEffects, TheTextCounterBlendsLinearlyAndEndsOnTheLastValue) {
    // Halfway from 1 to 251 is 1 + 250 * 0.5 = 126. The suffix comes before the prefix in the
    // arguments. Progress outside 0 to 1 is held at the ends, so 2.0 gives the last value and -1.0
    // the first.
    EXPECT_EQ(UIEffects::CounterText(1, 251, 0.5f, "", "+"), "+126");
    EXPECT_EQ(UIEffects::CounterText(1, 0, 2.0f, " coins", ""), "0 coins");
    EXPECT_EQ(UIEffects::CounterText(10, 20, -1.0f, "", ""), "10");

    TestWorld world{{.systems = true}};
    GameObject* holder = GameObject::Create("Label");
    Text* text = holder->AddComponent<Text>();
    UIEffects* effects = holder->AddComponent<UIEffects>();
    EXPECT_EQ(UIEffects::instance, effects);
    effects->TextCounter(*text, 0, 60, 1.0f, "!", "+");
    world.Step();
    EXPECT_NE(text->text, "+60!");
    world.StepSeconds(0.5);
    // Skips the leading plus sign; stoi stops by itself at the exclamation mark.
    const int mid = std::stoi(text->text.substr(1));
    // A linear count is near 30 at half of its one second. The wide range allows for frame lengths
    // and still rules out a jump to either end.
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 45);
    world.StepSeconds(0.6);
    EXPECT_EQ(text->text, "+60!");
    // The static instance is checked one step after the destruction, and must not keep pointing at
    // the removed component.
    Destroy(holder);
    world.Step();
    EXPECT_EQ(UIEffects::instance, nullptr);
}

}  // namespace br
