// The named timers on the real game scene: how each kind counts, what "UICounters" keeps across
// a restart, and the widget each running timer shows.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "core/User.h"
#include "core/Utilities.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/UICounter.h"
#include "ui/UICounterManager.h"
#include "ui/UIManager.h"

namespace br {
namespace {

using CountType = UICounterManager::CountType;
using CounterData = UICounterManager::CounterData;

// The tests swap the scene's own counters for ones they declare, then drive the manager directly
// or through Prefs and User. Each keeps the shared record it declared and reads the manager's work
// from it: whether the timer runs, the time left or levels counted, and the widget.
class Counters : public ::testing::Test {
protected:
    // The game scene with the counters the test declares in place of the game's own.
    UICounterManager& StartGame() {
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(UIManager::instance && UIManager::instance->counterManager);
        UICounterManager& counters = *UIManager::instance->counterManager;
        // Running timers are finished before their declarations go; clearing the list alone would
        // leave them running with their widgets on screen.
        counters.FinishAllActiveTimers();
        counters.timersData.clear();
        return counters;
    }

    // The record handed back is the same object the manager works on, so its fields show the
    // timer's live state. `total` is in seconds for the clock kinds and in levels for the manual
    // kind.
    static std::shared_ptr<CounterData> Declare(UICounterManager& counters, std::string name,
                                                CountType type, float total) {
        auto record = std::make_shared<CounterData>();
        record->timerName = std::move(name);
        record->timerCountType = type;
        record->timeTotal = total;
        EXPECT_TRUE(counters.AddTimer(record).ok()) << record->timerName;
        return record;
    }

    // Negative seconds give a stamp in the future: -500 reads as saved 500 s from now, which is
    // how a clock set back looks.
    static std::string StampSecondsAgo(double seconds) {
        return Utilities::FormatTimestamp(Utilities::GetTimestamp() - seconds);
    }

    // A timer that isn't running has no widget; the fallback text turns that into a readable
    // failure instead of a null access.
    static std::string TimeLabel(const CounterData& record) {
        return record._UITimer ? record._UITimer->timerTimeText->text : "(no widget)";
    }

