// The analytics reports: the texts are normalised, the diagnostic line reads as the log readers
// expect it, and each event carries its parameters in their fixed order.

#include <gtest/gtest.h>

#include <limits>

#include "ads/ADManager.h"
#include "ads/AdsWorld.h"
#include "platform/services/Reachability.h"

namespace br {

namespace {

using Parameters = ADManager::Parameters;
using Value = AnalyticsService::Value;

// Reduces a report to its keys in the order they were sent, so that a test can compare the whole
// order at once and leave the values aside.
std::vector<std::string> Names(const Parameters& p) {
    std::vector<std::string> out;
    for (const auto& [key, value] : p)
        out.push_back(key);
    return out;
}

}  // namespace

// Only string values are rewritten. The key "Unlock Type" keeps its capitals and space, and the
// empty string, the missing value, the number, the flag and the price come back as they were.
// "Video for booster" becomes "video_for_booster", while "levelPassed_ads" only loses its capital.
TEST(ADManagerEvents, TextsAreLowerCasedWithUnderscoresAndNothingElseChanges) {
    const Parameters in = {{"placement", std::string("Video for booster")},
                           {"Unlock Type", std::string("levelPassed_ads")},
                           {"empty", std::string()},
                           {"missing", std::monostate{}},
                           {"count", 7},
                           {"flag", true},
                           {"price", 0.99f}};
    const Parameters expected = {{"placement", std::string("video_for_booster")},
                                 {"Unlock Type", std::string("levelpassed_ads")},
                                 {"empty", std::string()},
                                 {"missing", std::monostate{}},
                                 {"count", 7},
                                 {"flag", true},
                                 {"price", 0.99f}};
    EXPECT_EQ(ADManager::RemoveSpaceAndUppers(in), expected);
}

// The expected text fixes the format to the character. Each pair is written as a space, the
// bracketed pair and " , ", so a separator also stands before the closing brace. Flags print as
// True and False, 2.0f as 2, 1e-5f as 1e-05, and a missing value leaves nothing after the colon.
TEST(ADManagerEvents, TheDiagnosticLineShowsEveryPairInOrder) {
    struct Case {
        Parameters parameters;
        std::string line;
    };
    const Case cases[] = {
        {{}, "Event Sended: Test = {}"},
        {{{"a", 1}, {"b", true}, {"c", false}},
         "Event Sended: Test = { [<color=yellow>a: 1</color>] ,  [<color=yellow>b: True</color>] , "
         " [<color=yellow>c: False</color>] , }"},
        {{{"price", 0.99f}, {"whole", 2.0f}, {"tiny", 1e-5f}},
         "Event Sended: Test = { [<color=yellow>price: 0.99</color>] ,  "
         "[<color=yellow>whole: 2</color>] ,  [<color=yellow>tiny: 1e-05</color>] , }"},
        {{{"text", std::string("main_screen")}, {"none", std::monostate{}}},
         "Event Sended: Test = { [<color=yellow>text: main_screen</color>] ,  "
         "[<color=yellow>none: </color>] , }"},
    };
    AdsWorld ads("fill");
    for (const Case& c : cases) {
        // Logged lines pile up in the shared world, so they are cleared to leave just this case's
        // line for the check.
        ads.lines.clear();
        EXPECT_EQ(ADManager::DebugEventParametrs("Test", c.parameters), c.line);
        // The text is logged as well as returned; comparing the whole list also rules out a second
        // line.
        EXPECT_EQ(ads.lines, std::vector<std::string>{c.line});
    }
}

// Sends eight reports and reads them back from the analytics service. Records are matched to
// expectations by position, so the order of the calls must stay the same as the order of the
// expected list.
TEST(ADManagerEvents, EachEventCarriesItsParametersInOrder) {
    AdsWorld ads("fill");
    AnalyticsService& analytics = *AnalyticsService::current();
    ADManager::LevelReport report;
    report.level = 12;
    report.levelName = "stage_12";
    report.levelCount = 3;
    report.result = "win";
    report.progress = 100;
    report.time = 41;
    report.continueCount = 1;

    ADManager::SendEvent_LevelStart(report);
    EXPECT_EQ(analytics.flushCount(), 1);
    ADManager::SendEvent_LevelFinish(report);
    EXPECT_EQ(analytics.flushCount(), 2);
    // Set before the ad event is sent, because its "connection" parameter is checked to be false
    // further down.
    Reachability::SetOverride(NetworkReachability::NotReachable);
    ADManager::SendEvent_ads(ADManager::SendEventType::video_ads_watch,
                             ADManager::SendEventADType::banner, "main screen", "clicked");
    ADManager::SendEvent_unlockSkin("weapon_skin", "Laser Blue", "Epic", "levelPassed_ads");
    ADManager::SendEvent_gift("skin", "Laser Blue", 4);
    ADManager::SendEvent_unlockUpgrade("Power", 2, "ads");
    ADManager::SendEvent_rateUs("new_version", 5);
    ADManager::SendEvent_paymentSucceed("noads", "USD", 2.99f, "non_consumable");
    EXPECT_EQ(analytics.flushCount(), 2) << "only the level events are sent at once";

    const std::vector<std::string> level = {"level_number", "level_name", "level_count",
                                            "level_diff",   "level_loop", "level_random",
                                            "level_type",   "game_mode"};
    // The finish event repeats the eight level keys and appends four of its own, which puts
    // result, time, progress and continue at indices 8 to 11.
    std::vector<std::string> finish = level;
    finish.insert(finish.end(), {"result", "time", "progress", "continue"});
    struct Expected {
        std::string name;
        std::vector<std::string> parameters;
    };
    const std::vector<Expected> expected = {
        {"level_start", level},
        {"level_finish", finish},
        {"video_ads_watch", {"ad_type", "placement", "result", "connection"}},
        {"skin_unlock", {"skin_type", "skin_name", "skin_rarity", "unlock_type"}},
        {"gift_opened", {"gift_type", "reward", "level"}},
        {"upgrade_unlock", {"upgrade_name", "upgrade_level", "unlock_type"}},
        {"rate_us", {"show_reason", "rate_result"}},
        {"payment_succeed", {"inapp_id", "currency", "price", "inapp_type"}},
    };
    const auto& recorded = analytics.recorded();
    // This has to stop the test on a mismatch, since the loop indexes the records by the expected
    // size.
    ASSERT_EQ(recorded.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorded[i].name, expected[i].name);
        EXPECT_EQ(Names(recorded[i].parameters), expected[i].parameters) << expected[i].name;
    }
    // Index 5 is level_random, which the report above leaves unset. Indices 8, 9 and 10 are
    // result, time and progress, holding the "win", 41 and 100 given above.
    const Parameters& finishParameters = recorded[1].parameters;
    EXPECT_EQ(finishParameters[5].second, Value(false));
    EXPECT_EQ(finishParameters[8].second, Value(std::string("win")));
    EXPECT_EQ(finishParameters[9].second, Value(41));
    EXPECT_EQ(finishParameters[10].second, Value(100));
    EXPECT_EQ(recorded[2].parameters[1].second, Value(std::string("main_screen")));
    EXPECT_EQ(recorded[2].parameters[3].second, Value(false)) << "no connection";
    EXPECT_EQ(recorded[3].parameters[3].second, Value(std::string("levelpassed_ads")));

    // The log lines are separate from the event parameters: "Laser Blue" keeps its capitals and
    // space here.
    EXPECT_TRUE(ads.AnyLineContains("Events sended:giftOpened & skin & Laser Blue"));
    EXPECT_TRUE(ads.AnyLineContains("Events sended:unlockSkin & Power & 2 & ads"));
    // The heading of a diagnostic line differs from the event name: level_finish is logged as
    // "Level Finish".
    EXPECT_TRUE(ads.AnyLineContains(
        "Event Sended: Level Finish = { [<color=yellow>level_number: 12</color>] , "));
    EXPECT_TRUE(ads.AnyLineContains("Event Sended: Payment succeed event = {"));
}

}  // namespace br
