// The timers' and the upgrades' costs on the game scene: one frame of ProcessTimers with ten
// running countdowns (budget 0.01 ms), writing and reading "UICounters" with ten timers (1 ms),
// and a refresh of the three upgrade slots (0.5 ms).

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "FrameBudget.h"
#include "GameEngine.h"
#include "core/User.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "progression/UpgradesUI.h"
#include "ui/UICounterManager.h"
#include "ui/UIManager.h"

namespace br {
namespace {

constexpr int kTimers = 10;

std::unique_ptr<Engine> StartGame() {
    return bench::StartGameScene({.seed = 7});
}

// Ten running timers in place of the game's own: countdowns that outlast any run of the case.
UICounterManager* TenTimers(UICounterManager::CountType type) {
    if (!UIManager::instance || !UIManager::instance->counterManager) return nullptr;
    UICounterManager& counters = *UIManager::instance->counterManager;
    counters.FinishAllActiveTimers();
    counters.timersData.clear();
    for (int i = 0; i < kTimers; ++i) {
        auto record = std::make_shared<UICounterManager::CounterData>();
        record->timerName = fmt::format("Timer {}", i);
        record->timerCountType = type;
        record->timeTotal = 1e9f;
        if (!counters.AddTimer(record).ok()) return nullptr;
        counters.RunTimer(record);
    }
    return &counters;
}

void BM_ProcessTimersWithTenRunning(benchmark::State& state) {
    auto engine = StartGame();
    UICounterManager* counters = TenTimers(UICounterManager::CountType::realtime);
    if (!engine || !counters) return state.SkipWithError("the game scene did not start");
    Time::unscaledDeltaTime = 1.0f / 60;
    for (auto _ : state)
        counters->ProcessTimers();
    ReportFrameShare(state);
}
BENCHMARK(BM_ProcessTimersWithTenRunning)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadTenTimers(benchmark::State& state) {
    auto engine = StartGame();
    UICounterManager* counters = TenTimers(UICounterManager::CountType::timestamp);
    if (!engine || !counters) return state.SkipWithError("the game scene did not start");
    for (auto _ : state) {
        counters->SaveTimers();
        state.PauseTiming();
        counters->FinishAllActiveTimers();  // widgets gone, as at a fresh start
        engine->Step();
        state.ResumeTiming();
        counters->LoadData();
    }
    if (counters->timers.size() != size_t(kTimers)) state.SkipWithError("not all came back");
}
BENCHMARK(BM_SaveAndLoadTenTimers)->Unit(benchmark::kMillisecond);

void BM_RefreshTheThreeUpgradeSlots(benchmark::State& state) {
    auto engine = bench::StartGameScene({.seed = 7}, [](Engine&) {
        Prefs::SetInt("Stage", 8);
        Prefs::SetInt("moneys", 400);
        return true;
    });
    UpgradesUI* screen = UpgradesUI::instance;
    if (!engine || !screen || !screen->isReady())
        return state.SkipWithError("the upgrades screen did not start");
    screen->randomVideoUpgrades = {2};  // one ad offer, so all three looks are refreshed
    screen->Show();
    for (auto _ : state)
        screen->UpdateUpgradesAvailability();
    ReportFrameShare(state);
}
BENCHMARK(BM_RefreshTheThreeUpgradeSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
