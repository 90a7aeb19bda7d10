// When the rate-us screen asks, how it counts days between loads, and what a stored stamp that
// is no number does.

#include <gtest/gtest.h>

#include "core/User.h"
#include "core/Utilities.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progression/UIRateUs.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {

namespace {

// Starting the game is a call of its own and not part of SetUp, because some cases must set the
// static count of finished levels before the scene loads.
class RateUs : public ::testing::Test {
protected:
    UIRateUs& StartGame() {
        world.LoadScene("Game");
        world.Step(2);
        // A fatal ASSERT works only in functions that return void, so this one uses EXPECT.
        EXPECT_TRUE(User::instance && User::instance->UIManager->rateUs);
        return *User::instance->UIManager->rateUs;
    }
    static std::string StampSecondsAgo(double seconds) {
        return Utilities::FormatTimestamp(Utilities::GetTimestamp() - seconds);
    }

    TestWorld world{{.systems = true}};
};

TEST_F(RateUs, AsksOnlyAfterTwoLevelsThenWaitsThreeDaysAndStopsAfterThree) {
    struct Case {
        int finished, attempts, days;
        bool asks;
    };
    // Read together, the rows ask for two finished levels, fewer than three showings and, after
    // the first showing, at least three days. With one showing, 2 days give no and 3 days give
    // yes; with none, 0 days are enough.
    const Case cases[] = {
        {0, 0, 0, false}, {1, 0, 9, false},  // never before two levels since the start
        {2, 0, 0, true},  {2, 1, 2, false},  // after a showing: three counted days
        {2, 1, 3, true},  {2, 2, 7, true},  {2, 3, 9, false},  // three showings: never again
    };
    UIRateUs& rate = StartGame();
    for (const Case& c : cases) {
        User::temporalGameFinishedCount = c.finished;
        rate.totalCount = c.attempts;
        rate.daysPassed = c.days;
        EXPECT_EQ(rate.RateUsAvaialble(), c.asks)
            << c.finished << " finished, " << c.attempts << " shown, " << c.days << " days";
    }
}

TEST_F(RateUs, TheStartMenuShowsItOnceTwoLevelsAreFinished) {
    // Set before the game starts, since the start menu decides during the load whether to show the
    // screen.
    User::temporalGameFinishedCount = 2;
    UIRateUs& rate = StartGame();
    EXPECT_TRUE(rate.gameObject()->activeSelf());
    EXPECT_FALSE(rate.rateUsButton->IsInteractable()) << "RATE waits for a star";
}

TEST_F(RateUs, NotNowWaitsThreeDaysAndAnyRatingEndsTheAsking) {
    User::temporalGameFinishedCount = 2;
    UIRateUs& rate = StartGame();
    ASSERT_TRUE(rate.gameObject()->activeSelf());
    rate.notNowButton->onClick.Raise();
    rate.notNowButton->onClick.Raise();  // a second tap while it fades counts nothing
    EXPECT_EQ(rate.totalCount, 1);
    EXPECT_EQ(Prefs::GetInt("RateUs_Attempts", 0), 1);
    EXPECT_FALSE(rate.RateUsAvaialble());
    world.StepSeconds(0.5);
    EXPECT_FALSE(rate.gameObject()->activeSelf());

    // With one showing behind it, three days make the screen due again.
    rate.daysPassed = 3;
    rate.Show();
    ASSERT_TRUE(rate.gameObject()->activeSelf());
    // The buttons count from 0, so index 2 is the third star and gives a rating of 3, with stars 0
    // to 2 lit.
    rate.starButtons[2]->onClick.Raise();
    EXPECT_EQ(rate.rating, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rate.stars[i]->gameObject()->activeSelf(), i < 3) << "star " << i + 1;
    ASSERT_TRUE(rate.rateUsButton->IsInteractable());
    rate.rateUsButton->onClick.Raise();
    // Jumps from 1 straight to 3, the limit at which no number of days brings the screen back.
    EXPECT_EQ(rate.totalCount, 3);
    EXPECT_EQ(rate.rating, 0);
    EXPECT_FALSE(rate.RateUsAvaialble());
}

TEST_F(RateUs, ALoadCountsAtMostOneDayAndReplacesOnlyAnOldOrBrokenStamp) {
    struct Case {
        const char* what;
        std::string stored;
        int daysAfter;
        bool stampKept;
    };
    const std::string recent = StampSecondsAgo(3600);
    // Each row starts from one counted day, so 2 means the load added a day and 1 means it did
    // not. 90000 s is a day and an hour; thirty days still add just one. The stamp with a comma is
    // treated like an old one, while the last three add nothing but are replaced too.
    const Case cases[] = {
        {"an hour ago", recent, 1, true},
        {"a day and a bit ago", StampSecondsAgo(90000), 2, false},
        {"a month ago", StampSecondsAgo(30 * 86400.0), 2, false},
        {"with a comma", "1,5", 2, false},
        {"no number", "yesterday", 1, false},
        {"not finite", "inf", 1, false},
        {"empty", "", 1, false},
    };
    UIRateUs& rate = StartGame();
    for (const Case& c : cases) {
        Prefs::SetInt("RateUs_DaysPassed", 1);
        Prefs::SetInt("RateUs_Attempts", 1);
        Prefs::SetString("RateUs_TimeStamp", c.stored);
        // Loads again inside the running game, so all rows share one screen and no scene is
        // reloaded.
        User::instance->LoadData();
        EXPECT_EQ(rate.daysPassed, c.daysAfter) << c.what;
        EXPECT_EQ(rate.totalCount, 1) << c.what;
        if (c.stampKept) {
            EXPECT_EQ(rate.timestamp, c.stored) << c.what;
        } else {
            // A fresh stamp: the next day is counted from now.
            EXPECT_NE(rate.timestamp, c.stored) << c.what;
            // Allows for the time between the load and this check, yet is far below the age of any
            // old stamp in the table.
            EXPECT_LT(Utilities::SecondsPassedFromTimestamp(rate.timestamp), 60) << c.what;
        }
        // What the load worked out must be what gets stored, or the next load would count from the
        // wrong stamp.
        User::instance->SaveData();
        EXPECT_EQ(Prefs::GetString("RateUs_TimeStamp"), rate.timestamp) << c.what;
        EXPECT_EQ(Prefs::GetInt("RateUs_DaysPassed"), rate.daysPassed) << c.what;
    }
}

}  // namespace

}  // namespace br
