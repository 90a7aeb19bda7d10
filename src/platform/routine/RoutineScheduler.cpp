/*
 * Runs coroutines as tasks in a vector, resuming them in three kinds of pass: frame, fixed step
 * and end of frame. Awaiting a wait stores it on the coroutine's promise, and a later pass tests
 * it with Ready and continues the task through Run. Ended tasks leave an empty slot that Compact
 * removes once no pass is using indices. The awaitables reach the scheduler through one global
 * pointer, so it must exist before a routine suspends on them.
 */
#include "platform/routine/RoutineScheduler.h"

#include <exception>

#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {
namespace {
RoutineScheduler* g_scheduler = nullptr;
}

// Once this returns, the coroutine goes to its final suspend point, so Run sees it as done and
// kills it like one that ended normally.
void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the frame goes on.
    try {
        // Rethrows the exception being handled, the way to get at its type and message here.
        throw;
    } catch (const std::exception& e) {
        Log::Warning("a routine stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Warning("a routine stopped on an unknown exception");
    }
}

RoutineScheduler::RoutineScheduler() {
    BR_ASSERT(g_scheduler == nullptr, "one routine scheduler at a time");
    g_scheduler = this;
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    if (g_scheduler == this) g_scheduler = nullptr;
}

RoutineScheduler& RoutineScheduler::Get() {
    BR_REQUIRE(g_scheduler != nullptr, "routines need a running engine");
    return *g_scheduler;
}

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine) {
    return RoutineHandle{Launch(owner, 0, std::move(routine))};
}

// An empty routine yields id 0, the handle that tests false. The id, promise and index entry are
// set before the first run because a co_await in that run looks its own task up by id. The routine
// may already be over when the id is returned.
uint32_t RoutineScheduler::Launch(ObjectId owner, uint32_t parent, Routine routine) {
    if (!routine) return 0;
    uint32_t id = nextId_++;
    Routine::Handle h = routine.Release();
    h.promise().task = id;
    index_[id] = tasks_.size();
    tasks_.push_back(Task{id, owner, h, parent});
    Run(tasks_.size() - 1);  // runs at once, up to its first wait
    return id;
}

// The child starts inside the parent's suspension and inherits its owner. The reference w stays
// valid while Launch grows tasks_, because the promise lives in the coroutine frame and not in the
// vector. A child that finishes at once still holds the parent until a later frame.
void Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    RoutineScheduler& s = RoutineScheduler::Get();
    uint32_t parentTask = parent.promise().task;
    int at = s.IndexOf(parentTask);
    ObjectId owner = at >= 0 ? s.tasks_[size_t(at)].owner : ObjectId{};
    WaitState& w = parent.promise().wait;
    w = WaitState{};
    w.kind = WaitKind::Routine;
    w.beganFrame = s.frame;
    w.routine = s.Launch(owner, parentTask, std::move(child));
}

void WaitFor::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineScheduler& s = RoutineScheduler::Get();
    WaitState& w = h.promise().wait;
    w = std::move(state);
    w.beganFrame = s.frame;
    w.beganFixedStep = s.fixedStep;
    w.beganAtEndOfFrame = s.phase_ == RoutineScheduler::Phase::EndOfFrame;
    // Until now the field held a duration; here it becomes a deadline, so time counts from the
    // await and not from when the wait was built. 0.5 seconds awaited at 12.0 ends at 12.5.
    if (w.kind == WaitKind::Seconds) w.until += s.scaledTime;
    if (w.kind == WaitKind::RealSeconds) w.until += s.unscaledTime;
}

namespace Wait {
namespace {
WaitFor Make(WaitKind kind, double seconds = 0, std::function<bool()> condition = {}) {
    WaitFor w;
    w.state.kind = kind;
    w.state.until = seconds;
    w.state.condition = std::move(condition);
    return w;
}
}  // namespace

WaitFor Seconds(float seconds) {
    return Make(WaitKind::Seconds, seconds);
}
WaitFor RealSeconds(float seconds) {
    return Make(WaitKind::RealSeconds, seconds);
}
WaitFor Until(std::function<bool()> c) {
    return Make(WaitKind::Until, 0, std::move(c));
}
WaitFor While(std::function<bool()> c) {
    return Make(WaitKind::While, 0, std::move(c));
}
WaitFor NextFrame() {
    return Make(WaitKind::NextFrame);
}
WaitFor FixedStep() {
    return Make(WaitKind::FixedStep);
}
WaitFor EndOfFrame() {
    return Make(WaitKind::EndOfFrame);
}
// If that routine is already over, the wait still lasts until the next frame's pass.
WaitFor Finished(RoutineHandle routine) {
    WaitFor w = Make(WaitKind::Routine);
    w.state.routine = routine.id;
    return w;
}
}  // namespace Wait