    TestWorld world{{.systems = true}};
};

TEST_F(Counters, ASavedTimerComesBackByItsKind) {
    struct Case {
        const char* what;
        CountType type;
        double savedSecondsAgo;  // negative: the clock was set back since the save
        float expectedLeft;
    };
    // All four start from a saved 120 s. With 200 s closed, 120 - 200 falls below zero and is held
    // at 0; with 50 s, 70 remain. A stamp in the future must not add time, so the result is 120
    // and not 620. The realtime kind takes the saved value as it is.
    const Case cases[] = {
        {"timestamp, 200 s closed", CountType::timestamp, 200, 0},
        {"timestamp, 50 s closed", CountType::timestamp, 50, 70},
        {"timestamp, clock set back", CountType::timestamp, -500, 120},
        {"realtime ignores the time closed", CountType::realtime, 200, 120},
    };
    for (const Case& c : cases) {
        UICounterManager& counters = StartGame();
        auto record = Declare(counters, "Shield", c.type, 300);
        int completed = 0;
        record->onTimerComplete = [&] { ++completed; };
        // An entry is name, value and time stamp joined by "+", closed by "/". The saved 120
        // counts, not the declared total of 300.
        Prefs::SetString("UICounters", "Shield+120+" + StampSecondsAgo(c.savedSecondsAgo) + "/");

        counters.LoadData();
        // Even a timer with nothing left comes back active and listed. Loading does not complete
        // it; the next frame does, and that is why `completed` is read only after the step.
        EXPECT_TRUE(record->timerActivated) << c.what;
        // One second of tolerance covers the time between writing the stamp and reading it back.
        EXPECT_NEAR(record->timeEstimated, c.expectedLeft, 1) << c.what;
        EXPECT_EQ(counters.timers.size(), 1u) << c.what;

        world.Step();
        EXPECT_EQ(completed, c.expectedLeft == 0 ? 1 : 0) << c.what << ": the first frame";
        EXPECT_EQ(record->timerActivated, c.expectedLeft > 0) << c.what;
        EXPECT_EQ(counters.timers.size(), c.expectedLeft > 0 ? 1u : 0u) << c.what;
    }
}

TEST_F(Counters, AStepTimerCountsLevelsAndEndsAtItsTotal) {
    UICounterManager& counters = StartGame();
    // Declared first, so it takes index 0 and "Shield" index 1, the numbers ManualCountTimer is
    // given below.
    Declare(counters, "Other", CountType::manual, 5);
    auto record = Declare(counters, "Shield", CountType::manual, 2);
    int completed = 0;
    record->onTimerComplete = [&] { ++completed; };

    // The second argument is the starting value, here no levels counted yet. Left out, as in the
    // countdown test, the timer starts from its full total.
    counters.RunTimer("Shield", 0.0f);
    EXPECT_EQ(TimeLabel(*record), "LVL 0/2");
    counters.ManualCountTimer(-1, 0);  // the other timer is idle: ignored
    counters.ManualCountTimer(-1, 7);  // past the list: ignored
    EXPECT_EQ(record->timeEstimated, 0);

    UICounterManager::countersEnabled = false;  // a level has ended
    // The switch that halts countdowns does not hold back a manual count. Although the first
    // argument is -1, the count goes up, from 0 to 1 of 2.
    counters.ManualCountTimer(-1, 1);
    EXPECT_EQ(TimeLabel(*record), "LVL 1/2");
    EXPECT_EQ(completed, 0);
    // The second level reaches the total, and the timer completes inside this call with no frame
    // in between: the callback runs once, the count returns to 0 and the timer leaves the list.
    counters.ManualCountTimer(-1, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(record->timerActivated);
    EXPECT_EQ(record->timeEstimated, 0);
    EXPECT_TRUE(counters.timers.empty());
}

TEST_F(Counters, ACountdownRunsOnUnscaledTimeWhileCountersAreEnabledAndTheRowMovesUpForTheRun) {
    UICounterManager& counters = StartGame();
    // 3725 s is 1 h 2 min 5 s; the label shows only the last two parts.
    auto record = Declare(counters, "Frenzy", CountType::realtime, 3725);
    counters.RunTimer("Frenzy");
    EXPECT_EQ(TimeLabel(*record), "02:05") << "the hour is not shown";

    Time::timeScale = 0;  // paused: timers go on
    world.StepSeconds(1);
    EXPECT_NEAR(record->timeEstimated, 3724, 0.05);
    EXPECT_EQ(TimeLabel(*record), "02:04");

    auto* row = counters.timersLayout->gameObject()->GetComponent<RectTransform>();
    ASSERT_TRUE(row);
    // y grows upwards, so a smaller value is a lower place on the screen.
    EXPECT_LT(row->anchoredPosition.y, counters.layoutYDuringRun) << "below the league strip";
    User::instance->RunGame();
    world.StepSeconds(0.5);
    EXPECT_NEAR(row->anchoredPosition.y, counters.layoutYDuringRun, 0.01)
        << "under the run's top bar";
    User::instance->Fail(true);
    EXPECT_FALSE(UICounterManager::countersEnabled) << "a lost level stops the countdown";
    // Compared exactly afterwards: with the counters disabled not even one frame may be taken off.
    const float left = record->timeEstimated;
    world.StepSeconds(1);
    EXPECT_EQ(record->timeEstimated, left);
}

TEST_F(Counters, TheWidgetPopsInUnderTheLayoutAndGoesWithItsTimer) {
    UICounterManager& counters = StartGame();
    auto record = Declare(counters, "Shield", CountType::manual, 2);
    counters.RunTimer("Shield", 0.0f);
    ASSERT_TRUE(record->_UITimer);
    Transform& widget = *record->_UITimer->transform();
    EXPECT_EQ(widget.parent(), counters.timersLayout.get());
    EXPECT_EQ(record->_UITimer->timerNameText->text, "Shield");
    // By now the pop-in is over and the widget rests at its final scale.
    world.StepSeconds(0.5);
    EXPECT_NEAR(widget.localScale().x, UICounterManager::kPopInScale, 1e-4);

    counters.RunTimer("Nobody");  // an unknown name starts nothing
    EXPECT_EQ(counters.timers.size(), 1u);

    counters.FinishAllActiveTimers();
    // The widget's removal is looked for only after a frame has passed.
    world.Step();
    EXPECT_EQ(counters.timersLayout->childCount(), 0);
    // The test still holds the record, so its tick event outlives the widget. A callback left
    // behind would write into a destroyed label here.
    record->onTimerTick.Raise(1);  // the widget's callback went with it
}

TEST_F(Counters, ANameTheSavedFormCannotHoldIsRefused) {
    UICounterManager& counters = StartGame();
    auto slash = std::make_shared<CounterData>();
    // "/" closes an entry in the saved string, so a name with one would be cut in two on loading.
    // A "+" is allowed, as the round trip below shows.
    slash->timerName = "Half/Half";
    EXPECT_FALSE(counters.AddTimer(slash).ok());
    Declare(counters, "Shield", CountType::manual, 2);
    // Saved entries find their timer by name, so a second "Shield" would make them ambiguous. The
    // refused records leave no trace in timersData.
    auto twin = std::make_shared<CounterData>();
    twin->timerName = "Shield";
    EXPECT_FALSE(counters.AddTimer(twin).ok());
    EXPECT_EQ(counters.timersData.size(), 1u);
}

// A decimal comma for every stream and number facet of the program, as on a phone set to
// German; the C library's own locale too where one is installed.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(Counters, SavedTimersRoundTripWhateverTheLocale) {
    // "A+B" contains the separator itself, so a reader that split at the first "+" would take "A"
    // for the name and "B" for the value.
    const std::vector<std::string> names = {"Shield", "Frost'em all", "A+B"};
    UICounterManager& counters = StartGame();
    for (const std::string& name : names)
        Declare(counters, name, CountType::manual, 2);
    // Declared and never run, to show that declaring alone does not get a timer saved.
    Declare(counters, "Idle", CountType::manual, 2);
    for (const std::string& name : names)
        counters.RunTimer(name, 1.7f);

    // The locale takes ownership of the new facet and deletes it, so there is no delete here.
    const std::locale before = std::locale::global(std::locale(std::locale(), new DecimalComma));
    // Copied into a string, because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // Stops at the first locale that is installed. With none, the C library keeps its own and only
    // the C++ streams use the comma.
    for (const char* comma : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, comma)) break;
    User::instance->SaveData();
    // Both locales go back before the first ASSERT_, since a failed one leaves the test at once
    // and would leave the comma in place for the rest of the program.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    std::locale::global(before);

