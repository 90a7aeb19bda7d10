#pragma once
// The named timers and their widgets. A timer counts down while the game runs (realtime),
// counts down also by the wall-clock time the app was closed (timestamp), or counts the steps
// its user reports (manual); the boosters count the levels left on a lent gun that way. Each
// running timer shows a UICounter in `timersLayout`, along the top of the screen.
//
// The users declare their timers before InitializeTimer (the game manager's start-up, after
// the boosters have declared theirs); InitializeTimer restarts the timers saved under
// "UICounters" and saves the running ones at every save of the game manager. The game manager
// clears `countersEnabled` when a level is won or lost, so no countdown moves until the next
// start-up; reported steps still count.
//
// Saved form: per running timer, in `timersData` order, name + "+" + the value truncated to an
// integer + "+" + the wall-clock stamp + "/". The name is everything before the last two "+",
// so a name may hold "+"; it may not hold "/", and AddTimer refuses such a name.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "platform/util/Result.h"
#include "ui/UIScreen.h"

namespace br {

class Prefab;
class Sprite;
class Transform;
class UICounter;

class UICounterManager final : public UIScreen {
    BR_TYPE(UICounterManager)
public:
    static constexpr const char* kSaveKey = "UICounters";
    static constexpr float kPopInScale = 0.9f;
    static constexpr float kPopInSeconds = 0.35f;

    enum class CountType { realtime = 0, timestamp = 1, manual = 2 };

    // One timer. Held by shared pointer: its users and its widget keep the same record, and a
    // record is one timer's identity (FinishTimer finds its widget by it).
    struct CounterData {
        bool timerActivated = false;  // running, with a widget
        std::string timerName;        // unique; the key of the save and the widget's label
        std::shared_ptr<Sprite> timerIcon;
        std::shared_ptr<Sprite> timerBackground;
        CountType timerCountType = CountType::realtime;
        float timeTotal = 0;       // seconds, or steps for manual
        float timeEstimated = 0;   // seconds left, or steps done for manual
        std::string timeStamp;     // as read from the save
        Event<float> onTimerTick;  // the new timeEstimated, whenever it changes
        std::function<void()> onTimerComplete;
        Ref<UICounter> _UITimer;  // the widget while running
    };

    static inline bool countersEnabled = false;  // timers count down only while it holds

    // Authored.
    Ref<Transform> timersLayout;          // holds the widgets (a layout group lays them out)
    std::shared_ptr<Prefab> timerPrefab;  // a widget carrying a UICounter
    // Where the row moves once a run starts (anchored y of `timersLayout`): below the start
    // menu's league strip before, under the run's top bar after, clear of the stage.
    float layoutYDuringRun = -150;

    // Declared by the users at start-up; the index is a timer's identity for ManualCountTimer.
    std::vector<std::shared_ptr<CounterData>> timersData;
    std::vector<Ref<UICounter>> timers;  // the live widgets

    void InitializeTimer();
    // Appends a timer to `timersData`. Refuses a name that the saved form cannot hold ("/")
    // or that another timer already has, with the reason.
    Result<void> AddTimer(std::shared_ptr<CounterData> timer);
    // The first timer of that name, or none.
    std::shared_ptr<CounterData> FindTimer(std::string_view timerName) const;

    // Starts the timer of that name, full or at the given value; an unknown name does
    // nothing but a line in the log.
    void RunTimer(std::string_view timerName, std::optional<float> timeEstimated = std::nullopt);
    // Starts a record: a widget pops in under `timersLayout`. A running record gets a second
    // widget (its users finish their timers first).
    void RunTimer(const std::shared_ptr<CounterData>& timerData);
    // One reported step for the timer at `index` of `timersData` (the boosters pass -1); an
    // index past the list or an idle timer is ignored.
    void ManualCountTimer(float count, int index);
    void FinishTimer(CounterData& timer);
    void FinishAllActiveTimers();

    void LoadData();
    void LoadTimer(std::string_view timerName, float timeEstimated, std::string_view timeStamp);
    // One frame of countdown on unscaled time, while countersEnabled.
    void ProcessTimers();
    // The saved form of the running timers, and its write to "UICounters".
    std::string SavedTimers() const;
    void SaveTimers();

    void Update() override;
    void OnDestroy() override;

private:
    void MoveUpForTheRun();

    SubscriptionToken saveToken_ = 0;
    SubscriptionToken runToken_ = 0;
};

}  // namespace br
