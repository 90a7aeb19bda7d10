#include "platform/services/Browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/DeploymentConfig.h"
#include "platform/util/Log.h"

extern char** environ;

namespace br {
namespace {

// xdg-open hands the page to the browser and exits; a thread per launch waits for it, so no
// child is left behind. The log belongs to the main thread, so what went wrong waits in
// `failures` for the next call from there.
struct Launches {
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
    std::vector<std::string> failures;
};
Launches& Running() {
    static Launches* launches = new Launches();  // outlives threads still waiting at exit
    return *launches;
}

void AwaitChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Launches& l = Running();
    std::lock_guard lock(l.mutex);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        l.failures.push_back(
            fmt::format("browser: xdg-open exited with status {}", WEXITSTATUS(status)));
    else if (WIFSIGNALED(status))
        l.failures.push_back(
            fmt::format("browser: xdg-open was ended by signal {}", WTERMSIG(status)));
    --l.running;
    l.done.notify_all();
}

void LogFailures(std::unique_lock<std::mutex>& lock) {
    auto failures = std::move(Running().failures);
    Running().failures.clear();
    lock.unlock();
    for (const auto& line : failures)
        Log::Line(line);
    lock.lock();
}

Result<void> Refuse(std::string_view url, const char* why) {
    Log::Line("browser: refused to open {:?}: {}", url, why);
    return Error{"browser: refused to open the address: " + std::string(why)};
}

}  // namespace

Result<void> Browser::OpenURL(std::string_view url) {
    {
        std::unique_lock lock(Running().mutex);
        LogFailures(lock);
    }
    // 1. Only a page the deployment lists, and only over https.
    if (!url.starts_with("https://")) return Refuse(url, "only https:// addresses are opened");
    const DeploymentConfig* config = DeploymentConfig::current();
    if (!config) return Refuse(url, "no deployment configuration is loaded");
    auto listed = config->webAddresses();
    if (std::find(listed.begin(), listed.end(), url) == listed.end())
        return Refuse(url, "it is none of the deployment's web addresses");

    // 2. xdg-open with the address as its one argument, its input from /dev/null.
    std::string address(url);
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    int error = posix_spawnp(&child, program, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        Log::Line("browser: xdg-open cannot start: {}", std::strerror(error));
        return Error{std::string("browser: xdg-open cannot start: ") + std::strerror(error)};
    }

    // 3. Wait for it off the main thread.
    {
        Launches& l = Running();
        std::lock_guard lock(l.mutex);
        ++l.running;
    }
    std::thread(AwaitChild, child).detach();
    Log::Verbose("browser: opening {}", address);
    return Ok();
}

void Browser::WaitForLaunches() {
    Launches& l = Running();
    std::unique_lock lock(l.mutex);
    // A browser helper that hangs must not hold the game's exit forever.
    const bool finished =
        l.done.wait_for(lock, std::chrono::seconds(10), [&] { return l.running == 0; });
    const int left = l.running;
    LogFailures(lock);
    if (!finished) Log::Line("browser: {} xdg-open still running; not waiting for it", left);
}

}  // namespace br
