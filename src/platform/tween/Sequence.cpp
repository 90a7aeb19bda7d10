/*
 * Builds a timeline by adding items, each with a time and a length, to the slot behind the handle.
 * The calls look that slot up by key, so a dead handle changes nothing and the chain still goes
 * on. Two running values steer placement: duration, where Append puts its tween, and lastPlaced,
 * where Join puts one. Tweens enter through Place, which checks them, folds in their delay and
 * makes this sequence their parent.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/tween/TweenSystem.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// A sequence takes new entries only while it is being built: before it starts, and before it
// goes into another sequence (which has measured it by then).
TweenSlot* Building(TweenSystem* system, TweenSlot* s, const char* what) {
    // A dead sequence is passed over in silence; only a live one that is closed to changes logs a
    // warning.
    if (!system || !s) return nullptr;
    if (s->started) {
        Log::Warning("tweens: {} ignored: the sequence has already started", what);
        return nullptr;
    }
    if (s->parent.generation != 0) {
        Log::Warning("tweens: {} ignored: the sequence is inside another sequence", what);
        return nullptr;
    }
    return s;
}

}  // namespace

void Sequence::Place(float at, Tween tween, const char* what) const {
    TweenSystem* system = TweenSystem::current_;
    TweenSlot* s = Building(system, system ? system->Live(key_) : nullptr, what);
    if (!s) return;
    TweenSlot* c = system->Live(tween.key());
    // The null test has to come first, because the later tests read through c.
    const char* refusal = !c                          ? "the tween is no longer alive"
                          : tween.key() == key_       ? "a sequence cannot go into itself"
                          : c->parent.generation != 0 ? "the tween is already in a sequence"
                          : c->started                ? "the tween has already started"
                                                      : nullptr;
    if (refusal) {
        Log::Warning("tweens: {} ignored: {}", what, refusal);
        return;
    }
    // Loops are settled before the length is measured below, since a negative count would give a
    // negative length.
    if (c->loops < 0) {
        Log::Warning("tweens: an endless tween in a sequence plays once");
        c->loops = 1;
    }
    if (c->speedBased) {
        Log::Warning("tweens: a speed-based tween in a sequence reads its speed as seconds");
        c->speedBased = false;
    }
    // The delay moves into the item's time and is then cleared, so it counts once. Placed at 1
    // with delay 0.5, duration 2 and 2 loops, the item starts at 1.5, lasts 4, and the timeline
    // reaches at least 5.5.
    float placed = at + c->delay;
    c->delay = 0;
    c->delayElapsed = 0;
    c->parent = key_;
    float length = c->duration * float(c->loops);
    s->items.push_back(SequenceItem{placed, length, tween.key(), {}});
    s->duration = std::max(s->duration, placed + length);
    // Kept without the delay: in that example a tween joined next is placed at 1, not 1.5.
    s->lastPlaced = at;
    system->stale_ = true;  // the update list drops the tween; the sequence plays it now
}

Sequence Sequence::Append(Tween tween) const {
    TweenSystem* system = TweenSystem::current_;
    if (const TweenSlot* s = system ? system->Live(key_) : nullptr)
        Place(s->duration, tween, "Append");
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    TweenSystem* system = TweenSystem::current_;
    if (const TweenSlot* s = system ? system->Live(key_) : nullptr)
        Place(s->lastPlaced, tween, "Join");
    return *this;
}

Sequence Sequence::Insert(float at, Tween tween) const {
    Place(std::max(0.0f, at), tween, "Insert");
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    TweenSystem* system = TweenSystem::current_;
    if (TweenSlot* s = Building(system, system ? system->Live(key_) : nullptr, "AppendInterval")) {
        // Set before the pause is added, so Join goes to its beginning and Append to its end: on a
        // timeline of 1 second, a pause of 0.5 leaves lastPlaced at 1 and duration at 1.5.
        s->lastPlaced = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    TweenSystem* system = TweenSystem::current_;
    TweenSlot* s = Building(system, system ? system->Live(key_) : nullptr, "PrependInterval");
    if (!s) return *this;
    seconds = std::max(0.0f, seconds);
    for (SequenceItem& item : s->items)
        item.at += seconds;
    s->duration += seconds;
    // Shifted along with the items, so a later Join still lines up with the same entry.
    s->lastPlaced += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    TweenSystem* system = TweenSystem::current_;
    if (const TweenSlot* s = system ? system->Live(key_) : nullptr)
        return InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float at, std::function<void()> callback) const {
    TweenSystem* system = TweenSystem::current_;
    TweenSlot* s = Building(system, system ? system->Live(key_) : nullptr, "InsertCallback");
    if (!s) return *this;
    at = std::max(0.0f, at);
    s->items.push_back(SequenceItem{at, 0, {}, std::move(callback)});
    // A callback has no length, yet one beyond the end stretches the timeline: at 3 in a sequence
    // of 2 seconds, the duration becomes 3.
    s->duration = std::max(s->duration, at);
    s->lastPlaced = at;
    return *this;
}

}  // namespace br
