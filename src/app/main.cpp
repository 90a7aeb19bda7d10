// blob-rescue: starts the engine, loads the first scene of the build list and runs the game.
// Exit status 0 on success, 2 on a bad argument or bad content, with the reason on stderr.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Log.h"

namespace {

void OnInterrupt(int) {
    br::Application::quitRequested = true;
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "blob-rescue: %s\n", reason.c_str());
    return 2;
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
    Log::SetVerbose(cl.verbose);

    std::error_code ec;
    std::filesystem::create_directories(cl.dataDir, ec);
    if (ec)
        Log::Warning("cannot create the data directory {}: {}; progress stays in memory",
                     cl.dataDir, ec.message());

    EngineOptions options;
    options.dataDir = ec ? std::filesystem::path() : std::filesystem::path(cl.dataDir);
    options.seed = cl.seed ? *cl.seed : std::random_device{}();
    // The window arrives with the rendering layer; until then every run is headless.
    options.headless = true;
    options.realClock = false;
    if (!cl.headless) Log::Line("no window yet: running headless");
    Log::Verbose("seed {} (repeat this run with --seed {})", options.seed, options.seed);

    Engine engine(options);
    if (auto boot = engine.Boot(); !boot) return Fail(boot.error());
    if (auto first = engine.scenes().LoadNow(0); !first) return Fail(first.error());

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    engine.Run(cl.frames, cl.seconds);
    const bool contentFailed = !engine.scenes().lastError().empty();
    engine.Shutdown();
    if (contentFailed) return Fail(engine.scenes().lastError());
    return 0;
}
