#pragma once
// Timed sequences written as C++20 coroutines. A member function that returns Routine and
// co_awaits waits is started with Component::StartRoutine; it runs at once up to its first
// wait, then the scheduler resumes it when the wait is over:
//
//     Routine Fighter::Celebrate() {
//         co_await Wait::Seconds(0.5f);           // scaled time; frozen at time scale 0
//         animator->SetTrigger("dance");
//         co_await Wait::Until([this] { return landed_; });
//     }
//
// Every wait, a wait of zero seconds included, resumes in a later frame than the one it began
// in, so a loop of waits can never spin inside one frame. The exceptions are the two waits
// whose point is a place inside a frame: Wait::FixedStep resumes after the next fixed step and
// Wait::EndOfFrame after this frame's rendering.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace br {

struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t {
    None,
    Seconds,
    RealSeconds,
    Until,
    While,
    NextFrame,
    FixedStep,
    EndOfFrame,
    Routine
};

// What a suspended routine waits for; filled in by the awaitables below.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // Seconds, RealSeconds: the clock value to reach
    std::function<bool()> condition;  // Until, While
    uint32_t routine = 0;             // Routine: the routine waited on
    uint64_t beganFrame = 0;
    uint64_t beganFixedStep = 0;
    bool beganAtEndOfFrame = false;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        uint32_t task = 0;  // the scheduler's id of the routine this frame belongs to

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return bool(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine object from inside another routine starts it as a child of the
    // waiting one (stopped with it) and resumes the parent once the child has finished.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::Awaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && {
    return Awaiter{std::move(*this)};
}

// Awaitable that records its wait on the routine's promise and suspends.
struct WaitFor {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

namespace Wait {
WaitFor Seconds(float seconds);      // scaled game time
WaitFor RealSeconds(float seconds);  // unscaled time: goes on at time scale 0
WaitFor Until(std::function<bool()> condition);
WaitFor While(std::function<bool()> condition);
WaitFor NextFrame();
WaitFor FixedStep();
WaitFor EndOfFrame();
// Waits for a routine started elsewhere (with StartRoutine) to finish or be stopped.
WaitFor Finished(RoutineHandle routine);
}  // namespace Wait

}  // namespace br