    const std::string saved = Prefs::GetString("UICounters");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.back(), '/');
    EXPECT_EQ(saved.find("Idle"), std::string::npos) << "only running timers are saved";
    EXPECT_EQ(saved.find(','), std::string::npos) << saved;
    // rfind from position 0 can match only at the start, so this is a prefix test. The started
    // value 1.7 is stored as 1.
    EXPECT_EQ(saved.rfind("Shield+1+", 0), 0u) << "in declared order, the value truncated";

    // This plays the restart. The timers are declared again first because LoadData fills existing
    // records and has nothing to attach an unknown name to.
    UICounterManager& again = StartGame();
    for (const std::string& name : names)
        Declare(again, name, CountType::manual, 2);
    Declare(again, "Idle", CountType::manual, 2);
    again.LoadData();
    for (const std::string& name : names) {
        auto record = again.FindTimer(name);
        EXPECT_TRUE(record->timerActivated) << name;
        EXPECT_EQ(record->timeEstimated, 1) << name;
        EXPECT_EQ(TimeLabel(*record), "LVL 1/2") << name;
    }
    EXPECT_FALSE(again.FindTimer("Idle")->timerActivated);
}

TEST_F(Counters, DamagedEntriesAreSkipped) {
    UICounterManager& counters = StartGame();
    auto shield = Declare(counters, "Shield", CountType::manual, 2);
    auto frost = Declare(counters, "Frost", CountType::manual, 2);
    const std::string stamp = StampSecondsAgo(0);
    // Split at "/", this gives a value that is no number, an entry of empty fields, a bare name, a
    // timer nobody declared, two empty entries, one sound "Frost" entry, and a "Shield" without
    // its time stamp.
    Prefs::SetString("UICounters", "Shield+lots+" + stamp + "/+/Frost/Ghost+1+" + stamp +
                                       "///Frost+1+" + stamp + "/Shield+1");
    counters.LoadData();
    // Both "Shield" entries are damaged, so it stays idle. "Frost" starts from its sound entry
    // although a damaged one came before it.
    EXPECT_FALSE(shield->timerActivated);
    EXPECT_TRUE(frost->timerActivated);
    EXPECT_EQ(frost->timeEstimated, 1);
    EXPECT_EQ(counters.timers.size(), 1u);
}

}  // namespace
}  // namespace br
