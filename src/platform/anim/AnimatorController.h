#pragma once
// A state machine of animation clips, authored as a data asset:
//
//   {"type": "AnimatorController", "fields": {
//     "parameters": [{"name": "Movement", "type": "Int", "defaultInt": 1},
//                    {"name": "Attack speed", "type": "Float", "defaultFloat": 1},
//                    {"name": "Idle", "type": "Trigger"}, {"name": "_fly", "type": "Bool"}],
//     "layers": [{
//       "name": "Base", "weight": 1, "defaultState": "Idle",
//       "states": [{"name": "Idle", "clip": "models/hands.glb#Idle", "speed": 1,
//                   "speedParameter": "Attack speed", "loop": true},
//                  {"name": "Fire", "clip": "models/hands.glb#Fire", "loop": false}],
//       "transitions": [{"from": "Any", "to": "Idle", "duration": 0.1, "fixedDuration": false,
//                        "hasExitTime": false, "exitTime": 0.9, "offset": 0,
//                        "conditions": [{"parameter": "Idle", "mode": "If"}]},
//                       {"from": "Fire", "to": "Idle", "hasExitTime": true, "exitTime": 0.9,
//                        "duration": 0.15}]}]}}
//
// A clip is "<model path>#<animation name>": an animation of a .glb file. "from": "Any" is a
// transition from every state. Condition modes: If and IfNot (bools and triggers), Greater and
// Less (floats and ints, against "threshold"), Equals and NotEqual (ints). A transition that
// fires consumes the triggers it tested.
//
// Also read: "ikPass" on a layer (default true): whether OnAnimatorIK is called for it.
// Refused at load, naming the layer and entry: a transition from or to a state the layer does not
// have, a default state that is not in the layer (an empty one means its first state), two
// states or parameters of one name, a condition on an unknown parameter or in a mode its
// parameter's type has no meaning for (Equals on a float), a speedParameter that is not a
// Float, a negative duration, a transition with neither conditions nor an exit time, a layer weight
// outside 0..1, and a clip that does not load.
//
// An "Any" transition to the state the layer is already in (or fading into) fires only when
// it tests a trigger: a held bool would otherwise restart that state every frame.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/TypeInfo.h"

namespace br {

class AnimationClip;
struct ControllerGraph;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array names{"Float", "Int", "Bool", "Trigger"};
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array names{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
};

class AnimatorController final : public DataAsset {
    BR_TYPE(AnimatorController)
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
        static const FieldTable& Fields();
    };
    struct Condition {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
        static const FieldTable& Fields();
    };
    struct Transition {
        std::string from;  // a state of the layer, or "Any"
        std::string to;
        float duration = 0.1f;       // normalised to the source state's length unless fixed
        bool fixedDuration = false;  // duration in seconds
        float offset = 0;            // normalised start time in the destination state
        bool hasExitTime = false;
        float exitTime = 1;  // normalised time of the source state at which it may leave
        std::vector<Condition> conditions;
        static const FieldTable& Fields();
    };
    struct State {
        std::string name;
        std::string clip;  // "models/hands.glb#Fire"; empty: holds the rest pose
        float speed = 1;
        std::string speedParameter;  // a float parameter multiplying `speed`, or empty
        bool loop = true;
        static const FieldTable& Fields();
    };
    struct Layer {
        std::string name;
        float weight = 1;
        std::string defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;
        bool ikPass = true;
        static const FieldTable& Fields();
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    // The clips of every state, resolved when the asset loads (same order as the states).
    const std::vector<std::vector<std::shared_ptr<AnimationClip>>>& clips() const;

    // The machine resolved into indices, built when the asset loads. A controller made or
    // changed in code is resolved on first use (call Invalidate after changing one that was
    // used); one that cannot be resolved logs why once and yields null.
    std::shared_ptr<const ControllerGraph> graph() const;
    void Invalidate();

private:
    friend struct ControllerGraph;
    void Adopt(std::shared_ptr<const ControllerGraph> graph) const;

    mutable std::shared_ptr<const ControllerGraph> graph_;
    mutable std::vector<std::vector<std::shared_ptr<AnimationClip>>> clips_;
    mutable bool refused_ = false;
};

}  // namespace br
