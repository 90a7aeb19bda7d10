// The frame's update and the playing of tweens and sequences: the delay, the start, and going
// to a point of a tween's time with its loops, ease and callbacks. A sequence plays its
// children by going to a point of each child's own time, so nested sequences, loops inside
// loops and yoyos all take the same path.

#include <algorithm>
#include <limits>

#include "platform/object/Component.h"
#include "platform/tween/TweenSystem.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {
namespace {

double FullDuration(const TweenSlot& s) {
    return s.loops < 0 ? std::numeric_limits<double>::infinity() : double(s.duration) * s.loops;
}

bool TargetsAlive(const TweenSlot& s) {
    if (s.target && !ObjectRegistry::IsAlive(s.target)) return false;
    if (s.link && !ObjectRegistry::IsAlive(s.link)) return false;
    return true;
}

// Where a point of played time falls: the loop it lies in, how far into that loop (0 to 1), and
// how many loops lie wholly behind it. The very end belongs to the last loop (its end), every
// other loop boundary to the start of the next loop.
struct LoopPoint {
    int loop;
    double fraction;
    int done;
};

LoopPoint PointOf(const TweenSlot& s, double elapsed) {
    if (s.loops >= 0 && elapsed >= FullDuration(s)) return {std::max(0, s.loops - 1), 1, s.loops};
    if (s.duration <= 0) return {0, 0, 0};
    double x = elapsed / s.duration;  // never negative, so truncation is the floor
    int loop = int(x);
    return {loop, x - loop, loop};
}

float EaseAt(const TweenSlot& s, float x) {
    if (s.useCurve) {
        float a = s.curve.startTime(), b = s.curve.endTime();
        return s.curve.Evaluate(a + (b - a) * x);
    }
    return Evaluate(s.ease, x, s.overshootOrAmplitude, s.period);
}

// A yoyo plays its odd loops backwards through the same ease, so the way back retraces the
// way there.
float Mirrored(const TweenSlot& s, int loop, float x) {
    return s.loopType == LoopType::Yoyo && loop % 2 == 1 ? 1 - x : x;
}

float Progress(const TweenSlot& s, const LoopPoint& at) {
    float x = s.duration > 0 ? float(at.fraction) : 1.0f;
    return EaseAt(s, Mirrored(s, at.loop, x));
}

// Where the playhead of a sequence stands at a point of one of its loops: the ease bends
// time itself, and stays inside the timeline.
double TimelineAt(const TweenSlot& s, int loop, double fraction) {
    double d = s.duration;
    if (d <= 0) return 0;
    if (!s.useCurve && s.ease == Ease::Linear)
        return (s.loopType == LoopType::Yoyo && loop % 2 == 1 ? 1 - fraction : fraction) * d;
    float x = Mirrored(s, loop, float(fraction));
    return std::clamp(double(EaseAt(s, x)), 0.0, 1.0) * d;
}

}  // namespace

void TweenSystem::Update(TweenUpdate phase, float scaledDelta, float unscaledDelta) {
    if (!BR_ASSERT(!updating_, "the tween update ran inside itself")) return;
    updating_ = true;
    // Indexing, not iterators: callbacks may make tweens, which lands them at the end of the
    // list, and they take their zero-time first step in this same pass.
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenKey key = active_[i];
        TweenSlot* s = Live(key);
        if (!s || s->parent.generation != 0) {
            stale_ = true;
            continue;
        }
        if (s->update != phase || !Runnable(key, *s) || s->paused) continue;
        float dt = 0;
        if (s->fresh)
            s->fresh = false;
        else
            dt = (s->ignoreTimeScale ? unscaledDelta : scaledDelta) * timeScale * s->timeScale;
        Advance(key, dt);
    }
    updating_ = false;
    if (stale_) Compact();
}

bool TweenSystem::Invoke(TweenKey key, std::function<void()> TweenSlot::*callback) {
    TweenSlot& s = slot(key.index);
    if (!(s.*callback)) return true;  // callers hold a live tween
    Use use(*this, key.index);
    // Moved out while it runs: a callback may set a new callback in its own place.
    std::function<void()> run = std::move(s.*callback);
    run();
    if (!(s.*callback)) s.*callback = std::move(run);
    return IsLive(key);
}

bool TweenSystem::Runnable(TweenKey key, TweenSlot& s) {
    if (!TargetsAlive(s)) {
        Kill(key, false);
        return false;
    }
    if (s.link && s.linkBehaviour != LinkBehaviour::KillOnDestroy &&
        !s.linkComponent->isActiveAndEnabled()) {
        if (s.linkBehaviour == LinkBehaviour::KillOnDisable) Kill(key, true);
        return false;
    }
    return true;
}

void TweenSystem::Advance(TweenKey key, float dt) {
    TweenSlot& s = slot(key.index);
    Use use(*this, key.index);
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        dt = s.delayElapsed - s.delay;  // what is left of the frame goes to the tween
        s.delayElapsed = s.delay;
    }
    if (!s.started && !Start(key, true)) return;
    if (!Goto(key, s.elapsed + double(dt), true)) return;
    if (s.completeFired) Kill(key, true);
}

