// The boosters offer's cost on the CPU: opening it (three items built from their template, the
// idle timeline laid out, the pop-in tweens started) with the frame that follows, budgeted at
// one 16 ms frame; and equipping a booster gun (the old gun torn down, the new model built and
// the laser mounted on it), budgeted at 5 ms.

#include <benchmark/benchmark.h>

#include "FrameBudget.h"
#include "GameEngine.h"
#include "core/User.h"
#include "platform/prefs/Prefs.h"
#include "progression/Booster.h"
#include "progression/BoostersManager.h"
#include "progression/UIBoosters.h"
#include "ui/UIManager.h"

namespace br {
namespace {

constexpr int kOfferStage = 3;

std::unique_ptr<Engine> StartOnStage(int stage) {
    return bench::StartGameScene({.seed = 7}, [stage](Engine&) {
        Prefs::SetInt("Stage", stage);
        return true;
    });
}

void BM_OpenBoostersOffer(benchmark::State& state) {
    auto engine = StartOnStage(kOfferStage);
    if (!engine || !UIManager::instance || !UIManager::instance->boostersModule)
        return state.SkipWithError("the game scene did not start");
    UIBoosters& screen = *UIManager::instance->boostersModule;
    for (auto _ : state) {
        state.PauseTiming();
        screen.gameObject()->SetActive(false);
        Prefs::SetInt(UIBoosters::kShownKey, 0);
        state.ResumeTiming();
        screen.Show();
        engine->Step();
    }
    if (screen.UIBoosterItems.size() != 3) state.SkipWithError("the offer held no three items");
    ReportFrameShare(state);
}
BENCHMARK(BM_OpenBoostersOffer)->Unit(benchmark::kMillisecond);

void BM_EquipBoosterGun(benchmark::State& state) {
    auto engine = StartOnStage(kOfferStage);
    BoostersManager* manager = BoostersManager::instance;
    if (!engine || !manager) return state.SkipWithError("the game scene did not start");
    const auto first = manager->FindBooster("Soul taker");
    const auto second = manager->FindBooster("Frost'em all");
    if (!first || !second) return state.SkipWithError("no booster guns to equip");
    bool odd = false;
    for (auto _ : state) {
        manager->SetBooster(odd ? first : second, false);
        odd = !odd;
        state.PauseTiming();
        engine->Step();  // the torn-down gun is destroyed at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EquipBoosterGun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
