/*
 * Hands out tweens and sequences as keys, an index into pooled slots plus a generation, and
 * carries out the kills, completions and restarts asked of them. A new tween takes an index from
 * the free list of its kind, gets a fresh generation and joins the active list. Kill only marks
 * the slot dead; its index returns to the free list once the last Use holding it ends. The
 * operations look their key up through Live first, so a key whose tween is gone does nothing.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/object/Object.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {

TweenSystem::TweenSystem(int tweenCapacity, int sequenceCapacity) : previous_(current_) {
    current_ = this;
    SetCapacity(tweenCapacity, sequenceCapacity);
}

// Plugins are built by placement new in raw bytes, so freeing the blocks would not run their
// destructors.
TweenSystem::~TweenSystem() {
    for (auto& block : blocks_)
        for (uint32_t i = 0; i < kBlock; ++i) {
            TweenSlot& s = block[i];
            if (s.plugin) s.plugin->~TweenPlugin();
            s.plugin = nullptr;
        }
    if (current_ == this) current_ = previous_;
}

TweenSystem& TweenSystem::Get() {
    BR_REQUIRE(current_ != nullptr, "tweens need a running engine");
    return *current_;
}

// ---- pool ------------------------------------------------------------------------------------

void TweenSystem::SetCapacity(int tweens, int sequences) {
    if (tweens > tweenCapacity_) AddSlots(false, tweens - tweenCapacity_);
    if (sequences > sequenceCapacity_) AddSlots(true, sequences - sequenceCapacity_);
}

// From an empty pool, a request for 200 tweens gives (200 + 63) / 64 = 4 blocks, which is 256
// slots.
void TweenSystem::AddSlots(bool sequence, int count) {
    // Whole blocks, each of one kind. Slots never move once made: a plugin lives inside its
    // slot, and a callback may make tweens while a reference to its own slot is on the stack.
    int blocks = (count + int(kBlock) - 1) / int(kBlock);
    auto& free = sequence ? freeSequences_ : freeTweens_;
    for (int b = 0; b < blocks; ++b) {
        uint32_t first = uint32_t(blocks_.size()) * kBlock;
        blocks_.push_back(std::make_unique<TweenSlot[]>(kBlock));
        // Indices go in from highest to lowest, so popping from the back hands out the block's
        // lowest slot first.
        for (uint32_t i = kBlock; i-- > 0;) {
            blocks_.back()[i].isSequence = sequence;
            free.push_back(first + i);
        }
    }
    (sequence ? sequenceCapacity_ : tweenCapacity_) += blocks * int(kBlock);
}

TweenKey TweenSystem::Allocate(bool sequence) {
    auto& free = sequence ? freeSequences_ : freeTweens_;
    if (free.empty()) {
        int& capacity = sequence ? sequenceCapacity_ : tweenCapacity_;
        int before = capacity;
        // Adding the present capacity doubles the pool, 256 to 512; the max still adds a block
        // when the capacity is 0. `capacity` is a reference, so the log line reads the grown
        // value.
        AddSlots(sequence, std::max(capacity, int(kBlock)));
        Log::Line("tweens: more than {} {} at once; the pool grew to {}", before,
                  sequence ? "sequences" : "tweens", capacity);
    }
    uint32_t index = free.back();
    free.pop_back();
    TweenSlot& s = slot(index);
    s.generation = nextGeneration_++;
    // Generation 0 means "no tween" to Live and in a slot's parent, so the counter skips it when
    // it wraps.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    s.state = TweenSlot::State::Live;
    s.isSequence = sequence;
    s.ease = sequence ? Ease::Linear : defaultEase;
    TweenKey key{index, s.generation};
    active_.push_back(key);
    ++(sequence ? liveSequences_ : liveTweens_);
    return key;
}

void TweenSystem::Release(uint32_t index) {
    TweenSlot& s = slot(index);
    // This must come before the reset below, which clears the only pointer to the plugin.
    if (s.plugin) s.plugin->~TweenPlugin();
    // Starting afresh keeps nothing of the old tween; the lists keep their room for the next.
    std::vector<SequenceItem> items = std::move(s.items);
    std::vector<Keyframe> keys = std::move(s.curve.keys);
    std::string stringId = std::move(s.stringId);
    items.clear();
    keys.clear();
    stringId.clear();
    bool sequence = s.isSequence;
    // This also sets the generation to 0 and the state to Free, so old keys to this slot stop
    // matching.
    s = TweenSlot{};
    s.items = std::move(items);
    s.curve.keys = std::move(keys);
    s.stringId = std::move(stringId);
    s.isSequence = sequence;
    (sequence ? freeSequences_ : freeTweens_).push_back(index);
}

void TweenSystem::Compact() {
    std::erase_if(active_, [this](TweenKey k) {
        const TweenSlot* s = Live(k);
        return !s || s->parent.generation != 0;
    });
    stale_ = false;
}

template <class Match>
int TweenSystem::ForEachTopLevel(Match match, bool complete) {
    // Matches are gathered first because the callbacks run below may make tweens, and so grow
    // active_. Tweens made that way are not touched, and a match that dies before its turn is
    // skipped but still counted.
    std::vector<TweenKey> hits;
    for (TweenKey k : active_) {
        const TweenSlot* s = Live(k);
        if (s && s->parent.generation == 0 && match(*s)) hits.push_back(k);
    }
    for (TweenKey k : hits) {
        if (complete)
            Complete(k);
        else
            Kill(k, true);
    }
    return int(hits.size());
}

// ---- making tweens ---------------------------------------------------------------------------

Tween TweenSystem::MakeDelayedCall(float seconds, std::function<void()> callback,
                                   bool ignoreTimeScale) {
    TweenKey key = Allocate(false);
    TweenSlot& s = slot(key.index);
    // A negative or NaN time fails the comparison and becomes 0.
    s.duration = seconds > 0 ? seconds : 0;
    s.ease = Ease::Linear;
    s.ignoreTimeScale = ignoreTimeScale;
    s.onComplete = std::move(callback);
    return Tween(key);
}

Sequence TweenSystem::MakeSequence() {
    return Sequence(Allocate(true));
}

// ---- operations ------------------------------------------------------------------------------

void TweenSystem::Kill(TweenKey key, bool callbacks) {
    TweenSlot* s = Live(key);
    if (!s) return;
    // Keeps the slot from being released, and `s` from being reset, until OnKill has returned.
    Use use(*this, key.index);
    // Marked dead before any callback runs, so killing the same key again from inside one returns
    // at once and the live count drops only once.
    s->state = TweenSlot::State::Dead;
    --(s->isSequence ? liveSequences_ : liveTweens_);
    stale_ = true;
    // What a sequence owns goes before it, so its OnKill sees its tweens already gone.
    for (const SequenceItem& item : s->items)
        if (item.child.generation) Kill(item.child, callbacks);
    if (callbacks && s->onKill) {
        std::function<void()> onKill = std::move(s->onKill);
        onKill();
    }
}

void TweenSystem::Complete(TweenKey key) {
    TweenSlot* s = Live(key);
    if (!s) return;
    Use use(*this, key.index);
    s->delayElapsed = s->delay;
    if (!s->started && !Start(key, true)) return;
    // An endless tween ends with the loop it is in: at loop 2 it gets 3 loops, so with a 0.5
    // second duration it goes to 1.5.
    if (s->loops < 0) s->loops = s->loop + 1;
    // Worked out only after Start, since until then a speed-based tween holds its speed in
    // duration.
    double full = double(s->duration) * s->loops;
    if (!Goto(key, full, true)) return;
    Kill(key, true);
}

void TweenSystem::Restart(TweenKey key) {
    TweenSlot* s = Live(key);
    if (!s) return;
    Use use(*this, key.index);
    // Only a started tween has a start value to go back to; one that has not started just has its
    // clocks and counts reset.
    if (s->started && !Goto(key, 0, false)) return;
    s->elapsed = 0;
    s->loop = 0;
    s->loopsDone = 0;
    s->completeFired = false;
    s->delayElapsed = 0;
    s->playhead = 0;
    s->rewound = true;
    s->paused = false;
}

int TweenSystem::Kill(const Object& target, bool complete) {
    ObjectId id = target.id();
    return ForEachTopLevel([id](const TweenSlot& s) { return s.target == id; }, complete);
}

int TweenSystem::KillById(int id, bool complete) {
    // The flag is needed because 0 is a usable id and also what intId holds when none was set.
    return ForEachTopLevel([id](const TweenSlot& s) { return s.hasIntId && s.intId == id; },
                           complete);
}

int TweenSystem::KillById(std::string_view id, bool complete) {
    return ForEachTopLevel(
        [id](const TweenSlot& s) { return !s.stringId.empty() && s.stringId == id; }, complete);
}

int TweenSystem::KillAll(bool complete) {
    return ForEachTopLevel([](const TweenSlot&) { return true; }, complete);
}

// Paused tweens and those still in their delay count too, as being live is enough.
bool TweenSystem::IsTweening(const Object& target) const {
    ObjectId id = target.id();
    for (TweenKey k : active_) {
        const TweenSlot* s = Live(k);
        if (s && s->parent.generation == 0 && s->target == id) return true;
    }
    return false;
}

}  // namespace br
