// Drawing the busiest stage of the catalogue while it is played: the real game scene at the
// phone's 540x960 through the OpenGL backend (Mesa's software rasteriser here), the built-in
// player aiming and firing, enemies coming. Goal: 60 frames per second.
//
// "Busiest" is measured, not guessed: every stage of every pack is loaded as the game chooses
// it, its run started, and the frame 1.5 s into the run drawn; the stage with the most draw
// calls in that frame is the one played, of the league packs and of the whole catalogue. The
// label names it. Each frame timed is a whole
// engine step (game, physics, animation, drawing) and the wait for the GL driver to finish.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <memory>

#include "GameEngine.h"
#include "StageChoice.h"
#include "autoplay/AutoPlayer.h"
#include "core/GameStatics.h"
#include "core/User.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GLBackend.h"
#include "platform/services/Reachability.h"
#include "platform/util/Log.h"

namespace br {
namespace {

using Clock = std::chrono::steady_clock;
using bench::StageChoice;

// The whole game drawing into the offscreen window, its progress preset to `choice`; none
// when the game did not load that stage.
std::unique_ptr<Engine> StartGame(const StageChoice& choice) {
    ResetGameStatics();  // as a fresh start of the game
    auto engine = bench::StartGameScene({.seed = 7}, [&](Engine& e) {
        auto gl = GLBackend::Create({});
        if (!gl) return false;
        e.AddSystem(std::make_unique<RenderSystem>(std::move(gl.value())));
        bench::PresetProgress(choice);
        return true;
    });
    if (!engine) return nullptr;
    return bench::LoadedAsChosen(choice) ? std::move(engine) : nullptr;
}

// Steps `frames` frames without drawing them (the game still runs as it would).
void StepUndrawn(Engine& engine, int frames) {
    RenderSystem::Get().SetDrawing(false);
    for (int i = 0; i < frames; ++i)
        engine.Step();
    RenderSystem::Get().SetDrawing(true);
}

// Draw calls of the frame 1.5 s into the run of `choice`; -1 when the stage did not load.
int DrawCallsInRun(const StageChoice& choice) {
    auto engine = StartGame(choice);
    if (!engine) return -1;
    User::instance->RunGame();
    StepUndrawn(*engine, 90);
    engine->Step();
    return RenderSystem::Get().stats().drawCalls;
}

void BM_BusiestStageRender(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    auto window = Window::Create({.width = 540, .height = 960, .offscreen = true});
    if (!window)
        return state.SkipWithError(("no offscreen OpenGL context: " + window.error()).c_str());
    Screen::width = window.value()->drawableSize().x;
    Screen::height = window.value()->drawableSize().y;

    // The survey is made once for both cases.
    static const std::vector<StageChoice> catalogue = bench::EveryStage();
    static const std::vector<int> surveyed = [] {
        std::vector<int> draws;
        for (const StageChoice& choice : catalogue)
            draws.push_back(DrawCallsInRun(choice));
        return draws;
    }();
    if (catalogue.empty()) return state.SkipWithError("the stage catalogue did not load");
    const bool withOverrides = state.range(0) != 0;
    const StageChoice* busiest = nullptr;
    int mostDraws = -1, missing = 0;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        if (!withOverrides && catalogue[i].pack >= bench::kLeaguePacks) continue;
        missing += surveyed[i] < 0;
        if (surveyed[i] > mostDraws) mostDraws = surveyed[i], busiest = &catalogue[i];
    }
    if (missing) fmt::print("{} stages of the catalogue did not load as asked\n", missing);
    if (!busiest || mostDraws < 0) return state.SkipWithError("no stage of the catalogue loaded");

    auto engine = StartGame(*busiest);
    if (!engine) return state.SkipWithError("the busiest stage did not load");
    RenderBackend& backend = RenderSystem::Get().backend();
    AutoPlayer::Install(*engine, {.stuckSeconds = 900, .printLevels = false});
    for (int i = 0; i < 20 * 60 && !User::instance->gameIsRunning; ++i)
        StepUndrawn(*engine, 1);
    StepUndrawn(*engine, 60);  // the camera reaches its run view

    double seconds = 0, draws = 0, triangles = 0;
    int inRun = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine->Step();
        backend.Finish();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        draws += RenderSystem::Get().stats().drawCalls;
        triangles += double(RenderSystem::Get().stats().triangles);
        inRun += User::instance && User::instance->gameIsRunning;
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = frames / seconds;
    state.counters["draws"] = draws / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["survey_draws"] = mostDraws;
    state.counters["in_run%"] = inRun / frames * 100;
    state.SetLabel(fmt::format(
        "{} ({}), goal 60 fps", busiest->label,
        withOverrides ? "the whole catalogue, with the stress stage" : "the league packs"));
    Reachability::SetOverride(std::nullopt);
    engine.reset();
    Screen::width = 540;
    Screen::height = 960;
}
// 0: the busiest stage a player meets (the league packs); 1: of the whole catalogue, which
// holds the override pack's 40-module stress stage.
BENCHMARK(BM_BusiestStageRender)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(60);

}  // namespace
}  // namespace br
