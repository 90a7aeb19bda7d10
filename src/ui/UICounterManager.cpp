/*
 * Keeps a list of named timer records, moves them forward and shows a widget for each running one.
 * A record is added first, then started by name or from the save; Update counts the time-based
 * ones down, while manual ones move only through ManualCountTimer. Both ways raise onTimerTick for
 * the widget and end in FinishTimer, which calls the owner's callback and removes the widget.
 * Saving writes the running records as text that LoadData parses back, so the two must agree on
 * the separators.
 */
#include "ui/UICounterManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/User.h"
#include "core/Utilities.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"
#include "platform/util/Log.h"
#include "ui/UICounter.h"

namespace br {

BR_REGISTER_COMPONENT(
    UICounterManager,
    .fields = FieldTable::Of<UICounterManager>()
                  .Inherit<UIScreen>()
                  .Required("timersLayout", &UICounterManager::timersLayout)
                  .Add("timerPrefab", &UICounterManager::timerPrefab)
                  .Check("timerPrefab",
                         [](const UICounterManager& m) -> std::optional<std::string> {
                             // RunTimer dereferences the prefab unchecked, so its absence is
                             // reported here; whether it carries a UICounter is asserted only when
                             // a timer starts.
                             if (m.timerPrefab) return std::nullopt;
                             return "a widget prefab carrying a UICounter";
                         }))

namespace {

// One entry of the saved form: name+value+stamp. The name is everything before the last two
// "+", so a name that holds "+" reads back whole.
struct SavedEntry {
    std::string_view name;
    float value = 0;
    std::string_view stamp;
};

std::optional<SavedEntry> ParseEntry(std::string_view part) {
    // Searching from the end keeps a "+" in the name: "a+b+12+S" gives the name "a+b", the value
    // 12 and the stamp "S".
    const size_t stampAt = part.rfind('+');
    // A "+" at position 0 leaves no room for a value separator, and stampAt - 1 below would wrap
    // round to the largest size_t.
    if (stampAt == std::string_view::npos || stampAt == 0) return std::nullopt;
    const size_t valueAt = part.rfind('+', stampAt - 1);
    if (valueAt == std::string_view::npos) return std::nullopt;
    const std::string_view value = part.substr(valueAt + 1, stampAt - valueAt - 1);
    SavedEntry entry{part.substr(0, valueAt), 0, part.substr(stampAt + 1)};
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), entry.value);
    // The number must fill the whole field, so "12x" is refused. from_chars also accepts "inf" and
    // "nan", which would never count down to an end, hence the isfinite test.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
        !std::isfinite(entry.value))
        return std::nullopt;
    return entry;
}

}  // namespace

void UICounterManager::InitializeTimer() {
    countersEnabled = true;
    // Loading comes before the save subscription, so a save cannot overwrite the stored timers
    // before they are read.
    LoadData();
    if (User* user = User::instance) {
        // A repeated call drops the earlier subscription first; otherwise each save would run
        // SaveTimers twice.
        if (saveToken_) user->onApplicationSaved.Unsubscribe(saveToken_);
        saveToken_ = user->onApplicationSaved.SubscribeFor(this, [this] { SaveTimers(); });
        if (runToken_) user->onGameRunned.Unsubscribe(runToken_);
        runToken_ = user->onGameRunned.SubscribeFor(this, [this] { MoveUpForTheRun(); });
    }
}

void UICounterManager::MoveUpForTheRun() {
    auto* row = timersLayout->gameObject()->GetComponent<RectTransform>();
    if (!row) return;
    Tweens::AnchorPos(*row, {row->anchoredPosition.x, layoutYDuringRun}, 0.3f)
        .SetEase(Ease::OutQuad)
        .SetUpdate(true)
        .SetLink(this);
}

Result<void> UICounterManager::AddTimer(std::shared_ptr<CounterData> timer) {
    BR_ASSERT(timer, "a timer record to add");
    if (timer->timerName.find('/') != std::string::npos)
        return Error{fmt::format("timer name \"{}\" holds \"/\", which ends an entry of \"{}\"",
                                 timer->timerName, kSaveKey)};
    // Names must be unique because FindTimer returns the first match, so a second record of that
    // name could not be started or restored by name.
    if (FindTimer(timer->timerName))
        return Error{fmt::format("timer name \"{}\" is already taken", timer->timerName)};
    timersData.push_back(std::move(timer));
    return {};
}

std::shared_ptr<UICounterManager::CounterData> UICounterManager::FindTimer(
    std::string_view timerName) const {
    for (const auto& record : timersData)
        if (record->timerName == timerName) return record;
    return nullptr;
}

void UICounterManager::RunTimer(std::string_view timerName, std::optional<float> timeEstimated) {
    std::shared_ptr<CounterData> record = FindTimer(timerName);
    if (!record) {
        Log::Line("RunTimer: no timer named \"{}\"", timerName);
        return;
    }
    // Set before the widget is made, as FillTimer shows this value at once. Left out, it becomes
    // timeTotal, which is a full countdown but means all steps done on a manual timer.
    record->timeEstimated = timeEstimated.value_or(record->timeTotal);
    RunTimer(record);
}

