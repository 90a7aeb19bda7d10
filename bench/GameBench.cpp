// The game scene's own costs, headless (no window, sound mixed on the game clock):
//   - restart to first frame: User::Restart, then the frame that reloads the scene, builds the
//     stress stage of 40 enemy modules and wakes it. Budget 50 ms.
//   - one frame of play with 30 enemies registered with the level: the game manager, the
//     route walking, the level, and every engine system but drawing. Budget 0.2 ms.
//   - the save of the whole progress (SaveData on a database on disk). Budget 10 ms.
//   - headless play of a whole stage, the fighter walking and a perfect shot beating every
//     enemy that moves and every prison: game seconds per wall second, at least 200.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "FrameBudget.h"
#include "GameEngine.h"
#include "core/User.h"
#include "enemies/BlobPrison.h"
#include "enemies/Enemy.h"
#include "enemies/Hostage.h"
#include "level/Level.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Find.h"
#include "platform/time/Time.h"

namespace br {
namespace {

// The override pack's stress stage: 40 enemy modules along its route.
constexpr int kStressStage = 5;

std::unique_ptr<Engine> StartGame(const std::filesystem::path& dataDir = {}) {
    return bench::StartGameScene({.dataDir = dataDir, .seed = 7});
}

void BM_RestartToFirstFrame(benchmark::State& state) {
    auto engine = StartGame();
    if (!engine || !User::instance) return state.SkipWithError("the game scene did not start");
    User::instance->overrideStage = kStressStage;
    for (auto _ : state) {
        User::instance->overrideStage = kStressStage;
        User::instance->Restart();
        engine->Step();
    }
    if (!Level::instance) state.SkipWithError("the stress stage did not load");
    ReportFrameShare(state);
}
BENCHMARK(BM_RestartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FrameWith30Enemies(benchmark::State& state) {
    auto engine = StartGame();
    if (!engine || !User::instance || !Level::instance)
        return state.SkipWithError("the game scene did not start");
    for (int i = 0; i < 30; ++i) {
        auto* enemy = GameObject::Create("Bench Enemy")->AddComponent<Enemy>();
        Level::instance->AddEnemyToLevelList(*enemy);
    }
    User::instance->RunGame();
    engine->Step();
    for (auto _ : state)
        engine->Step();
    ReportFrameShare(state);
}
BENCHMARK(BM_FrameWith30Enemies)->Unit(benchmark::kMicrosecond);

// Plays the first stage through to its win; returns the game seconds it took, 0 when it was
// not won.
double PlayStage(Engine& engine) {
    User& user = *User::instance;
    const double start = Time::unscaledTime;
    user.RunGame();
    while (!(user.gameHasEnded && !user.gameIsRunning) && Time::unscaledTime - start < 300) {
        for (Enemy* enemy : FindObjectsOfType<Enemy>())
            if (enemy->canMove && !enemy->dead) enemy->Dead();
        if (WaypointsManager* route = WaypointsManager::instance; route && route->currentWaypoint) {
            Waypoint& next = *route->currentWaypoint;
            if (next.waypointType == Waypoint::Type::Enemy && !next.endWaves)
                for (Enemy* enemy : next.gameObject()->GetComponentsInChildren<Enemy>())
                    if (!enemy->dead) enemy->Dead();
            for (const Ref<Hostage>& hostage : next.hostages)
                if (hostage && hostage->prison) hostage->prison->DestroyPrison();
        }
        engine.Step();
    }
    return user.gameHasEnded && !user.gameIsRunning ? Time::unscaledTime - start : 0;
}

void BM_HeadlessStagePlay(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = StartGame();
        if (!engine || !User::instance) return state.SkipWithError("the game scene did not start");
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const double played = PlayStage(*engine);
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (played == 0) return state.SkipWithError("the stage was not won");
        gameSeconds += played;
    }
    state.counters["x real time"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_HeadlessStagePlay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveWholeProgress(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "blob-save-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return state.SkipWithError("cannot create a temporary directory");
    {
        auto engine = StartGame(dir);
        if (!engine || !User::instance) return state.SkipWithError("the game scene did not start");
        for (auto _ : state) {
            User::instance->moneys += 1;  // a change, so the save writes a row
            User::instance->SaveData();
        }
    }
    std::filesystem::remove_all(dir);
    ReportFrameShare(state);
}
BENCHMARK(BM_SaveWholeProgress)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
