#pragma once
// The running engine: owns every engine-wide system and runs one frame at a time in the order
// the whole game relies on:
//
//   input → pending scene load → Start of new components → fixed steps (FixedUpdate, physics
//   step, fixed-step routine waits; as many as the accumulated scaled time asks, at most
//   Time::maxFixedStepsPerFrame) → Update → routines → tweens → LateUpdate → late tweens →
//   deferred destruction → render → end-of-frame routines
//
// Headless runs use a manual clock of exactly 1/60 s per frame, so a run (with a seed) is the
// same every time: the frame loop also waits for a background scene read at the step that
// takes it in, rather than let the machine's speed choose the frame. Windowed runs use the
// real clock, sleep to the target frame rate and load in the background as they play.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/Result.h"

namespace br {

class Assets;
class EngineSystem;
class Lifecycle;
class Prefs;
class RoutineScheduler;
class SceneManager;
class TweenSystem;

struct EngineOptions {
    std::filesystem::path assetsRoot;  // empty: the assets of this build
    std::filesystem::path dataDir;     // empty: preferences in memory only
    uint64_t seed = 0;
    bool headless = true;
    bool realClock = false;  // false: every frame is exactly manualStep long
    double manualStep = 1.0 / 60.0;
};

class Engine final {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    static Engine& Get();

    // Reads assets/project.json (build list, layer names) and opens the preferences.
    Result<void> Boot();
    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    void Step();
    // Runs until `frames` frames (or `seconds` of unscaled time) have passed, until quit, or
    // until a scene load fails (scenes().lastError()); a negative limit means no limit.
    void Run(long frames, double seconds);
    void ApplicationPause(bool paused);
    // OnApplicationQuit to every live component, then the scenes go.
    void Shutdown();

    const EngineOptions& options() const { return options_; }
    SceneManager& scenes() { return *scenes_; }
    Assets& assets() { return *assets_; }
    TweenSystem& tweens() { return *tweens_; }
    RoutineScheduler& routines() { return *routines_; }
    Lifecycle& lifecycle() { return *lifecycle_; }
    Prefs& prefs() { return *prefs_; }

private:
    void AdvanceClock();
    void RunFixedSteps();
    void SyncRoutineClocks();

    EngineOptions options_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Prefs> prefs_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    double fixedAccumulator_ = 0;
    double lastRealTime_ = -1;
    bool shutDown_ = false;
};

}  // namespace br
