#pragma once
// What Tween and Sequence handles share: the options a tween is set up with (each returns the
// handle, so they chain) and the operations on a running tween. A handle is weak: once its
// tween is dead (completed, killed, or its target destroyed) every option and operation does
// nothing and IsActive() reads false, so keeping one in a member is always safe.
//
// Timing options (delay, loops, speed-based, relative) are fixed once the tween has started
// or gone into a sequence; setting them later logs a warning and changes nothing. A tween in
// a sequence is played by the sequence: it cannot be killed, paused or completed on its own.

#include <functional>
#include <string>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenKey.h"
#include "platform/tween/TweenOptions.h"

namespace br {

class AnimationCurve;
class Component;
class Object;
class TweenSystem;
struct TweenSlot;

template <class Self>
class TweenHandle {
public:
    TweenHandle() = default;

    // The default ease of a tween is the system's defaultEase (OutQuad); a sequence's Linear.
    Self SetEase(Ease ease) const;
    // Back: the overshoot. Elastic: the amplitude (1 or more) and the period (0: its own).
    Self SetEase(Ease ease, float overshootOrAmplitude, float period = 0) const;
    // An authored curve over normalised time: its keys' time range is stretched over the
    // tween, and its value is the progress (0 start, 1 end).
    Self SetEase(const AnimationCurve& curve) const;
    Self SetDelay(float seconds) const;
    // loops: how many times it plays; -1 plays forever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // true: moves with real time, on at time scale 0 (pause menus, UI).
    Self SetUpdate(bool ignoreTimeScale) const;
    Self SetUpdate(TweenUpdate phase, bool ignoreTimeScale = false) const;
    // The duration given at creation is read as units (or degrees) per second.
    Self SetSpeedBased(bool speedBased = true) const;
    // The end value given at creation is an offset from the value when the tween starts.
    Self SetRelative(bool relative = true) const;
    // Rounds the values written to whole units.
    Self SetSnapping(bool snapping = true) const;
    // Kill-by-target finds it; and it dies, silently, with the target.
    Self SetTarget(const Object* target) const;
    Self SetId(int id) const;
    Self SetId(std::string id) const;
    Self SetTimeScale(float scale) const;
    // Ties the tween to a component's life (see LinkBehaviour). Inside a sequence only the
    // component's destruction counts; the sequence itself may be linked for the rest.
    Self SetLink(const Component* link,
                 LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) const;

    // Callbacks run on the main thread, inside the tween update. A callback may kill or make
    // tweens, this one included.
    Self OnStart(std::function<void()> callback) const;         // after the delay, once
    Self OnUpdate(std::function<void()> callback) const;        // each time a value is written
    Self OnStepComplete(std::function<void()> callback) const;  // at the end of every loop
    Self OnComplete(std::function<void()> callback) const;      // at the very end
    Self OnKill(std::function<void()> callback) const;          // when it dies, however

    // complete: jump to the end first, with OnComplete. Either way OnKill runs.
    void Kill(bool complete = false) const;
    // Jumps to the end (an endless tween: the end of its current loop), runs OnComplete and
    // dies.
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Back to the start and its delay, values rewound, playing.
    void Restart() const;

    bool IsActive() const;
    bool IsPlaying() const;
    // Played time without the delay; includeLoops false gives the time into the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Every loop's worth, or one loop's; infinity for endless loops. A speed-based tween
    // knows its duration only once it has started and reads 0 before.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    TweenKey key() const { return key_; }
    bool operator==(const TweenHandle&) const = default;

protected:
    explicit TweenHandle(TweenKey key) : key_(key) {}

    TweenKey key_;

private:
    enum class Lock { None, Nested, Started };
    TweenSlot* Edit(const char* option, Lock lock) const;
    Self self() const { return static_cast<const Self&>(*this); }
};

}  // namespace br