// Works by index because the routine may start others, and growing the vector would leave a
// reference dangling.
void RoutineScheduler::Run(size_t index) {
    Routine::Handle h = tasks_[index].handle;
    tasks_[index].executing = true;
    h.resume();
    // The vector may have grown while the routine ran, but it never shrinks here.
    Task& t = tasks_[index];
    // Must be cleared before Kill, which would otherwise only set stopRequested again and never
    // destroy the frame.
    t.executing = false;
    if (h.done() || t.stopRequested) Kill(index);
}

// Destroys a suspended task and then, recursively, its children. A routine that stops itself is
// only marked here; its children live on until Run calls Kill again after it suspends.
void RoutineScheduler::Kill(size_t index) {
    Task& t = tasks_[index];
    if (!t.handle) return;
    uint32_t id = t.id;
    if (t.executing) {
        // Its code is on the stack right now; the frame is destroyed once it suspends.
        t.stopRequested = true;
        return;
    }
    Routine::Handle h = t.handle;
    // Emptied before destroy, so that destructors of the routine's locals which call back into the
    // scheduler find the task already gone.
    t.handle = {};
    needsCompact_ = true;
    h.destroy();
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].handle && tasks_[i].parent == id) Kill(i);
}

// The frame test stands before the conditions, so a condition is not called in the frame its wait
// began.
bool RoutineScheduler::Ready(const WaitState& w, Phase phase) const {
    const bool laterFrame = frame > w.beganFrame;
    switch (w.kind) {
        case WaitKind::Seconds:
            return phase == Phase::Frame && laterFrame && scaledTime >= w.until;
        case WaitKind::RealSeconds:
            return phase == Phase::Frame && laterFrame && unscaledTime >= w.until;
        case WaitKind::Until:
            return phase == Phase::Frame && laterFrame && w.condition();
        case WaitKind::While:
            return phase == Phase::Frame && laterFrame && !w.condition();
        case WaitKind::NextFrame:
            return phase == Phase::Frame && laterFrame;
        case WaitKind::FixedStep:
            return phase == Phase::FixedStep && fixedStep > w.beganFixedStep;
        case WaitKind::EndOfFrame:
            // A wait begun in the body of frame 7 ends with frame 7; one begun during that frame's
            // end pass waits for frame 8, so a loop of them runs once a frame.
            return phase == Phase::EndOfFrame && (laterFrame || !w.beganAtEndOfFrame);
        case WaitKind::Routine:
            return phase == Phase::Frame && laterFrame && !IsRunning(RoutineHandle{w.routine});
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(Phase phase) {
    phase_ = phase;
    // Routines started during this pass already ran up to their first wait.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        Task& t = tasks_[i];
        if (!t.handle || t.executing) continue;
        // Checked before resuming, since a member coroutine would go on using its destroyed
        // object. Tasks without an owner skip the test.
        if (t.owner && !ObjectRegistry::IsAlive(t.owner)) {
            Kill(i);
            continue;
        }
        if (Ready(t.handle.promise().wait, phase)) Run(i);
    }
    phase_ = Phase::Outside;
    // Left until the loop is over, because removing slots earlier would shift the indices that it
    // and Run rely on.
    if (needsCompact_) Compact();
}

void RoutineScheduler::ResumeFrame() {
    Resume(Phase::Frame);
}
void RoutineScheduler::ResumeFixedStep() {
    Resume(Phase::FixedStep);
}
void RoutineScheduler::ResumeEndOfFrame() {
    Resume(Phase::EndOfFrame);
}

// Keeps the remaining tasks in order, so they go on being resumed in the order they were started.
void RoutineScheduler::Compact() {
    std::erase_if(tasks_, [](const Task& t) { return !t.handle; });
    index_.clear();
    for (size_t i = 0; i < tasks_.size(); ++i)
        index_[tasks_[i].id] = i;
    needsCompact_ = false;
}

// The index may still list a killed task until Compact runs, hence the check for a live handle.
int RoutineScheduler::IndexOf(uint32_t id) const {
    auto it = index_.find(id);
    if (it == index_.end() || it->second >= tasks_.size()) return -1;
    const Task& t = tasks_[it->second];
    return t.id == id && t.handle ? int(it->second) : -1;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    int at = IndexOf(handle.id);
    if (at >= 0) Kill(size_t(at));
}

void RoutineScheduler::StopAll(ObjectId owner) {
    // Without this, an empty owner would match every task that has none.
    if (!owner) return;
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].handle && tasks_[i].owner == owner) Kill(i);
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < tasks_.size(); ++i)
        Kill(i);
    // Inside a pass the slots stay, and Resume compacts them when it ends.
    if (phase_ == Phase::Outside) Compact();
}

// A routine told to stop while executing counts as ended at once, even though its frame still
// exists.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    int at = IndexOf(handle.id);
    return at >= 0 && !tasks_[size_t(at)].stopRequested;
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (const Task& t : tasks_)
        if (t.handle && !t.stopRequested) ++n;
    return n;
}

}  // namespace br
