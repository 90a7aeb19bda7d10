// Navigation costs: building the mesh of a 60 x 60 stage (on a worker in the game, so the
// frame share says how many frames it takes), what the frame that starts that build pays,
// path queries as a wave of enemies asks them, and a frame of fifty walking agents.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

#include "FrameBudget.h"
#include "platform/app/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuildJob.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/object/GameObject.h"

namespace br {
namespace {

NavMeshBuildSource Quad(float x0, float z0, float x1, float z1) {
    NavMeshBuildSource s;
    s.name = "floor";
    s.vertices = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
    s.indices = {0, 1, 2, 0, 2, 3};
    return s;
}

NavMeshBuildSource Box(glm::vec3 lo, glm::vec3 hi) {
    NavMeshBuildSource s;
    s.name = "box";
    for (int i = 0; i < 8; ++i)
        s.vertices.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    s.indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return s;
}

// A 60 x 60 floor walled round, with 25 crates and pillars of assorted sizes and heights
// (the low ones are climbed onto, the high ones walked round) and a raised platform.
std::vector<NavMeshBuildSource> Stage() {
    std::vector<NavMeshBuildSource> s = {Quad(-30, -30, 30, 30)};
    s.push_back(Box({-31, 0, -31}, {-30, 3, 31}));
    s.push_back(Box({30, 0, -31}, {31, 3, 31}));
    s.push_back(Box({-30, 0, -31}, {30, 3, -30}));
    s.push_back(Box({-30, 0, 30}, {30, 3, 31}));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            float x = -20 + 10.0f * float(i) + float(j % 2), z = -20 + 10.0f * float(j);
            float half = 0.6f + 0.4f * float((i + 2 * j) % 4);
            float height = (i + j) % 3 == 0 ? 0.3f : 2.0f;
            s.push_back(Box({x - half, 0, z - half}, {x + half, height, z + half * 1.5f}));
        }
    s.push_back(Box({-8, 0, 22}, {8, 1.2f, 28}));
    return s;
}

void NavMeshBuildOfAStage(benchmark::State& state) {
    const auto stage = Stage();
    const NavMeshBuildSettings settings;
    int polygons = 0;
    for (auto _ : state) {
        auto built = NavMeshBuilder::BuildNavMeshData(settings, stage);
        if (!built) {
            state.SkipWithError(built.error().c_str());
            return;
        }
        polygons = built.value()->polygonCount();
    }
    state.counters["polygons"] = polygons;
    ReportFrameShare(state);
}
// Wall time: the tiles are built side by side on several threads.
BENCHMARK(NavMeshBuildOfAStage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stage's frame copies the triangles and starts the worker; the build itself is not timed
// (nor is waiting for it, which is why the clock is kept by hand).
void NavMeshBuildStartOnTheMainThread(benchmark::State& state) {
    const auto stage = Stage();
    for (auto _ : state) {
        auto began = std::chrono::steady_clock::now();
        auto job = std::make_unique<NavMeshBuildJob>(NavMeshBuildSettings{}, stage);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        job->Wait();
        auto built = job->TakeResult();
    }
    ReportFrameShare(state);
}
BENCHMARK(NavMeshBuildStartOnTheMainThread)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(40);

std::vector<std::pair<glm::vec3, glm::vec3>> EndsOnTheMesh(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-28, 28);
    std::vector<std::pair<glm::vec3, glm::vec3>> ends;
    NavMeshHit a, b;
    while (int(ends.size()) < count)
        if (NavMesh::SamplePosition({across(random), 0, across(random)}, a, 1, NavMesh::AllAreas) &&
            NavMesh::SamplePosition({across(random), 0, across(random)}, b, 1, NavMesh::AllAreas))
            ends.push_back({a.position, b.position});
    return ends;
}

void NavMeshHundredPathQueries(benchmark::State& state) {
    auto built = NavMeshBuilder::BuildNavMeshData({}, Stage());
    if (!built) return state.SkipWithError(built.error().c_str());
    auto instance = NavMesh::AddNavMeshData(built.value());
    const auto ends = EndsOnTheMesh(100);
    NavMeshPath path;
    size_t corners = 0;
    for (auto _ : state) {
        corners = 0;
        for (const auto& [from, to] : ends) {
            NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
            corners += path.corners.size();
        }
        benchmark::DoNotOptimize(corners);
    }
    state.counters["corners"] = double(corners);
    ReportFrameShare(state);
}
BENCHMARK(NavMeshHundredPathQueries)->Unit(benchmark::kMicrosecond);

// Fifty blobs chasing one point, re-planning every frame as the enemy AI does.
void NavMeshFiftyAgentsFrame(benchmark::State& state) {
    Engine engine({});
    auto built = NavMeshBuilder::BuildNavMeshData({}, Stage());
    if (!built) return state.SkipWithError(built.error().c_str());
    auto instance = NavMesh::AddNavMeshData(built.value());
    std::vector<NavMeshAgent*> agents;
    for (const auto& [from, to] : EndsOnTheMesh(50)) {
        GameObject* blob = GameObject::Create("Blob");
        blob->transform()->SetPosition(from);
        agents.push_back(blob->AddComponent<NavMeshAgent>());
    }
    engine.Step();
    const glm::vec3 fighter(0, 0, -26);
    for (auto _ : state) {
        for (NavMeshAgent* agent : agents)
            agent->SetDestination(fighter);
        engine.Step();
    }
    ReportFrameShare(state);
}
BENCHMARK(NavMeshFiftyAgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