bool TweenSystem::Start(TweenKey key, bool callbacks) {
    TweenSlot& s = slot(key.index);
    Use use(*this, key.index);
    if (!TargetsAlive(s)) {
        Kill(key, false);
        return false;
    }
    s.started = true;
    if (s.isSequence) {
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
        if (s.loopType == LoopType::Incremental) {
            Log::Warning("tweens: a sequence cannot loop incrementally; it restarts instead");
            s.loopType = LoopType::Restart;
        }
    } else if (s.plugin) {
        float distance = s.plugin->Start(s.relative);
        if (!IsLive(key)) return false;
        if (s.speedBased && s.plugin->SupportsSpeed())
            s.duration = s.duration > 0 ? distance / s.duration : 0;
    }
    if (s.loops < 0 && s.duration <= 0) {
        // Endless loops of no length would never let the frame end.
        Log::Warning("tweens: an endless tween that takes no time plays once");
        s.loops = 1;
    }
    return callbacks ? Invoke(key, &TweenSlot::onStart) : true;
}

bool TweenSystem::Goto(TweenKey key, double elapsed, bool callbacks) {
    return slot(key.index).isSequence ? GotoSequence(key, elapsed, callbacks)
                                      : GotoTweener(key, elapsed, callbacks);
}

bool TweenSystem::GotoTweener(TweenKey key, double elapsed, bool callbacks) {
    TweenSlot& s = slot(key.index);
    Use use(*this, key.index);
    if (!TargetsAlive(s)) {
        Kill(key, false);
        return false;
    }
    double e = std::clamp(elapsed, 0.0, FullDuration(s));
    s.elapsed = e;
    LoopPoint at = PointOf(s, e);
    s.loop = at.loop;
    if (s.plugin) {
        int increments = s.loopType == LoopType::Incremental ? at.loop : 0;
        s.plugin->Apply(Progress(s, at), increments, s.snapping);
        if (!IsLive(key)) return false;
    }
    return FinishLoops(key, e, at.done, callbacks);
}

bool TweenSystem::GotoSequence(TweenKey key, double elapsed, bool callbacks) {
    TweenSlot& s = slot(key.index);
    Use use(*this, key.index);
    if (!TargetsAlive(s)) {
        Kill(key, false);
        return false;
    }
    double e = std::clamp(elapsed, 0.0, FullDuration(s));
    bool forward = e >= s.elapsed;
    s.elapsed = e;
    LoopPoint at = PointOf(s, e);
    if (forward) {
        while (s.loop < at.loop) {
            if (!MoveTimeline(key, TimelineAt(s, s.loop, 1), callbacks)) return false;
            ++s.loop;
            if (s.loopsDone < s.loop) {
                s.loopsDone = s.loop;
                if (callbacks && !Invoke(key, &TweenSlot::onStepComplete)) return false;
            }
            if (s.loopType != LoopType::Yoyo) {
                if (!MoveTimeline(key, 0, false)) return false;
                s.rewound = true;
            }
        }
    } else {
        while (s.loop > at.loop) {
            if (!MoveTimeline(key, TimelineAt(s, s.loop, 0), callbacks)) return false;
            --s.loop;
            if (s.loopType != LoopType::Yoyo && !MoveTimeline(key, s.duration, false)) return false;
        }
    }
    if (!MoveTimeline(key, TimelineAt(s, at.loop, at.fraction), callbacks)) return false;
    return FinishLoops(key, e, at.done, callbacks);
}

bool TweenSystem::MoveTimeline(TweenKey key, double to, bool callbacks) {
    TweenSlot& s = slot(key.index);
    double from = s.playhead;
    bool inclusive = s.rewound;  // a callback right at the playhead has not fired yet
    s.playhead = to;
    s.rewound = false;
    // Forwards the children go in timeline order, backwards in reverse, so where two of them
    // write the same value the one later on the timeline has the last word going forwards.
    if (to >= from) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            const SequenceItem& item = s.items[i];
            if (item.child.generation == 0) {
                bool crossed = (from < item.at && item.at <= to) || (inclusive && item.at == from);
                if (callbacks && crossed && item.callback) {
                    item.callback();
                    if (!IsLive(key)) return false;
                }
                continue;
            }
            double local = to - item.at;
            const TweenSlot* c = Live(item.child);
            if (local < 0 || !c) continue;
            if (c->started && c->completeFired && local >= item.length) continue;
            if (!Drive(item.child, local, callbacks) && !IsLive(key)) return false;
        }
    } else {
        for (size_t i = s.items.size(); i-- > 0;) {
            const SequenceItem& item = s.items[i];
            if (item.child.generation == 0) {
                if (callbacks && to <= item.at && item.at < from && item.callback) {
                    item.callback();
                    if (!IsLive(key)) return false;
                }
                continue;
            }
            const TweenSlot* c = Live(item.child);
            if (!c || !c->started) continue;
            double local = std::clamp(to - item.at, 0.0, double(item.length));
            if (c->elapsed == local) continue;
            if (!Drive(item.child, local, callbacks) && !IsLive(key)) return false;
        }
    }
    return true;
}

bool TweenSystem::Drive(TweenKey child, double local, bool callbacks) {
    if (!slot(child.index).started && !Start(child, callbacks)) return false;
    return Goto(child, local, callbacks);
}

bool TweenSystem::FinishLoops(TweenKey key, double e, int done, bool callbacks) {
    TweenSlot& s = slot(key.index);
    bool atEnd = e >= FullDuration(s);
    if (!atEnd) s.completeFired = false;
    if (done < s.loopsDone || !callbacks) s.loopsDone = done;  // moved back, or moved quietly
    if (!callbacks) {
        s.completeFired = atEnd;
        return true;
    }
    if (!Invoke(key, &TweenSlot::onUpdate)) return false;
    while (s.loopsDone < done) {
        ++s.loopsDone;
        if (!Invoke(key, &TweenSlot::onStepComplete)) return false;
    }
    if (atEnd && !s.completeFired) {
        s.completeFired = true;
        if (!Invoke(key, &TweenSlot::onComplete)) return false;
    }
    return true;
}

}  // namespace br
