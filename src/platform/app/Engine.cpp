/*
 * Owns the game's subsystems and drives them frame by frame. Construction sets the global time,
 * random and application state and creates each subsystem with placeholder scenes and preferences;
 * Boot then swaps in the real ones from the project file and data directory. Run repeats Step
 * until a limit, a quit request or a scene error, and Step moves the clock before anything else
 * reads it. Time holds the clock that these methods share, and routines get their own copy of it
 * before they resume. Shutdown ends the game while every subsystem still exists, and the
 * destructor then frees them.
 */
#include "platform/app/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/EngineSystem.h"
#include "platform/content/Assets.h"
#include "platform/content/Json.h"
#include "platform/object/Layers.h"
#include "platform/object/Lifecycle.h"
#include "platform/prefs/Prefs.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

namespace br {
namespace {
Engine* g_engine = nullptr;

double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// assets/project.json: {"scenes": ["scenes/Loading.json", ...], "layers": {"8": "Floor"}}
Result<std::vector<std::string>> ReadProject(Assets& assets) {
    const std::string file = "assets/project.json";
    auto text = assets.ReadText("project.json");
    if (!text) return Error{text.error()};
    auto parsed = ParseJson(text.value(), file);
    if (!parsed) return Error{parsed.error()};
    const auto& doc = parsed.value();
    if (!doc.is_object()) return Error{file + ": /: an object with scenes and layers"};
    // Unknown keys are refused, so a misspelt "layer" is reported instead of leaving the names
    // silently unset.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes" && it.key() != "layers")
            return Error{file + ": /" + it.key() + ": a key of the project (scenes or layers)"};
    std::vector<std::string> scenes;
    if (!doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty())
        return Error{file + ": /scenes: a list of scene files"};
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& s = doc["scenes"][i];
        if (!s.is_string())
            return Error{file + ": /scenes/" + std::to_string(i) + ": a scene file"};
        scenes.push_back(s.get<std::string>());
    }
    Layers::ResetNames();
    if (doc.contains("layers")) {
        if (!doc["layers"].is_object()) return Error{file + ": /layers: an object of layer names"};
        for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
            const std::string where = file + ": /layers/" + it.key();
            int layer = -1;
            try {
                size_t used = 0;
                layer = std::stoi(it.key(), &used);
                // stoi stops at the first character it cannot use: "8x" gives 8 with used at 1 of
                // 2 characters, so it is refused. Text without a number, or one too big for an
                // int, throws instead.
                if (used != it.key().size()) layer = -1;
            } catch (const std::exception&) {
                layer = -1;
            }
            if (layer < 0 || layer > 31) return Error{where + ": a layer number from 0 to 31"};
            if (!it.value().is_string()) return Error{where + ": a layer name"};
            Layers::SetName(layer, it.value().get<std::string>());
        }
    }
    return scenes;
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    BR_ASSERT(g_engine == nullptr, "one engine at a time");
    g_engine = this;
    if (options_.assetsRoot.empty()) options_.assetsRoot = BR_SOURCE_ASSETS;
    Time::Reset();
    Application::quitRequested = false;
    Application::isHeadless = options_.headless;
    Application::persistentDataPath = options_.dataDir.string();
    Random::InitState(options_.seed);
    lifecycle_ = std::make_unique<Lifecycle>();
    routines_ = std::make_unique<RoutineScheduler>();
    tweens_ = std::make_unique<TweenSystem>();
    assets_ = std::make_unique<Assets>(options_.assetsRoot);
    // The scene list stays empty until Boot has read the project file.
    scenes_ = std::make_unique<SceneManager>(*assets_, std::vector<std::string>{});
    scenes_->SetWaitForBackgroundReads(!options_.realClock);
    prefs_ = std::make_unique<Prefs>();  // in memory until Boot opens the data directory
}

