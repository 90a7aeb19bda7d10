#pragma once
// The engine's one tween system: a pool of tweens and sequences, played in two phases of the
// frame (after the routines, and after LateUpdate). The engine owns the instance and game code
// reaches it through the shortcuts in Tweens.h; tests make their own, which becomes current
// until it goes.
//
// Rules every tween follows:
//   - A tween made during a frame passes no time in the update of that frame: it starts
//     there (reads its start value, runs OnStart) with nothing elapsed, and moves from the
//     next frame on. A delay counts from then too.
//   - A tween reads its start value when it starts, after its delay, so a tween made while
//     another still moves the same value starts from wherever that one left it.
//   - A tween whose target or link has been destroyed dies silently, without a callback and
//     without touching the dead object; a sequence plays on without such a tween.
//   - Tweens move in the order they were made, so of two tweens writing the same value the
//     later one wins.
//
// Sections: the pool and the operations behind the handles (TweenSystem.cpp); the frame's
// update and playing a tween or a sequence (TweenPlayback.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSlot.h"

namespace br {

class Object;

class TweenSystem final {
public:
    static constexpr int kDefaultTweens = 200;
    static constexpr int kDefaultSequences = 50;

    explicit TweenSystem(int tweenCapacity = kDefaultTweens,
                         int sequenceCapacity = kDefaultSequences);
    // Every tween still alive dies silently: the game is going away.
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem& Get();

    float timeScale = 1;               // multiplies every tween's time, unscaled ones too
    Ease defaultEase = Ease::OutQuad;  // of every tween made from now on; not of sequences

    // Room for this many tweens and sequences at once without growing (rounded up to whole
    // blocks of 64 slots). Past it a pool doubles and says so in one log line; it never
    // shrinks.
    void SetCapacity(int tweens, int sequences);
    int tweenCapacity() const { return tweenCapacity_; }
    int sequenceCapacity() const { return sequenceCapacity_; }
    // Live tweens (those inside sequences included) and sequences.
    int tweenCount() const { return liveTweens_; }
    int sequenceCount() const { return liveSequences_; }

    void Update(TweenUpdate phase, float scaledDelta, float unscaledDelta);

    // A tween of `duration` seconds animating what the plugin animates.
    template <class Plugin, class... A>
    Tween Make(float duration, A&&... args);
    Tween MakeDelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale);
    Sequence MakeSequence();

    // The operations on many tweens at once see tweens and sequences, never the tweens
    // inside a sequence. They return how many they reached.
    int Kill(const Object& target, bool complete = false);
    int KillById(int id, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;

private:
    template <class>
    friend class TweenHandle;
    friend class Sequence;

    static constexpr uint32_t kBlock = 64;
    static inline TweenSystem* current_ = nullptr;
    static inline uint32_t nextGeneration_ = 1;  // shared by every instance, never reused

    // Holds a slot while something of it runs; a slot killed meanwhile is freed when the
    // last holder lets go, so a callback that kills its own tween returns safely.
    struct Use {
        TweenSystem& system;
        uint32_t index;
        Use(TweenSystem& s, uint32_t i) : system(s), index(i) { ++s.slot(i).uses; }
        ~Use() {
            TweenSlot& s = system.slot(index);
            if (--s.uses == 0 && s.state == TweenSlot::State::Dead) system.Release(index);
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };

    // ---- pool (TweenSystem.cpp)
    TweenSlot& slot(uint32_t index) const { return blocks_[index / kBlock][index % kBlock]; }
    TweenSlot* Live(TweenKey key) const {
        if (key.generation == 0 || key.index >= blocks_.size() * kBlock) return nullptr;
        TweenSlot& s = slot(key.index);
        return s.generation == key.generation && s.state == TweenSlot::State::Live ? &s : nullptr;
    }
    bool IsLive(TweenKey key) const { return Live(key) != nullptr; }
    TweenKey Allocate(bool sequence);
    void AddSlots(bool sequence, int count);
    void Release(uint32_t index);
    void Compact();
    template <class Match>
    int ForEachTopLevel(Match match, bool complete);

    // ---- operations behind the handles (TweenSystem.cpp)
    void Kill(TweenKey key, bool callbacks);
    void Complete(TweenKey key);
    void Restart(TweenKey key);

    // ---- playing (TweenPlayback.cpp)
    bool Runnable(TweenKey key, TweenSlot& s);
    void Advance(TweenKey key, float dt);
    bool Start(TweenKey key, bool callbacks);
    bool Goto(TweenKey key, double elapsed, bool callbacks);
    bool GotoTweener(TweenKey key, double elapsed, bool callbacks);
    bool GotoSequence(TweenKey key, double elapsed, bool callbacks);
    bool MoveTimeline(TweenKey key, double to, bool callbacks);
    bool Drive(TweenKey child, double local, bool callbacks);
    bool FinishLoops(TweenKey key, double elapsed, int loopsDone, bool callbacks);
    bool Invoke(TweenKey key, std::function<void()> TweenSlot::*callback);

    mutable std::vector<std::unique_ptr<TweenSlot[]>> blocks_;
    std::vector<uint32_t> freeTweens_, freeSequences_;
    std::vector<TweenKey> active_;  // tweens and sequences in the order they were made
    TweenSystem* previous_ = nullptr;
    int tweenCapacity_ = 0, sequenceCapacity_ = 0;
    int liveTweens_ = 0, liveSequences_ = 0;
    bool updating_ = false;
    bool stale_ = false;  // active_ holds entries of dead or nested tweens
};

template <class Plugin, class... A>
Tween TweenSystem::Make(float duration, A&&... args) {
    static_assert(std::is_base_of_v<TweenPlugin, Plugin>);
    static_assert(sizeof(Plugin) <= TweenSlot::kPluginBytes, "raise TweenSlot::kPluginBytes");
    static_assert(alignof(Plugin) <= alignof(std::max_align_t));
    TweenKey key = Allocate(false);
    TweenSlot& s = slot(key.index);
    s.duration = duration > 0 ? duration : 0;
    s.plugin = ::new (static_cast<void*>(s.pluginStorage)) Plugin(std::forward<A>(args)...);
    return Tween(key);
}

}  // namespace br
