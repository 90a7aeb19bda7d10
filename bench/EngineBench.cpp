// The engine's own costs per frame: components with Update, suspended routines, instantiating
// a prefab and loading a scene.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FrameBudget.h"
#include "platform/app/Engine.h"
#include "platform/content/ObjectLoader.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Register.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

namespace br {
namespace {

// The smallest useful workload for these cases. Update does a single addition and Tick wakes each
// frame only to wait again, so the figures show the engine's overhead per component or routine,
// not work done inside them.
class Spinner final : public Component {
    BR_TYPE(Spinner)
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime; }
    Routine Tick() {
        for (;;)
            co_await Wait::NextFrame();
    }
};

void UpdateOfTenThousandObjects(benchmark::State& state) {
    Engine engine({});
    for (int i = 0; i < 10000; ++i)
        GameObject::Create("o")->AddComponent<Spinner>();
    // A full frame runs first, so whatever the engine does once for new components falls outside
    // the timing.
    engine.Step();
    for (auto _ : state)
        Lifecycle::Get().RunUpdate();
    ReportFrameShare(state);
}
BENCHMARK(UpdateOfTenThousandObjects)->Unit(benchmark::kMicrosecond);

void FiveThousandRoutinesResumed(benchmark::State& state) {
    Engine engine({});
    auto* owner = GameObject::Create("owner")->AddComponent<Spinner>();
    for (int i = 0; i < 5000; ++i)
        owner->StartRoutine(owner->Tick());
    auto& routines = RoutineScheduler::Get();
    for (auto _ : state) {
        // Engine::Step does not run in this loop, so the frame number is moved on by hand before
        // the routines are resumed.
        ++routines.frame;
        routines.ResumeFrame();
    }
    ReportFrameShare(state);
}
BENCHMARK(FiveThousandRoutinesResumed)->Unit(benchmark::kMicrosecond);

// Gives children + 1 objects with one Spinner each: 199 makes the prefab of 200, 99 a scene root
// of 100. The extra brace level makes "components" an array holding one object; with one level
// fewer it would be a plain object.
nlohmann::json ObjectWithChildren(int children) {
    nlohmann::json o = {{"name", "Root"}, {"components", {{{"type", "Spinner"}}}}};
    for (int i = 0; i < children; ++i)
        o["children"].push_back({{"name", "Part " + std::to_string(i)},
                                 {"transform", {{"position", {i, 0, 0}}}},
                                 {"components", {{{"type", "Spinner"}}}}});
    return o;
}

void InstantiatingATwoHundredObjectPrefab(benchmark::State& state) {
    Engine engine({});
    auto prefab = ObjectLoader::BuildPrefab({{"prefab", ObjectWithChildren(199)}}, "bench.json");
    for (auto _ : state) {
        GameObject* copy = Instantiate(*prefab.value());
        state.PauseTiming();
        // Each copy is destroyed at once with the clock paused, so copies don't pile up and slow
        // later iterations.
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
    ReportFrameShare(state);
}
BENCHMARK(InstantiatingATwoHundredObjectPrefab)->Unit(benchmark::kMicrosecond);

void LoadingATwoThousandObjectScene(benchmark::State& state) {
    auto root = std::filesystem::temp_directory_path() / "br-bench-assets";
    std::filesystem::create_directories(root / "scenes");
    nlohmann::json scene = {{"objects", nlohmann::json::array()}};
    for (int i = 0; i < 20; ++i)
        scene["objects"].push_back(ObjectWithChildren(99));
    // Both streams are temporaries that close at the end of their statements, so the files are
    // complete before Boot. The scene holds 20 roots of 100 objects, and as the sole entry in
    // project.json it is index 0.
    std::ofstream(root / "scenes" / "Big.json") << scene.dump();
    std::ofstream(root / "project.json") << R"({"scenes": ["scenes/Big.json"]})";

    EngineOptions options;
    options.assetsRoot = root;
    Engine engine(options);
    (void)engine.Boot();
    for (auto _ : state) {
        auto loaded = engine.scenes().LoadNow(0);
        benchmark::DoNotOptimize(loaded);
    }
    ReportFrameShare(state);
}
BENCHMARK(LoadingATwoThousandObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace

// The JSON built above refers to the component by this name, "Spinner".
BR_REGISTER_COMPONENT(Spinner)

}  // namespace br
