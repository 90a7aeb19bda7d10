#pragma once
// One navigation mesh build on a worker thread, from settings and triangles copied when it
// starts. The main thread polls isDone() and takes the result; nothing of the scene is touched
// by the worker. Dropping an unfinished job cancels it without waiting: the worker stops at
// its next step and throws its work away.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshBuildSource.h"
#include "platform/util/Result.h"

namespace br {

class NavMeshData;

class NavMeshBuildJob final {
public:
    using Outcome = Result<std::shared_ptr<NavMeshData>>;

    NavMeshBuildJob(NavMeshBuildSettings settings, std::vector<NavMeshBuildSource> sources);
    ~NavMeshBuildJob();
    NavMeshBuildJob(const NavMeshBuildJob&) = delete;
    NavMeshBuildJob& operator=(const NavMeshBuildJob&) = delete;

    bool isDone() const;
    // Blocks until the worker has finished.
    void Wait() const;
    // The finished mesh or why there is none; once, after isDone().
    Outcome TakeResult();

private:
    struct State {
        NavMeshBuildSettings settings;
        std::vector<NavMeshBuildSource> sources;
        std::atomic<bool> cancelled{false};
        mutable std::mutex mutex;
        std::condition_variable finished;
        std::optional<Outcome> outcome;
    };

    std::shared_ptr<State> state_;
};

}  // namespace br
