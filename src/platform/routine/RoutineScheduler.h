#pragma once
// Owns every running routine and resumes each at the point of the frame its wait names:
// after Update for time, condition and next-frame waits, after each fixed step for fixed-step
// waits, after rendering for end-of-frame waits. A routine belongs to an owner (a component);
// it stops when the owner is disabled or destroyed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/object/ObjectId.h"
#include "platform/routine/Routine.h"

namespace br {

class RoutineScheduler final {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    static RoutineScheduler& Get();

    RoutineHandle Start(ObjectId owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(ObjectId owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t count() const;

    // The phases of a frame, called by the engine's loop.
    void ResumeFrame();
    void ResumeFixedStep();
    void ResumeEndOfFrame();

    // Clocks and counters the waits are measured against; the engine keeps them current.
    double scaledTime = 0;
    double unscaledTime = 0;
    uint64_t frame = 0;
    uint64_t fixedStep = 0;

private:
    friend struct WaitFor;
    friend struct Routine::Awaiter;

    struct Task {
        uint32_t id = 0;
        ObjectId owner;
        Routine::Handle handle;
        uint32_t parent = 0;  // a routine started by awaiting it stops with its parent
        bool executing = false;
        bool stopRequested = false;
    };

    enum class Phase { Outside, Frame, FixedStep, EndOfFrame };
    bool Ready(const WaitState& w, Phase phase) const;
    void Resume(Phase phase);
    void Run(size_t index);
    uint32_t Launch(ObjectId owner, uint32_t parent, Routine routine);
    void Kill(size_t index);
    int IndexOf(uint32_t id) const;
    void Compact();

    std::vector<Task> tasks_;  // in start order; dead ones have no handle until compacted
    std::unordered_map<uint32_t, size_t> index_;
    uint32_t nextId_ = 1;
    Phase phase_ = Phase::Outside;
    bool needsCompact_ = false;
};

}  // namespace br