void UICounterManager::RunTimer(const std::shared_ptr<CounterData>& timerData) {
    BR_ASSERT(timerData, "a timer record to run");
    GameObject* widgetObject = Instantiate(*timerPrefab, timersLayout.get());
    UICounter* widget = widgetObject->GetComponent<UICounter>();
    BR_ASSERT(widget, "the timer prefab carries a UICounter");
    Transform& t = *widgetObject->transform();
    // Starts from nothing so that the pop is visible; OutBack overshoots a little before settling
    // at 0.9.
    t.SetLocalScale(glm::vec3(0));
    Tweens::Scale(t, kPopInScale, kPopInSeconds)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .SetLink(widget);
    widget->FillTimer(timerData);
    timerData->timerActivated = true;
    timerData->_UITimer = widget;
    timers.push_back(widget);
}

void UICounterManager::ManualCountTimer(float count, int index) {
    if (index < 0 || index >= int(timersData.size())) return;
    CounterData& record = *timersData[index];
    if (!record.timerActivated) return;
    Log::Line("ManualCountTimer {}", index);
    // Subtracting a count of -1 adds a step: with 2 of 3 done, 2 - (-1) = 3 reaches timeTotal and
    // the timer finishes.
    record.timeEstimated -= count;
    record.onTimerTick.Raise(record.timeEstimated);
    if (record.timeEstimated >= record.timeTotal) FinishTimer(record);
}

void UICounterManager::FinishTimer(CounterData& timer) {
    // Lowered before the callback, so a callback that calls FinishAllActiveTimers does not finish
    // this record a second time. The caller must keep the record alive throughout, since it is
    // still used after the callback.
    timer.timerActivated = false;
    timer.timeEstimated = 0;
    if (timer.onTimerComplete) timer.onTimerComplete();
    // The pop-in may still be running, so the widget's tweens are stopped before its object is
    // destroyed.
    if (UICounter* widget = timer._UITimer.get()) Tweens::Kill(*widget->transform());
    auto shown = std::find_if(timers.begin(), timers.end(), [&](const Ref<UICounter>& w) {
        return w && w->timerData.get() == &timer;
    });
    if (shown != timers.end()) {
        if (UICounter* widget = shown->get()) Destroy(widget->gameObject());
        timers.erase(shown);
    }
    timer._UITimer = nullptr;
}

void UICounterManager::FinishAllActiveTimers() {
    for (const auto& record : timersData)
        if (record->timerActivated) FinishTimer(*record);
}

void UICounterManager::LoadData() {
    const std::string saved = Prefs::GetString(kSaveKey, "");
    if (saved.empty()) return;
    // The views cut from here point into saved, which therefore has to live until the loop ends.
    std::string_view rest = saved;
    while (!rest.empty()) {
        const size_t end = rest.find('/');
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (part.empty()) continue;
        if (auto entry = ParseEntry(part))
            LoadTimer(entry->name, entry->value, entry->stamp);
        else
            Log::Line("\"{}\": skipped the damaged entry \"{}\"", kSaveKey, part);
    }
}

void UICounterManager::LoadTimer(std::string_view timerName, float timeEstimated,
                                 std::string_view timeStamp) {
    std::shared_ptr<CounterData> record = FindTimer(timerName);
    if (!record) {
        Log::Line("\"{}\": no timer named \"{}\"; skipped", kSaveKey, timerName);
        return;
    }
    record->timeStamp = std::string(timeStamp);
    record->timeEstimated = timeEstimated;
    if (record->timerCountType == CountType::timestamp) {
        // A clock set back gives no time rather than adding some.
        const double passed = std::max(0.0, Utilities::SecondsPassedFromTimestamp(timeStamp));
        // With 100 seconds saved, 40 seconds away leave 60, and 150 away leave 0. A timer at 0 is
        // still started, so the next counted frame finishes it and its callback runs.
        record->timeEstimated = float(std::max(0.0, double(timeEstimated) - passed));
    }
    // Uses the overload that takes the record, because the one that takes a name would reset the
    // value to timeTotal.
    RunTimer(record);
}

void UICounterManager::ProcessTimers() {
    for (size_t i = 0; i < timersData.size(); ++i) {
        // Keep the record alive: a completion may clear or refill the list.
        const std::shared_ptr<CounterData> record = timersData[i];
        if (!record->timerActivated || record->timerCountType == CountType::manual) continue;
        record->timeEstimated -= Time::unscaledDeltaTime;
        // The tick goes out before the end is tested, so listeners can get a value just below
        // zero: 0.01 left and a frame of 0.016 give -0.006.
        record->onTimerTick.Raise(record->timeEstimated);
        if (record->timeEstimated <= 0) FinishTimer(*record);
    }
}

std::string UICounterManager::SavedTimers() const {
    // One stamp serves all entries. It must hold neither "+" nor "/", or ParseEntry and LoadData
    // would split the entry in the wrong place.
    const std::string stamp = Utilities::FormatTimestamp(Utilities::GetTimestamp());
    std::string saved;
    for (const auto& record : timersData)
        if (record->timerActivated)
            saved += fmt::format("{}+{}+{}/", record->timerName,
                                 static_cast<long long>(std::trunc(record->timeEstimated)), stamp);
    return saved;
}

void UICounterManager::SaveTimers() {
    Prefs::SetString(kSaveKey, SavedTimers());
}

void UICounterManager::Update() {
    if (countersEnabled) ProcessTimers();
}

void UICounterManager::OnDestroy() {
    // User may already be gone at this point, and then there is nothing to unsubscribe from.
    // Running timers are not saved here, so what was last written stands.
    if (User* user = User::instance) {
        if (saveToken_) user->onApplicationSaved.Unsubscribe(saveToken_);
        if (runToken_) user->onGameRunned.Unsubscribe(runToken_);
    }
    saveToken_ = runToken_ = 0;
}

}  // namespace br
