/*
 * Runs one mesh build on a detached thread and hands over its outcome through a state shared by
 * job and worker. The worker publishes the outcome under the mutex, and isDone, Wait and
 * TakeResult read it under the same one. The destructor only raises the cancel flag, which the
 * builder is given a pointer to.
 */
#include "platform/nav/NavMeshBuildJob.h"

#include <fmt/format.h>
#include <system_error>
#include <thread>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {

NavMeshBuildJob::NavMeshBuildJob(NavMeshBuildSettings settings,
                                 std::vector<NavMeshBuildSource> sources)
    : state_(std::make_shared<State>()) {
    // Filled in before the thread starts; from then on only the worker touches settings and
    // sources, so they need no lock.
    state_->settings = settings;
    state_->sources = std::move(sources);
    // The worker holds the state too, so the job may go before the worker does.
    auto work = [state = state_] {
        Outcome outcome = Error{"navigation mesh: the build did not run"};
        try {
            outcome = NavMeshBuilder::BuildNavMeshData(state->settings, state->sources,
                                                       &state->cancelled);
        } catch (const std::exception& e) {  // out of memory; never out of the worker thread
            outcome = Error{fmt::format("navigation mesh: {}", e.what())};
        }
        // Frees the triangles now, not when the job is dropped.
        state->sources.clear();
        std::lock_guard lock(state->mutex);
        state->outcome.emplace(std::move(outcome));
        state->finished.notify_all();
    };
    try {
        std::thread(work).detach();
    } catch (const std::system_error& e) {
        Log::Warning("navigation mesh: no worker thread ({}); building on this one", e.what());
        // Blocks the constructor for the whole build; the outcome is already there when it
        // returns.
        work();
    }
}

NavMeshBuildJob::~NavMeshBuildJob() {
    state_->cancelled = true;
}

bool NavMeshBuildJob::isDone() const {
    std::lock_guard lock(state_->mutex);
    return state_->outcome.has_value();
}

void NavMeshBuildJob::Wait() const {
    std::unique_lock lock(state_->mutex);
    // The predicate returns at once if the build finished before the wait began.
    state_->finished.wait(lock, [this] { return state_->outcome.has_value(); });
}

NavMeshBuildJob::Outcome NavMeshBuildJob::TakeResult() {
    std::lock_guard lock(state_->mutex);
    if (!BR_ASSERT(state_->outcome.has_value(), "a build's result taken before it finished"))
        return Error{"navigation mesh: the build has not finished"};
    Outcome outcome = std::move(*state_->outcome);
    // isDone turns false again after this, so a result can be taken once and Wait must not follow.
    state_->outcome.reset();
    return outcome;
}

}  // namespace br
