// The generated tracks' costs: reading a 40-point spline (100,000 positions and orientations,
// budget 10 ms), laying a 60-slot track once its waits are over (budget 10 ms), and one frame
// of the distance spawner with 10 groups of 100 points still waiting (budget 0.02 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "FrameBudget.h"
#include "combat/Player.h"
#include "core/User.h"
#include "level/DynamicObjectsEditor.h"
#include "level/DynamicTrack.h"
#include "platform/app/Engine.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Spline.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// A flat, winding path: x swings within 8 units either side of zero, at 0.7 radians a point, so
// one full swing takes about nine points, while z advances 10 a point. With 40 points the last
// lies at z = 390.
std::vector<glm::vec3> Winding(int points) {
    std::vector<glm::vec3> p;
    for (int i = 0; i < points; ++i)
        p.push_back({8 * std::sin(float(i) * 0.7f), 0, float(i) * 10});
    return p;
}

// The root is created in the prefab's own storage and given no components or children here, so
// laying a piece costs little beyond the instantiation itself.
std::shared_ptr<Prefab> Piece(const char* name) {
    auto prefab = std::make_shared<Prefab>(name);
    prefab->SetRoot(GameObject::CreateIn(prefab->storage(), name, nullptr));
    return prefab;
}

void BM_SplineQueries(benchmark::State& state) {
    Engine engine({});
    auto* spline = GameObject::Create("Spline")->AddComponent<Spline>();
    spline->SetPoints(Winding(40));
    const float length = spline->length();
    for (auto _ : state) {
        glm::vec3 sum(0);
        for (int i = 0; i < 100000; ++i) {
            // Runs from 0 to just short of the end: the last i, 99999, gives 0.99999 of the
            // length.
            const float d = length * float(i) / 100000;
            sum += spline->GetPositionAtDistance(d);
            // GetOrientation takes a relative position, not a distance, so the conversion is part
            // of the timed cost. Turning the forward axis puts the orientation into the sum.
            sum += spline->GetOrientation(spline->DistanceToRelative(d)) * glm::vec3(0, 0, 1);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SplineQueries)->Unit(benchmark::kMillisecond);

void BM_GenerateStageOfSixtySlots(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine({});
    GameObject* holder = GameObject::Create("Track");
    auto* spline = holder->AddComponent<Spline>();
    spline->SetPoints(Winding(40));
    auto* track = holder->AddComponent<DynamicTrack>();
    track->spline = spline;
    const std::shared_ptr<Prefab> pieces[] = {Piece("floor a"), Piece("floor b"), Piece("tree")};
    // Slots stand 6 apart, from 0 to 354, each with two candidate pieces: slot 2 gets "tree" and
    // "floor a".
    for (int i = 0; i < 60; ++i)
        track->stageSpawns.push_back(
            {.placement = float(i) * 6, .prefabs = {pieces[i % 3], pieces[(i + 1) % 3]}});
    engine.Step();
    for (auto _ : state) {
        // Generation and the three frames of waiting stay off the clock. Their count must match
        // the track's waits, or the laying falls outside the one timed step.
        state.PauseTiming();
        track->GenerateStage("");
        for (int i = 0; i < 3; ++i)
            engine.Step();
        state.ResumeTiming();
        engine.Step();  // the fourth frame end: the slots are laid
        benchmark::DoNotOptimize(track->stageObjects.size());
    }
    state.counters["laid"] = double(track->stageObjects.size());
}
BENCHMARK(BM_GenerateStageOfSixtySlots)->Unit(benchmark::kMillisecond);

void BM_SpawnerFrameWithPendingPoints(benchmark::State& state) {
    Engine engine({});
    auto* editor = GameObject::Create("Spawner")->AddComponent<DynamicObjectsEditor>();
    for (int g = 0; g < 10; ++g) {
        DynamicObjectsEditor::DynamicObjectGroup group;
        group.prefab = Piece("bush");
        group.dynamicLoadDistance = 30;
        // Points lie at z = 1000 to 1495, far beyond the load distance of 30, so all 1000 still
        // wait on every iteration.
        for (int i = 0; i < 100; ++i)
            group.dynamicPoints.push_back({.point = {float(g), 0, 1000 + float(i) * 5}});
        editor->groups.push_back(std::move(group));
    }
    // A game manager that runs, with the fighter at the start, far from every point.
    GameObject* manager = GameObject::Create("User");
    // Switched off before User is added; the player, the running flag and the instance are then
    // set by hand.
    manager->SetActive(false);
    User* user = manager->AddComponent<User>();
    user->player = GameObject::Create("Fighter")->AddComponent<Player>();
    user->gameIsRunning = true;
    User::instance = user;
    for (auto _ : state)
        editor->Update();
    // The static pointer outlives this function's engine, so it is cleared before a later case can
    // read it.
    User::instance = nullptr;
    ReportFrameShare(state);
}
BENCHMARK(BM_SpawnerFrameWithPendingPoints)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
