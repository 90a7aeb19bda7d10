/*
 * Changes and queries a tween through a weak handle that holds only a key. Calls that change
 * something first go through Edit, which finds the live slot and refuses what its state no longer
 * allows; the queries look the slot up themselves. Setters return the handle whether or not the
 * change was made, so a chain on a dead tween runs through harmlessly. Tweens and sequences share
 * this code and the same kind of slot.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>
#include <limits>

#include "platform/object/Component.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/util/Log.h"

namespace br {

template <class Self>
TweenSlot* TweenHandle<Self>::Edit(const char* option, Lock lock) const {
    // A missing system or a dead tween gives null without a warning, since a handle may well
    // outlive its tween.
    TweenSystem* system = TweenSystem::current_;
    TweenSlot* s = system ? system->Live(key_) : nullptr;
    if (!s) return nullptr;
    // Any lock but None refuses a tween inside a sequence. Started therefore covers both cases,
    // which matters because the sequence has already measured the tween's delay and length.
    if (lock != Lock::None && s->parent.generation != 0) {
        Log::Warning("tweens: {} ignored: the tween is inside a sequence", option);
        return nullptr;
    }
    if (lock == Lock::Started && s->started) {
        Log::Warning("tweens: {} ignored: the tween has already started", option);
        return nullptr;
    }
    return s;
}

template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease) const {
    // Fills in the shape belonging to this ease, so values from an earlier SetEase do not linger.
    EaseShape shape = DefaultShape(ease);
    return SetEase(ease, shape.overshootOrAmplitude, shape.period);
}

template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (TweenSlot* s = Edit("SetEase", Lock::None)) {
        s->ease = ease;
        // Without this, a curve set earlier would stay in use.
        s->useCurve = false;
        s->overshootOrAmplitude = overshootOrAmplitude;
        s->period = period;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetEase(const AnimationCurve& curve) const {
    if (TweenSlot* s = Edit("SetEase", Lock::None)) {
        // Refused before anything is changed, so the earlier ease stays in force.
        if (curve.empty()) {
            Log::Warning("tweens: SetEase ignored: the curve has no keys");
        } else {
            s->curve = curve;
            s->useCurve = true;
        }
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetDelay(float seconds) const {
    // A negative delay counts as none. Once in a sequence the delay is locked, as Place has moved
    // it into the item's time.
    if (TweenSlot* s = Edit("SetDelay", Lock::Started)) s->delay = std::max(0.0f, seconds);
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetLoops(int loops, LoopType type) const {
    if (TweenSlot* s = Edit("SetLoops", Lock::Started)) {
        // Any negative count becomes -1 for endless, and 0 becomes 1: -5 gives -1, 0 gives 1 and 3
        // stays 3. A stored count is thus never 0.
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
        s->loopType = type;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetUpdate(bool ignoreTimeScale) const {
    // Leaves the update phase as it was; the overload below sets both.
    if (TweenSlot* s = Edit("SetUpdate", Lock::Nested)) s->ignoreTimeScale = ignoreTimeScale;
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetUpdate(TweenUpdate phase, bool ignoreTimeScale) const {
    if (TweenSlot* s = Edit("SetUpdate", Lock::Nested)) {
        s->update = phase;
        s->ignoreTimeScale = ignoreTimeScale;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetSpeedBased(bool speedBased) const {
    if (TweenSlot* s = Edit("SetSpeedBased", Lock::Started)) {
        // A sequence's duration is built up from its items, so it cannot be read as a speed.
        if (s->isSequence)
            Log::Warning("tweens: SetSpeedBased ignored: a sequence has no speed");
        else
            s->speedBased = speedBased;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetRelative(bool relative) const {
    // Locked after the start because the plugin is told about it in Start, where the end is worked
    // out.
    if (TweenSlot* s = Edit("SetRelative", Lock::Started)) s->relative = relative;
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetSnapping(bool snapping) const {
    if (TweenSlot* s = Edit("SetSnapping", Lock::None)) s->snapping = snapping;
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetTarget(const Object* target) const {
    // Stores an id and not the pointer; null puts back the default id, which clears the target.
    if (TweenSlot* s = Edit("SetTarget", Lock::None))
        s->target = target ? target->id() : ObjectId{};
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetId(int id) const {
    if (TweenSlot* s = Edit("SetId", Lock::None)) {
        s->intId = id;
        // A flag is needed because every int, 0 included, is a valid id. The string id is
        // separate, so a tween can carry both.
        s->hasIntId = true;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetId(std::string id) const {
    if (TweenSlot* s = Edit("SetId", Lock::None)) s->stringId = std::move(id);
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetTimeScale(float scale) const {
    // Negative scales become 0, so a tween can be frozen this way but not run backwards.
    if (TweenSlot* s = Edit("SetTimeScale", Lock::Nested)) s->timeScale = std::max(0.0f, scale);
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetLink(const Component* link, LinkBehaviour behaviour) const {
    if (TweenSlot* s = Edit("SetLink", Lock::None)) {
        // The id and the pointer must name the same component, so they are set, or cleared by
        // null, together.
        s->link = link ? link->id() : ObjectId{};
        s->linkComponent = link;
        s->linkBehaviour = behaviour;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnStart(std::function<void()> callback) const {
    // The slot keeps one callback of each kind: a second call replaces the first, and an empty
    // function removes it. This holds for the other callback setters too.
    if (TweenSlot* s = Edit("OnStart", Lock::None)) s->onStart = std::move(callback);
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnUpdate(std::function<void()> callback) const {
    if (TweenSlot* s = Edit("OnUpdate", Lock::None)) s->onUpdate = std::move(callback);
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnStepComplete(std::function<void()> callback) const {
    if (TweenSlot* s = Edit("OnStepComplete", Lock::None)) s->onStepComplete = std::move(callback);
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnComplete(std::function<void()> callback) const {
    if (TweenSlot* s = Edit("OnComplete", Lock::None)) s->onComplete = std::move(callback);
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnKill(std::function<void()> callback) const {
    if (TweenSlot* s = Edit("OnKill", Lock::None)) s->onKill = std::move(callback);
    return self();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
    // Edit serves only as a check here. A non-null result also proves that current_ is set, which
    // the calls below rely on.
    if (!Edit(complete ? "Kill(complete)" : "Kill", Lock::Nested)) return;
    if (complete)
        TweenSystem::current_->Complete(key_);
    else
        TweenSystem::current_->Kill(key_, true);
}

template <class Self>
void TweenHandle<Self>::Complete() const {
    if (Edit("Complete", Lock::Nested)) TweenSystem::current_->Complete(key_);
}

template <class Self>
void TweenHandle<Self>::Pause() const {
    // Refused inside a sequence; the sequence itself has to be paused instead.
    if (TweenSlot* s = Edit("Pause", Lock::Nested)) s->paused = true;
}

template <class Self>
void TweenHandle<Self>::Play() const {
    if (TweenSlot* s = Edit("Play", Lock::Nested)) s->paused = false;
}

template <class Self>
void TweenHandle<Self>::Restart() const {
    if (Edit("Restart", Lock::Nested)) TweenSystem::current_->Restart(key_);
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    return TweenSystem::current_ && TweenSystem::current_->IsLive(key_);
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    TweenSystem* system = TweenSystem::current_;
    const TweenSlot* s = system ? system->Live(key_) : nullptr;
    // A tween inside a sequence plays while its outermost sequence does.
    while (s && s->parent.generation != 0) {
        // The tween's own flag counts as well as that of each sequence around it: one paused
        // before it was appended reports false even while the sequence runs.
        if (s->paused) return false;
        s = system->Live(s->parent);
    }
    // If a parent is no longer live, s is null and the answer is false.
    return s && !s->paused;
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    TweenSystem* system = TweenSystem::current_;
    const TweenSlot* s = system ? system->Live(key_) : nullptr;
    if (!s) return 0;
    if (includeLoops) return float(s->elapsed);
    // Takes off the loops already passed: with duration 2, elapsed 5 and loop 2, the result is 1.
    // The sum is done in double so a long-running tween keeps its precision.
    return float(s->elapsed - double(s->duration) * s->loop);
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    TweenSystem* system = TweenSystem::current_;
    const TweenSlot* s = system ? system->Live(key_) : nullptr;
    // Before it starts, a speed-based tween holds a speed in `duration`, not a length, so there is
    // no time to report yet.
    if (!s || (s->speedBased && !s->started)) return 0;
    if (!includeLoops) return s->duration;
    // An endless tween is tested for first, as multiplying by -1 would give a negative length.
    // Otherwise duration 2 with 3 loops gives 6; the delay is not included.
    if (s->loops < 0) return std::numeric_limits<float>::infinity();
    return s->duration * float(s->loops);
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    TweenSystem* system = TweenSystem::current_;
    const TweenSlot* s = system ? system->Live(key_) : nullptr;
    return s ? s->loopsDone : 0;
}

// The template bodies live in this source file, so each handle type has to be instantiated here;
// another one would compile against the header but fail to link.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

}  // namespace br
