#pragma once
// One pooled record of the tween system: a tween or a sequence, its timing, options and
// callbacks, and the storage its plugin is built in. Only the tween system reads these; game
// code holds Tween and Sequence handles. A slot is reused for a later tween once this one is
// dead and nothing of it is still running (a callback that killed its own tween returns into a
// slot that is still its own).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/object/ObjectId.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenKey.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/TweenPlugin.h"

namespace br {

class Component;

// An entry of a sequence's timeline: a child tween, or a callback (no child).
struct SequenceItem {
    float at = 0;      // where it starts in the sequence, its own delay included
    float length = 0;  // the child's whole duration, every loop of it
    TweenKey child;
    std::function<void()> callback;
};

struct TweenSlot {
    enum class State : uint8_t { Free, Live, Dead };

    // Large enough for the largest plugin; TweenSystem checks each plugin against it.
    static constexpr size_t kPluginBytes = 224;

    // ---- what the update loop reads every frame
    uint32_t generation = 0;
    State state = State::Free;
    bool isSequence = false;
    bool fresh = true;  // made since the last update of its phase: no time passes yet
    bool paused = false;
    bool started = false;        // start value read, OnStart called
    bool completeFired = false;  // OnComplete has run for the current pass
    bool ignoreTimeScale = false;
    bool relative = false;
    bool speedBased = false;
    bool snapping = false;
    bool useCurve = false;
    bool rewound = true;  // sequences: callbacks at the playhead fire on the next move
    TweenUpdate update = TweenUpdate::Normal;
    LoopType loopType = LoopType::Restart;
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
    Ease ease = Ease::OutQuad;
    int loops = 1;      // -1: endless
    int loop = 0;       // the loop the value is in
    int loopsDone = 0;  // loops whose OnStepComplete has run
    int uses = 0;       // calls into this slot still on the stack
    float delay = 0;
    float delayElapsed = 0;
    float duration = 0;  // one loop; for a sequence, its timeline; speed before start
    // Played time over every loop, the delay left out. Doubles keep an endless loop exact
    // over hours of play.
    double elapsed = 0;
    double playhead = 0;  // sequences: the timeline position last played to
    float timeScale = 1;
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = 0;
    TweenKey parent;  // the sequence that owns it, if any
    ObjectId target;
    ObjectId link;
    const Component* linkComponent = nullptr;
    TweenPlugin* plugin = nullptr;  // built in pluginStorage; null for delayed calls, sequences

    // Checked every frame, so kept beside the plugin rather than with the other callbacks.
    std::function<void()> onUpdate;
    alignas(std::max_align_t) std::byte pluginStorage[kPluginBytes];

    // ---- options read at the edges of a tween's life
    int intId = 0;
    bool hasIntId = false;
    std::string stringId;
    AnimationCurve curve;
    std::function<void()> onStart, onStepComplete, onComplete, onKill;
    std::vector<SequenceItem> items;  // sequences, in timeline order once started
    float lastPlaced = 0;             // sequences: where Join puts the next tween
};

}  // namespace br
