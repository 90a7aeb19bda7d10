// blob-rescue: starts the engine, opens the window (or runs headless), loads the first scene of
// the build list and runs the game.
//
//   windowed     a real window and OpenGL context, the real clock, the target frame rate
//   headless     no window and no device: the null renderer, the manual 1/60 s clock
//   screenshot   an offscreen context (no display needed), the manual clock; the frame at
//                --at seconds is written to the --screenshot file and the run ends
//   --autoplay   the built-in player plays (headless: as fast as the machine goes; windowed:
//                at the display's pace, so a person can watch)
//
// Exit status 0 on success, 2 on a bad argument or bad content, 1 when the device fails (no
// display, no OpenGL, a screenshot that cannot be written) or an autoplayed level got stuck,
// with the reason on stderr.

#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "core/GameModules.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/ScreenshotTimer.h"
#include "platform/app/Window.h"
#include "platform/app/WindowSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GLBackend.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppEventsService.h"
#include "platform/services/Browser.h"
#include "platform/services/DeploymentConfig.h"
#include "platform/services/Reachability.h"
#include "platform/util/Log.h"
#include "ui/UIDebug.h"

namespace {

void OnInterrupt(int) {
    br::Application::quitRequested = true;
}

int Fail(const std::string& reason, int status = 2) {
    std::fprintf(stderr, "blob-rescue: %s\n", reason.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace br;
    auto parsed = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) return Fail(parsed.error());
    const CommandLine& cl = parsed.value();
    if (cl.printAndExit) {
        std::fputs(cl.printAndExit->c_str(), stdout);
        return 0;
    }
    const bool screenshotRun = !cl.screenshotFile.empty();
    if (screenshotRun && cl.headless)
        return Fail(
            "--screenshot draws a frame, so it cannot go with --headless (it needs no display)");
    Log::SetVerbose(cl.verbose);
    UIDebug::debugSwitch = cl.debug;

    std::error_code ec;
    std::filesystem::create_directories(cl.dataDir, ec);
    if (ec)
        Log::Warning("cannot create the data directory {}: {}; progress stays in memory",
                     cl.dataDir, ec.message());

    auto deployment = DeploymentConfig::Load(DeploymentConfig::DefaultFile());
    if (!deployment) return Fail(deployment.error());
    Log::Verbose("deployment:\n{}", deployment.value().Describe());
    DeploymentConfig::SetCurrent(std::move(deployment.value()));

    EngineOptions options;
    options.assetsRoot = cl.assetsDir;
    options.dataDir = ec ? std::filesystem::path() : std::filesystem::path(cl.dataDir);
    options.seed = cl.seed ? *cl.seed : std::random_device{}();
    options.headless = cl.headless;
    // Only a windowed run follows the wall clock; the others step exactly 1/60 s a frame.
    options.realClock = !cl.headless && !screenshotRun;
    Log::Verbose("seed {} (repeat this run with --seed {})", options.seed, options.seed);

    // The window outlives the engine: the renderer frees its GL objects while the context lives.
    std::unique_ptr<Window> window;
    Engine engine(options);
    if (auto boot = engine.Boot(); !boot) return Fail(boot.error());

    WindowSystem* windowSystem = nullptr;
    std::unique_ptr<RenderBackend> backend;
    if (cl.headless) {
        backend = std::make_unique<NullBackend>();
    } else {
        auto made = Window::Create({.offscreen = screenshotRun});
        if (!made) return Fail(made.error(), 1);
        window = std::move(made.value());
        auto gl = GLBackend::Create();
        if (!gl) return Fail(gl.error(), 1);
        backend = std::move(gl.value());
        if (!screenshotRun && !window->vsync() && Application::targetFrameRate <= 0) {
            // Without a display's vertical sync the loop would spin; hold it to a phone's pace.
            Application::targetFrameRate = 60;
            Log::Verbose("window: no vertical sync; frames held to 60 a second");
        }
        auto ws = std::make_unique<WindowSystem>(*window,
                                                 std::filesystem::path(cl.dataDir) / "screenshots");
        windowSystem = ws.get();
        engine.AddSystem(std::move(ws));  // first: the window's events feed the input system
    }
    // A screenshot run has no listener.
    const GameModules modules = GameModules::Install(
        engine,
        {.audio = {.kind = screenshotRun ? AudioOutput::Kind::Null : AudioOutput::Kind::Auto},
         .renderer = std::move(backend)});
    InputSystem& input = modules.input;
    if (windowSystem)
        windowSystem->SetInputSinks([&input](const PointerEvent& e) { input.Push(e); },
                                    [&input](const KeyEvent& e) { input.Push(e); });
    if (!cl.inputFile.empty())
        if (auto script = input.LoadScript(cl.inputFile); !script) return Fail(script.error());
    ScreenshotTimer* shot = nullptr;
    if (screenshotRun) {
        auto timer = std::make_unique<ScreenshotTimer>(cl.screenshotFile, cl.screenshotAt);
        shot = timer.get();
        engine.AddSystem(std::move(timer));
    }

    AdService::Install(engine, cl.ads ? *cl.ads : DeploymentConfig::current()->ads.adPolicy);
    AnalyticsService::Install(
        engine, !cl.analyticsLogFile.empty() ? std::filesystem::path(cl.analyticsLogFile)
                : options.dataDir.empty()    ? std::filesystem::path()
                                             : options.dataDir / "analytics.jsonl");
    AppEventsService::Install(engine);

    if (auto first = engine.scenes().LoadNow(0); !first) return Fail(first.error());
    if (cl.autoplay) {
        // The player's runs must not depend on this machine's network: the revive offer needs
        // a reachable network, so it is taken as reachable.
        Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        AutoPlayer::Install(engine, {.levels = cl.levels});
    }

    // A closed terminal (SIGHUP) ends the game as an interrupt does: it saves, then quits.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::signal(SIGHUP, OnInterrupt);
    engine.Run(cl.frames, cl.seconds);
    const int playStatus = AutoPlayer::current() ? AutoPlayer::current()->Finish() : 0;
    const bool contentFailed = !engine.scenes().lastError().empty();
    engine.Shutdown();
    Browser::WaitForLaunches();
    if (contentFailed) {
        if (window && !window->offscreen())
            window->ShowError("Blob Rescue", "The game cannot go on: its content is damaged.\n" +
                                                 engine.scenes().lastError());
        return Fail(engine.scenes().lastError());
    }
    if (shot) {
        if (!shot->outcome())
            return Fail(fmt::format("{}: not written (the run ended before {} s)",
                                    cl.screenshotFile, cl.screenshotAt),
                        1);
        if (!*shot->outcome()) return Fail(shot->outcome()->error(), 1);
    }
    return playStatus;
}
