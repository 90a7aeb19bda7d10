#pragma once
// The authored AnimatorController resolved into indices: states, parameters and clips found
// once, so an Animator's frame compares numbers and never looks a name up. Built when the asset
// loads (or on first use of a controller made in code); shared by every Animator playing it.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/util/Result.h"

namespace br {

class AnimationClip;

struct ControllerGraph {
    struct Condition {
        int parameter = -1;
        AnimatorParameterType type = AnimatorParameterType::Float;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int to = -1;
        float duration = 0;
        bool fixedDuration = false;
        float offset = 0;
        bool hasExitTime = false;
        float exitTime = 1;
        bool usesTrigger = false;
        std::vector<Condition> conditions;
    };
    struct State {
        const std::string* name = nullptr;    // into the controller's authored layer
        std::shared_ptr<AnimationClip> clip;  // null: the rest pose
        int clipIndex = -1;                   // into `clips`
        float length = 1;                     // seconds; 1 for a state without a clip
        float speed = 1;
        int speedParameter = -1;
        bool loop = true;
        std::vector<Transition> transitions;  // from this state, in authored order
    };
    struct Layer {
        float weight = 1;
        bool ikPass = true;
        int defaultState = -1;
        std::vector<State> states;
        std::vector<Transition> any;  // from every state, checked first
    };

    std::vector<Layer> layers;
    // Every distinct clip of the controller, so an Animator binds each one once.
    std::vector<std::shared_ptr<AnimationClip>> clips;

    // Resolves `controller`; the error names where ("layers/0/transitions/2") and what was
    // expected. Clip references that do not load are errors when `requireClips`, otherwise
    // (a controller built in code) their states hold the rest pose and each is named in `skipped`.
    static Result<std::shared_ptr<const ControllerGraph>> Build(
        const AnimatorController& controller, bool requireClips,
        std::vector<std::string>* skipped = nullptr);
};

}  // namespace br
