// Loading a stage: the template read from its file and instantiated in the game scene, then
// the two frames that wake and start it (its route, its first waves, its level). One case per
// pack of the catalogue; each run loads every stage of the pack from disk (the asset cache is
// emptied first) and reports the slowest stage as "max_ms", its place in the pack as
// "slowest" and the mean of every load as "mean_ms". A last case loads the stages that hold
// traps, from every pack, since their buttons, traps, volumes and kinematic bodies come with
// them, and another the override pack's generated stages (Stage 6, its laid track; Stage 7,
// the long run). Budget: 30 ms for the slowest stage.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/app/Engine.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "stagecheck/StageCheck.h"
#include "traps/TrapActivator.h"

namespace br {
namespace {

struct Pack {
    std::string name;
    std::vector<stagecheck::StageEntry> stages;
};

std::vector<Pack> Packs() {
    std::vector<Pack> packs;
    auto catalogue = stagecheck::CatalogueStages();
    if (!catalogue) return packs;
    for (auto& stage : catalogue.value()) {
        const std::string pack = stage.label.substr(0, stage.label.find('/'));
        if (packs.empty() || packs.back().name != pack) packs.push_back({pack, {}});
        packs.back().stages.push_back(std::move(stage));
    }
    return packs;
}

constexpr size_t kTrapStages = ~size_t(0);

// Every stage of the catalogue with a trap button in it, in pack order.
Pack TrapStages() {
    Pack traps{"Trap stages", {}};
    for (Pack& pack : Packs())
        for (auto& stage : pack.stages) {
            auto prefab = stagecheck::LoadStage(stage);
            if (prefab && prefab.value()->root() &&
                !prefab.value()->root()->GetComponentsInChildren<TrapActivator>(true).empty())
                traps.stages.push_back(std::move(stage));
        }
    return traps;
}

constexpr size_t kGeneratedStages = kTrapStages - 1;

// The override pack's generated stages: the winding track with its laid floor, and the long
// run with its backdrop tiles, end wall and scenery.
Pack GeneratedStages() {
    Pack generated{"Override/Stage 6 and 7", {}};
    for (Pack& pack : Packs())
        for (auto& stage : pack.stages)
            if (stage.label == "Override/Stage 6" || stage.label == "Override/Stage 7")
                generated.stages.push_back(std::move(stage));
    return generated;
}

void StageLoad(benchmark::State& state, size_t packIndex) {
    auto engine = stagecheck::StartEngine({});
    if (!engine) return state.SkipWithError(engine.error().c_str());
    const auto packs = Packs();
    if (packIndex < kGeneratedStages && packIndex >= packs.size())
        return state.SkipWithError("no such pack");
    const Pack pack = packIndex == kTrapStages        ? TrapStages()
                      : packIndex == kGeneratedStages ? GeneratedStages()
                                                      : packs[packIndex];
    if (pack.stages.empty()) return state.SkipWithError("no stage of the catalogue to load");
    stagecheck::StageChecker checker(*engine.value());
    if (auto ready = checker.Prepare(); !ready) return state.SkipWithError(ready.error().c_str());

    double slowest = 0, total = 0;
    size_t slowestAt = 0, loads = 0;
    std::vector<double> worst(pack.stages.size(), 0);  // each stage's slowest load
    for (auto _ : state) {
        for (size_t i = 0; i < pack.stages.size(); ++i) {
            Assets::Get().UnloadUnused();
            const auto start = std::chrono::steady_clock::now();
            auto prefab = stagecheck::LoadStage(pack.stages[i]);
            if (!prefab) return state.SkipWithError(prefab.error().c_str());
            auto made = checker.Instantiate(*prefab.value());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (!made) return state.SkipWithError(made.error().c_str());
            if (ms > slowest) slowest = ms, slowestAt = i + 1;
            worst[i] = std::max(worst[i], ms);
            total += ms, ++loads;
        }
    }
    state.counters["max_ms"] = slowest;
    state.counters["mean_ms"] = loads ? total / double(loads) : 0;
    state.counters["slowest"] = double(slowestAt);
    state.counters["stages"] = double(pack.stages.size());
    // A case of a few chosen stages reports each: "Stage 6_ms".
    if (packIndex == kGeneratedStages)
        for (size_t i = 0; i < pack.stages.size(); ++i) {
            const std::string& label = pack.stages[i].label;
            state.counters[label.substr(label.find('/') + 1) + "_ms"] = worst[i];
        }
    state.SetLabel(pack.name + ", budget 30 ms for the slowest stage");
}

// Classic, Desert, League 3, Override: the packs of prefabs/StageManager, in order.
BENCHMARK_CAPTURE(StageLoad, Pack0, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StageLoad, Pack1, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StageLoad, Pack2, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StageLoad, Pack3, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StageLoad, Traps, kTrapStages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StageLoad, Generated, kGeneratedStages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace br
