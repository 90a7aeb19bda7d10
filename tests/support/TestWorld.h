#pragma once
// The engine as tests use it: headless, a manual clock of exactly 1/60 s per frame, a fixed
// seed, preferences in memory, and the content of assets/ (or of a fixture folder). Each one is
// a fresh start of the program: the game's process-wide statics begin as a new process has
// them, so a test may play several starts one after another.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/time/Time.h"

namespace br {

class TestWorld {
public:
    struct Options {
        std::filesystem::path assets;  // empty: the game's own assets/
        bool boot = true;              // read project.json and the build list
        // The game's systems as the program installs them (GameModules), without drawing: what a
        // whole game scene needs.
        bool systems = false;
        std::filesystem::path dataDir;  // empty: preferences in memory
    };

    TestWorld() : TestWorld(Options{}) {}
    explicit TestWorld(Options options);
    ~TestWorld();

    Engine& engine() { return *engine_; }

    void Step(int frames = 1);
    // Steps until `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);
    // Steps until `done` holds or `seconds` of unscaled time have passed; whether it holds.
    template <class Pred>
    bool StepUntil(Pred done, double seconds) {
        const double end = Time::unscaledTime + seconds;
        while (!done() && Time::unscaledTime < end)
            Step();
        return done();
    }
    // Loads a build-list scene and steps the frame that activates it.
    void LoadScene(const std::string& name);

    static std::filesystem::path Fixture(const std::string& relative);

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace br