Engine::~Engine() {
    Shutdown();
    // Scenes go first: their OnDestroy calls may still use tweens, routines and assets.
    systems_.clear();
    scenes_.reset();
    assets_.reset();
    tweens_.reset();
    routines_.reset();
    lifecycle_.reset();
    prefs_.reset();
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() {
    BR_REQUIRE(g_engine != nullptr, "no engine is running");
    return *g_engine;
}

// When the project file is bad this returns before replacing anything, so the engine keeps its
// empty scene list and in-memory preferences.
Result<void> Engine::Boot() {
    auto scenes = ReadProject(*assets_);
    if (!scenes) return Error{scenes.error()};
    // Releasing the old manager first means the two never exist together; plain assignment would
    // build the new one while the old was still alive. The preferences below are replaced the same
    // way.
    scenes_ = nullptr;
    scenes_ = std::make_unique<SceneManager>(*assets_, std::move(scenes.value()));
    scenes_->SetWaitForBackgroundReads(!options_.realClock);
    prefs_.reset();
    prefs_ = options_.dataDir.empty() ? std::make_unique<Prefs>()
                                      : std::make_unique<Prefs>(options_.dataDir);
    if (!options_.dataDir.empty()) Log::OpenFile(options_.dataDir / "blob-rescue.log");
    return Ok();
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
}

void Engine::AdvanceClock() {
    double dt = options_.manualStep;
    if (options_.realClock) {
        double now = RealSeconds();
        // The first real-clock frame has no earlier reading to subtract, so it takes the manual
        // step.
        dt = lastRealTime_ < 0 ? options_.manualStep : now - lastRealTime_;
        lastRealTime_ = now;
    }
    // A long stall counts as maximumDeltaTime at most. Unscaled time adds this clamped value too,
    // so it can fall behind the wall clock.
    dt = std::clamp(dt, 0.0, double(Time::maximumDeltaTime));
    Time::unscaledDeltaTime = float(dt);
    // A negative time scale acts as 0: scaled time stops but never runs backwards.
    Time::deltaTime = float(dt * std::max(0.0f, Time::timeScale));
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    Time::timeSinceLevelLoad += Time::deltaTime;
    ++Time::frameCount;
}

// Must run before routines resume, or they would compare their waits with an old time or frame.
void Engine::SyncRoutineClocks() {
    routines_->scaledTime = Time::time;
    routines_->unscaledTime = Time::unscaledTime;
    routines_->frame = Time::frameCount;
}

// Spends the frame's scaled time in whole fixed steps and carries the rest over: a 0.05 s frame
// with a 0.02 s step runs two and leaves 0.01 s. At time scale 0 nothing accumulates.
void Engine::RunFixedSteps() {
    const float frameDelta = Time::deltaTime;
    fixedAccumulator_ += frameDelta;
    int steps = 0;
    // A small tolerance keeps 1/60 s frames from drifting a step late against a 0.02 s step.
    while (Time::fixedDeltaTime > 0 && fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime) {
        if (steps == Time::maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // the game fell behind; drop the backlog rather than spiral
            break;
        }
        // Copied once, so a callback that changes fixedDeltaTime affects the next step and not the
        // rest of this one.
        const float step = Time::fixedDeltaTime;
        fixedAccumulator_ -= step;
        ++steps;
        Time::inFixedStep = true;
        // Fixed callbacks read the step length from deltaTime; the frame's own value is put back
        // after the loop.
        Time::deltaTime = step;
        Time::fixedTime += step;
        lifecycle_->RunFixedUpdate();
        for (auto& s : systems_)
            s->FixedStep(step);
        ++routines_->fixedStep;
        SyncRoutineClocks();
        routines_->ResumeFixedStep();
    }
    Time::inFixedStep = false;
    Time::deltaTime = frameDelta;
}

void Engine::Step() {
    AdvanceClock();
    for (auto& s : systems_)
        s->BeginFrame();
    scenes_->ProcessPendingLoad();
    lifecycle_->RunStarts();
    RunFixedSteps();
    SyncRoutineClocks();
    lifecycle_->RunUpdate();
    routines_->ResumeFrame();
    tweens_->Update(TweenUpdate::Normal, Time::deltaTime, Time::unscaledDeltaTime);
    lifecycle_->RunLateUpdate();
    tweens_->Update(TweenUpdate::Late, Time::deltaTime, Time::unscaledDeltaTime);
    lifecycle_->RunDestructions(Time::time);
    for (auto& s : systems_)
        s->Render();
    routines_->ResumeEndOfFrame();
    for (auto& s : systems_)
        s->EndFrame();
}

// A negative limit means none. Limits are tested before each frame, so 0 frames or 0 seconds runs
// nothing, and seconds are counted in the engine's unscaled time.
void Engine::Run(long frames, double seconds) {
    const double start = Time::unscaledTime;
    for (long n = 0; frames < 0 || n < frames; ++n) {
        if (seconds >= 0 && Time::unscaledTime - start >= seconds) break;
        if (Application::quitRequested) break;
        // The game cannot go on without the content it asked for; the caller reports it.
        if (!scenes_->lastError().empty()) break;
        bool systemQuit = false;
        for (auto& s : systems_)
            systemQuit = systemQuit || s->QuitRequested();
        if (systemQuit) break;
        const double began = RealSeconds();
        Step();
        if (options_.realClock && Application::targetFrameRate > 0) {
            // Sleeps for what is left of the frame: at 60 frames per second a 5 ms step leaves
            // about 11.7 ms.
            double wait = 1.0 / Application::targetFrameRate - (RealSeconds() - began);
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

void Engine::ApplicationPause(bool paused) {
    lifecycle_->ApplicationPause(paused);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the callbacks run, so a nested call returns at once, as does the destructor's
    // call after an explicit shutdown.
    shutDown_ = true;
    lifecycle_->ApplicationQuit();
    scenes_->DestroyAllScenes();
    // Closed last, so the log file stays open while quit and destroy callbacks run.
    Log::CloseFile();
}

}  // namespace br
