/*
 * Plays an animator controller's state graph on the object hierarchy below the component. Each
 * Evaluate steps the state machine of every layer, samples and blends clips into a pose per layer,
 * lays those poses over the rest pose, writes the result to transforms and blend shapes, then runs
 * IK on top. Everything in flight lives in AnimatorPlayback. A changed controller is taken up
 * lazily by Ready or Slot, which rebuild parameters and layers through Adopt and drop the binding.
 * The next Evaluate then calls Bind, which must come before any sampling because it sizes the
 * poses and resolves curve targets.
 */
#include "platform/anim/Animator.h"

// Sections: playback state · registration · controller and parameters · states and
// cross-fades · binding · the frame · sampling and blending · IK

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ControllerGraph.h"
#include "platform/anim/LimbSolver.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"

namespace br {

// ---- playback state ---------------------------------------------------------------------

namespace {

// Channels of a bone, combined as flags: a bone with translation and rotation curves has 1 | 2 =
// 3. Write and ApplyLayer touch just the flagged channels, so the rest of the transform stays free
// for other code.
enum Bits : uint8_t { kT = 1, kR = 2, kS = 4 };

// Weights gives no bit because those curves drive blend shapes, which are tracked by shape slot
// and not by bone.
uint8_t BitOf(AnimationClip::Path path) {
    switch (path) {
        case AnimationClip::Path::Translation:
            return kT;
        case AnimationClip::Path::Rotation:
            return kR;
        case AnimationClip::Path::Scale:
            return kS;
        case AnimationClip::Path::Weights:
            return 0;
    }
    return 0;
}

// Local transforms of every bound bone and the weight of every bound blend shape.
struct Pose {
    // t, s and r are indexed like AnimatorPlayback::bones, and w like AnimatorPlayback::shapes. A
    // change to either list needs every pose resized.
    std::vector<glm::vec3> t, s;
    std::vector<glm::quat> r;
    std::vector<float> w;
    // Allocates, so it belongs to binding. Frames use CopyFrom, which writes into the existing
    // elements and therefore needs a target at least as large as the source.
    void Resize(size_t bones, size_t shapes) {
        t.assign(bones, glm::vec3(0));
        s.assign(bones, glm::vec3(1));
        r.assign(bones, glm::quat(1, 0, 0, 0));
        w.assign(shapes, 0);
    }
    void CopyFrom(const Pose& o) {  // equal sizes: no allocation
        std::copy(o.t.begin(), o.t.end(), t.begin());
        std::copy(o.s.begin(), o.s.end(), s.begin());
        std::copy(o.r.begin(), o.r.end(), r.begin());
        std::copy(o.w.begin(), o.w.end(), w.begin());
    }
};

struct Playing {
    int state = -1;
    float time = 0;  // normalised
};

// One layer's state machine. While fading is false, next holds no state and current alone gives
// the pose. While it is true, the blend runs from current, or from snapshot when fromSnapshot is
// set, to next.
struct LayerRun {
    Playing current, next;
    bool fading = false, fromSnapshot = false;
    float fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
    // a and b hold the two sides of a blend, and out the layer's result. An interrupted blend
    // copies out into snapshot, so out must keep the last frame's pose until then.
    Pose a, b, snapshot, out;
    std::vector<uint8_t> boneMask;   // Bits the layer's clips animate, per bone
    std::vector<uint8_t> shapeMask;  // 1 where the layer's clips drive the shape
};

// t, r and s are the rest pose, kept from before the animator wrote to the bone, and bits are the
// channels it may write. Bind reads these back when it runs again.
struct Bone {
    Ref<Transform> transform;
    glm::vec3 t{0}, s{1};
    glm::quat r{1, 0, 0, 0};
    uint8_t bits = 0;
};

struct Shape {
    Ref<SkinnedMeshRenderer> renderer;
    int index = -1;
    float rest = 0;
};

// Where one curve of a clip writes: a bone, or `width` shape slots from `firstSlot`.
struct CurveTarget {
    // Both stay -1 for a curve whose node or renderer was not found, and SamplePose then passes
    // over it.
    int bone = -1;
    int firstSlot = -1;
};

// RunIK clears the two weights after use, while position, rotation and positionSet stay. A caller
// that wants the goal held has to give its weights again each frame.
struct Goal {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float positionWeight = 0, rotationWeight = 0;
    bool positionSet = false;
};

struct Limb {
    Ref<Transform> upper, lower, end;
};

// The parameter's type in the controller says which member is live: f for Float, i for Int, b for
// Bool and Trigger. Slot checks the type before it hands a value out.
union ParamValue {
    float f;
    int i;
    bool b;
};

}  // namespace

// The controller pointer is compared with the component's field to notice a swap. The parameters,
// layers and graph indices below are meaningful just for that controller.
struct AnimatorPlayback {
    const AnimatorController* controller = nullptr;  // the one the state below belongs to
    std::shared_ptr<const ControllerGraph> graph;
    std::vector<ParamValue> params;
    std::vector<LayerRun> layers;

    bool bound = false;
    std::vector<Bone> bones;
    std::vector<Shape> shapes;
    // A weights curve is resolved in two steps: firstSlot + k indexes shapeSlots, whose entry
    // indexes shapes. With firstSlot 4, the third value of a key goes to shapes[shapeSlots[6]].
    std::vector<std::vector<CurveTarget>> clipTargets;  // per graph clip, per curve
    std::vector<int> shapeSlots;                        // -1: a shape the renderer lacks
    std::vector<float> scratch;                         // one weights key
    Pose rest, final;

    std::array<Goal, 4> goals;
    std::array<Limb, 4> limbs;
    glm::vec3 lookAt{0};
    float lookWeight = 0, bodyWeight = 0, headWeight = 1;
    Ref<Transform> head, spine;
    glm::vec3 headAxis{0, 0, 1}, spineAxis{0, 0, 1};  // each bone's local "forward"

    std::set<std::string, std::less<>> reported;  // names already logged as unknown

    // Logs each pair of message and name once per animator, since a wrong name in per-frame code
    // would otherwise fill the log. The line break in the key keeps the two parts apart.
    void Report(const Animator& a, std::string_view what, std::string_view name) {
        std::string key = std::string(what) + '\n' + std::string(name);
        if (!reported.insert(key).second) return;
        Log::Line("Animator on \"{}\": {} \"{}\"", a.gameObject() ? a.gameObject()->name : "?",
                  what, name);
    }
};

// ---- registration -------------------------------------------------------------------------

// A bone per IK goal: either four names in goal order or an object keyed by goal name
// ({"LeftHand": "Forearm.L", ...}, the goals it leaves out having none).
template <>
struct FieldCodec<std::array<std::string, 4>> : PlainCopy<std::array<std::string, 4>> {
    // An array is taken by position and needs exactly four entries. An object is matched by goal
    // name, and an unknown key is reported as an error instead of being dropped.
    static void Read(const json& j, std::array<std::string, 4>& out, LoadContext& ctx) {
        const auto& goals = EnumNames<AvatarIKGoal>::names;
        if (j.is_array()) {
            if (j.size() != 4)
                ctx.Fail(
                    "four bone names, one per goal (LeftFoot, RightFoot, LeftHand, RightHand)");
            for (size_t i = 0; i < 4; ++i) {
                LoadContext::Scope at(ctx, i);
                FieldCodec<std::string>::Read(j[i], out[i], ctx);
            }
            return;
        }
        if (!j.is_object())
            ctx.Fail("bone names by goal: {\"LeftHand\": \"...\"} or an array of four");
        // Cleared first so that goals the object leaves out end up empty, which Bind takes as no
        // bone.
        out = {};
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::Scope at(ctx, it.key());
            auto goal = std::find(goals.begin(), goals.end(), it.key());
            if (goal == goals.end()) ctx.Fail("a goal: LeftFoot, RightFoot, LeftHand or RightHand");
            FieldCodec<std::string>::Read(it.value(), out[size_t(goal - goals.begin())], ctx);
        }
    }
    // Writes the object form even if an array was read. Empty names are left out, and Read gives
    // them back as empty.
    static void Write(const std::array<std::string, 4>& v, json& out) {
        out = json::object();
        for (size_t i = 0; i < 4; ++i)
            if (!v[i].empty()) out[EnumNames<AvatarIKGoal>::names[i]] = v[i];
    }
};

const FieldTable& AnimatorIKBones::Fields() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<AnimatorIKBones>()
            .Add("head", &AnimatorIKBones::head)
            .Add("spine", &AnimatorIKBones::spine)
            .Add("upper", &AnimatorIKBones::upper)
            .Add("lower", &AnimatorIKBones::lower)
            .Add("end", &AnimatorIKBones::end);
    return *table;
}

// Lowest order: the first LateUpdate of the frame, before the camera rig and everything else.
BR_REGISTER_COMPONENT(Animator, .executionOrder = -100000,
                      .fields = FieldTable::Of<Animator>()
                                    .Add("runtimeAnimatorController",
                                         &Animator::runtimeAnimatorController)
                                    .Add("speed", &Animator::speed)
                                    .Add("ikBones", &Animator::ikBones))

Animator::Animator() : play_(std::make_unique<AnimatorPlayback>()) {}
// Defined here, where AnimatorPlayback is a complete type, as the unique_ptr needs that to delete
// it.
Animator::~Animator() = default;

// ---- controller and parameters ----------------------------------------------------------

namespace {

// Takes up the controller the field now holds, keeping the values of parameters that have
// the same name and type in both.
void Adopt(Animator& a, AnimatorPlayback& p);

}  // namespace

// Adopts at once. Code that assigns the field directly gets the same effect from the next call
// that goes through Ready or Slot, or from the next frame.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    runtimeAnimatorController = std::move(controller);
    Adopt(*this, *play_);
}

namespace {

int FindParameter(const AnimatorController* c, std::string_view name) {
    if (!c) return -1;
    for (size_t i = 0; i < c->parameters.size(); ++i)
        if (c->parameters[i].name == name) return int(i);
    return -1;
}

// A hard cut: the state plays from the given time and any blend in progress is forgotten.
void StartState(LayerRun& run, int state, float normalizedTime) {
    run.current = {state, normalizedTime};
    run.next = {};
    run.fading = run.fromSnapshot = false;
    run.fadeElapsed = run.fadeDuration = 0;
}

void Adopt(Animator& a, AnimatorPlayback& p) {
    const AnimatorController* old = p.controller;
    std::vector<ParamValue> oldValues = std::move(p.params);
    p.controller = a.runtimeAnimatorController.get();
    p.graph = p.controller ? p.controller->graph() : nullptr;
    p.params.clear();
    p.layers.clear();
    // Bones and shapes are left in place on purpose: the next Bind takes their stored rest values,
    // which can no longer be read from transforms that have been animated.
    p.bound = false;
    if (!p.controller) return;
    for (const auto& param : p.controller->parameters) {
        ParamValue v{};
        switch (param.type) {
            case AnimatorParameterType::Float:
                v.f = param.defaultFloat;
                break;
            case AnimatorParameterType::Int:
                v.i = param.defaultInt;
                break;
            case AnimatorParameterType::Bool:
                v.b = param.defaultBool;
                break;
            case AnimatorParameterType::Trigger:
                v.b = false;
                break;
        }
        if (old) {
            int before = FindParameter(old, param.name);
            if (before >= 0 && size_t(before) < oldValues.size() &&
                old->parameters[size_t(before)].type == param.type)
                v = oldValues[size_t(before)];
        }
        p.params.push_back(v);
    }
    // Without a graph the parameters can still be set and read, but there are no layers, so state
    // calls find nothing and Evaluate returns early.
    if (!p.graph) return;
    p.layers.resize(p.graph->layers.size());
    for (size_t l = 0; l < p.layers.size(); ++l) {
        // The base layer starts at full weight whatever the graph says, matching SetLayerWeight,
        // which refuses to change layer 0. The others take the graph's weight again on each
        // adoption.
        p.layers[l].weight = l == 0 ? 1.0f : p.graph->layers[l].weight;
        StartState(p.layers[l], p.graph->layers[l].defaultState, 0);
    }
}

}  // namespace

namespace {
// The slot of a parameter of the wanted type, or null after logging why there is none.
ParamValue* Slot(Animator& a, AnimatorPlayback& p, std::string_view name,
                 std::initializer_list<AnimatorParameterType> types) {
    // Adopting first makes sure the index found below fits params. The returned pointer goes into
    // that vector, so it must not be kept past a call that may adopt another controller.
    if (p.controller != a.runtimeAnimatorController.get()) Adopt(a, p);
    int i = FindParameter(p.controller, name);
    if (i < 0) {
        p.Report(a, p.controller ? "no parameter" : "no controller for the parameter", name);
        return nullptr;
    }
    const AnimatorParameterType type = p.controller->parameters[size_t(i)].type;
    if (std::find(types.begin(), types.end(), type) == types.end()) {
        p.Report(a, "a parameter of another type", name);
        return nullptr;
    }
    return &p.params[size_t(i)];
}
}  // namespace

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays raised until a transition that tests it fires in StepLayer, or
    // ResetTrigger lowers it. Setting it twice before that counts once.
    if (auto* v = Slot(*this, *play_, name, {AnimatorParameterType::Trigger})) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = Slot(*this, *play_, name, {AnimatorParameterType::Trigger})) v->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = Slot(*this, *play_, name, {AnimatorParameterType::Bool})) v->b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = Slot(*this, *play_, name, {AnimatorParameterType::Int})) v->i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = Slot(*this, *play_, name, {AnimatorParameterType::Float})) v->f = value;
}
bool Animator::GetBool(std::string_view name) const {
    // The const_cast is there because a read may be the first call after a controller swap and has
    // to adopt it. Triggers can be read as bools; a missing name or another type gives false.
    auto* v = Slot(const_cast<Animator&>(*this), *play_, name,
                   {AnimatorParameterType::Bool, AnimatorParameterType::Trigger});
    return v && v->b;
}
int Animator::GetInteger(std::string_view name) const {
    auto* v = Slot(const_cast<Animator&>(*this), *play_, name, {AnimatorParameterType::Int});
    return v ? v->i : 0;
}
float Animator::GetFloat(std::string_view name) const {
    auto* v = Slot(const_cast<Animator&>(*this), *play_, name, {AnimatorParameterType::Float});
    return v ? v->f : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    // Asks the field's controller directly, so it neither adopts nor logs and suits probing for
    // optional parameters.
    return FindParameter(runtimeAnimatorController.get(), name) >= 0;
}

// ---- states and cross-fades ------------------------------------------------------------

namespace {

// Entry point for calls that use layers or the graph: it brings the playback state in line with
// the field before anything is indexed.
AnimatorPlayback& Ready(const Animator& a, AnimatorPlayback& p) {
    if (p.controller != a.runtimeAnimatorController.get()) Adopt(const_cast<Animator&>(a), p);
    return p;
}

// Gives -1 for a missing graph and for a layer out of range as well as for an unknown name, so
// callers need just one test.
int FindState(const AnimatorPlayback& p, int layer, std::string_view name) {
    if (!p.graph || layer < 0 || size_t(layer) >= p.graph->layers.size()) return -1;
    const auto& states = p.graph->layers[size_t(layer)].states;
    for (size_t s = 0; s < states.size(); ++s)
        if (*states[s].name == name) return int(s);
    return -1;
}

// The layer and state a call names; layer -1 is the first layer that has the state.
bool Locate(Animator& a, AnimatorPlayback& p, std::string_view state, int& layer, int& index) {
    // On success layer and index are both valid for p.layers and the graph, and callers index with
    // them unchecked.
    Ready(a, p);
    if (layer < 0) {
        for (int l = 0; p.graph && l < int(p.graph->layers.size()); ++l)
            if ((index = FindState(p, l, state)) >= 0) {
                layer = l;
                return true;
            }
    } else if ((index = FindState(p, layer, state)) >= 0) {
        return true;
    }
    // layer is still negative here when the search over all layers failed, which picks the fitting
    // message.
    p.Report(a, layer < 0 ? "no layer has the state" : "no such state in the layer", state);
    return false;
}

float EffectiveSpeed(const AnimatorPlayback& p, const ControllerGraph::State& st) {
    float s = st.speed;
    if (st.speedParameter >= 0) s *= p.params[size_t(st.speedParameter)].f;
    return s;
}

// Starts a blend into `state`; an interrupted blend goes on from the pose it had reached.
void BeginFade(AnimatorPlayback& p, int layer, int state, float seconds, float offset) {
    LayerRun& run = p.layers[size_t(layer)];
    // With no duration, or nothing to blend from, the change is a cut. This also keeps a zero
    // fadeDuration out of a running blend.
    if (seconds <= 0 || run.current.state < 0) {
        StartState(run, state, offset);
        return;
    }
    if (run.fading) {
        // out is the pose of the last Evaluate. Before binding it has no contents to copy, so
        // fromSnapshot stays false and the blend starts from the sampled current state instead.
        if (p.bound) run.snapshot.CopyFrom(run.out);
        run.fromSnapshot = p.bound;
        // The interrupted target becomes the current state, so state queries and exit times follow
        // it even while the visible pose comes from the snapshot.
        run.current = run.next;
    }
    run.next = {state, offset};
    run.fading = true;
    run.fadeElapsed = 0;
    run.fadeDuration = seconds;
}

}  // namespace

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int index = -1;
    if (!Locate(*this, *play_, state, layer, index)) return;
    StartState(play_->layers[size_t(layer)], index, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    int index = -1;
    AnimatorPlayback& p = *play_;
    if (!Locate(*this, p, state, layer, index)) return;
    const LayerRun& run = p.layers[size_t(layer)];
    // During a blend the outgoing state is the one being blended to, since BeginFade makes it
    // current.
    const int from = run.fading ? run.next.state : run.current.state;
    // The duration is a fraction of the outgoing state's length: 0.25 of a 2 second state blends
    // for 0.5 seconds. With no state playing the length is 0, and BeginFade cuts.
    const float length = from >= 0 ? p.graph->layers[size_t(layer)].states[size_t(from)].length : 0;
    BeginFade(p, layer, index, normalizedTransitionDuration * length, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float fixedTransitionDuration,
                                    int layer, float fixedTimeOffset) {
    int index = -1;
    AnimatorPlayback& p = *play_;
    if (!Locate(*this, p, state, layer, index)) return;
    const float length = p.graph->layers[size_t(layer)].states[size_t(index)].length;
    // Here the duration is already in seconds, but playback time is normalised, so the offset is
    // divided by the target state's length: 0.5 seconds into a 2 second state is 0.25.
    BeginFade(p, layer, index, fixedTransitionDuration, fixedTimeOffset / length);
}

namespace {
AnimatorStateInfo InfoOf(const AnimatorPlayback& p, int layer, const Playing& playing) {
    AnimatorStateInfo info;
    if (!p.graph || layer < 0 || size_t(layer) >= p.graph->layers.size() || playing.state < 0)
        return info;
    const auto& st = p.graph->layers[size_t(layer)].states[size_t(playing.state)];
    info.name = *st.name;
    info.normalizedTime = playing.time;
    // The clip's own length in seconds, 0 for a state without a clip. Playback divides by the
    // state's length field instead, see Advance.
    info.length = st.clip ? st.clip->length : 0;
    info.speed = EffectiveSpeed(p, st);
    info.loop = st.loop;
    return info;
}
}  // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorPlayback& p = Ready(*this, *play_);
    if (layer < 0 || size_t(layer) >= p.layers.size()) return {};
    return InfoOf(p, layer, p.layers[size_t(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    AnimatorPlayback& p = Ready(*this, *play_);
    // next holds no state outside a blend, so callers then get a default info.
    if (layer < 0 || size_t(layer) >= p.layers.size() || !p.layers[size_t(layer)].fading) return {};
    return InfoOf(p, layer, p.layers[size_t(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    AnimatorPlayback& p = Ready(*this, *play_);
    return layer >= 0 && size_t(layer) < p.layers.size() && p.layers[size_t(layer)].fading;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return FindState(Ready(*this, *play_), layer, state) >= 0;
}

int Animator::layerCount() const {
    return int(Ready(*this, *play_).layers.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    const AnimatorController* c = Ready(*this, *play_).controller;
    for (size_t l = 0; c && l < c->layers.size(); ++l)
        if (c->layers[l].name == layerName) return int(l);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    AnimatorPlayback& p = Ready(*this, *play_);
    return layer >= 0 && size_t(layer) < p.layers.size() ? p.layers[size_t(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    AnimatorPlayback& p = Ready(*this, *play_);
    // Upper layers are clamped to 0..1. Layers out of range are ignored without a log line.
    if (layer <= 0 || size_t(layer) >= p.layers.size()) return;  // the base layer stays whole
    p.layers[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- binding ----------------------------------------------------------------------------

namespace {

// Depth first, starting with the object itself, so of several equal names it returns the same one
// that Collect keeps.
Transform* FindByName(Transform* t, std::string_view name) {
    if (t->gameObject()->name == name) return t;
    for (Transform* c : t->children())
        if (Transform* found = FindByName(c, name)) return found;
    return nullptr;
}

void Collect(Transform* t, std::unordered_map<std::string_view, Transform*>& byName) {
    // The keys are views of the objects' own names, so the map is good just for the duration of
    // Bind, while no object is renamed or destroyed.
    byName.try_emplace(t->gameObject()->name, t);  // the first in hierarchy order wins
    for (Transform* c : t->children())
        Collect(c, byName);
}

void Bind(Animator& a, AnimatorPlayback& p) {
    // Bones that this binding no longer animates go back to the pose they had before.
    std::unordered_map<const Transform*, Bone> before;
    // Copies the rest values before the lists are cleared. The live transforms hold animated
    // values by now, and reading those would turn the current pose into the new rest. Bones that
    // were destroyed drop out here.
    for (const Bone& b : p.bones)
        if (Transform* t = b.transform.get()) before.emplace(t, b);
    std::unordered_map<const SkinnedMeshRenderer*, std::vector<std::pair<int, float>>> shapesBefore;
    for (const Shape& s : p.shapes)
        if (auto* r = s.renderer.get()) shapesBefore[r].push_back({s.index, s.rest});

    p.bones.clear();
    p.shapes.clear();
    p.clipTargets.clear();
    p.shapeSlots.clear();
    std::unordered_map<std::string_view, Transform*> byName;
    Collect(a.transform(), byName);
    std::unordered_map<const Transform*, int> boneOf;
    std::unordered_map<const SkinnedMeshRenderer*, std::unordered_map<int, int>> slotOf;
    size_t widest = 0, unbound = 0;

    for (const auto& clip : p.graph->clips) {
        // Adds one default target per curve, so targets keep the clip's curve order even where a
        // curve stays unbound.
        auto& targets = p.clipTargets.emplace_back(clip->curves.size());
        for (size_t c = 0; c < clip->curves.size(); ++c) {
            const AnimationClip::Curve& curve = clip->curves[c];
            auto it = byName.find(curve.node);
            if (it == byName.end()) {
                ++unbound;
                continue;
            }
            Transform* t = it->second;
            if (curve.path != AnimationClip::Path::Weights) {
                // The index offered is the next free one and is used just when the transform is
                // new. Translation and rotation curves on one node, or curves from several clips,
                // therefore share a single bone and add up their bits.
                auto [b, added] = boneOf.emplace(t, int(p.bones.size()));
                if (added) {
                    Bone bone;
                    bone.transform = t;
                    if (auto old = before.find(t); old != before.end()) {
                        bone.t = old->second.t, bone.r = old->second.r, bone.s = old->second.s;
                    } else {
                        bone.t = t->localPosition(), bone.r = t->localRotation();
                        bone.s = t->localScale();
                    }
                    p.bones.push_back(bone);
                }
                p.bones[size_t(b->second)].bits |= BitOf(curve.path);
                targets[c].bone = b->second;
                continue;
            }
            auto* renderer = t->gameObject()->GetComponent<SkinnedMeshRenderer>();
            if (!renderer) {
                ++unbound;
                continue;
            }
            widest = std::max(widest, size_t(curve.width));
            // Each value of the curve pushes exactly one entry below, -1 included, so firstSlot +
            // k stays lined up with the k-th value of a key.
            targets[c].firstSlot = int(p.shapeSlots.size());
            for (int k = 0; k < curve.width; ++k) {
                const std::string& shapeName = curve.shapeNames[size_t(k)];
                // An unnamed shape is matched by its position, if the renderer has that many
                // shapes; a named one is looked up by name, so its order in the mesh does not
                // matter.
                int index = shapeName.empty() ? (k < renderer->blendShapeCount() ? k : -1)
                                              : renderer->GetBlendShapeIndex(shapeName);
                if (index < 0) {
                    p.shapeSlots.push_back(-1);
                    continue;
                }
                // Clips that drive the same shape of the same renderer share one slot, so their
                // weights can be blended with each other.
                auto [slot, added] = slotOf[renderer].emplace(index, int(p.shapes.size()));
                if (added) {
                    float rest = renderer->GetBlendShapeWeight(index);
                    // As with the bones, a weight stored by an earlier binding wins over the live
                    // one, which animation may have changed.
                    if (auto old = shapesBefore.find(renderer); old != shapesBefore.end())
                        for (auto [i, w] : old->second)
                            if (i == index) rest = w;
                    p.shapes.push_back({renderer, index, rest});
                }
                p.shapeSlots.push_back(slot->second);
            }
        }
    }
    // The IK bones, and the axis of the head and spine that looks where the character faces.
    // Their rotations are written from the pose every frame (their rest when no clip moves
    // them), so a goal bends them for the frames it is set and no longer.
    const glm::vec3 forward = a.transform()->forward();
    // Also adds bones that no clip moves. They appear in no layer mask, so their final rotation is
    // the rest rotation.
    auto find = [&](const std::string& name) -> Transform* {
        if (name.empty()) return nullptr;
        auto it = byName.find(name);
        if (it == byName.end()) {
            p.Report(a, "no IK bone", name);
            return nullptr;
        }
        Transform* t = it->second;
        auto [b, added] = boneOf.emplace(t, int(p.bones.size()));
        if (added) {
            Bone bone;
            bone.transform = t;
            auto old = before.find(t);
            bone.t = old != before.end() ? old->second.t : t->localPosition();
            bone.r = old != before.end() ? old->second.r : t->localRotation();
            bone.s = old != before.end() ? old->second.s : t->localScale();
            p.bones.push_back(bone);
        }
        // Rotation alone is claimed. Without a curve, the bone's position and scale are not
        // written by the animator.
        p.bones[size_t(b->second)].bits |= kR;
        return t;
    };
    Transform* head = find(a.ikBones.head);
    Transform* spine = find(a.ikBones.spine);
    p.head = head;
    p.spine = spine;
    // Expresses the character's forward in the bone's own space, using the pose at binding.
    // TurnTowards multiplies it by the bone's later rotation to find where the bone then looks.
    // For an unrotated head the axis equals forward.
    if (head) p.headAxis = glm::inverse(head->rotation()) * forward;
    if (spine) p.spineAxis = glm::inverse(spine->rotation()) * forward;
    for (size_t g = 0; g < 4; ++g)
        p.limbs[g] = {find(a.ikBones.upper[g]), find(a.ikBones.lower[g]), find(a.ikBones.end[g])};

    if (unbound)
        Log::Verbose("Animator on \"{}\": {} curves name nodes or renderers not under it",
                     a.gameObject()->name, unbound);

    for (auto& [t, old] : before)
        if (!boneOf.contains(t)) {
            // Puts back just the channels the old binding wrote, so changes other code made to the
            // remaining channels survive.
            auto* tt = const_cast<Transform*>(t);
            if (old.bits & kT) tt->SetLocalPosition(old.t);
            if (old.bits & kR) tt->SetLocalRotation(old.r);
            if (old.bits & kS) tt->SetLocalScale(old.s);
        }

    // Poses, masks and scratch are sized here once, so frames only fill them.
    p.scratch.assign(widest, 0);
    p.rest.Resize(p.bones.size(), p.shapes.size());
    for (size_t b = 0; b < p.bones.size(); ++b)
        p.rest.t[b] = p.bones[b].t, p.rest.r[b] = p.bones[b].r, p.rest.s[b] = p.bones[b].s;
    for (size_t s = 0; s < p.shapes.size(); ++s)
        p.rest.w[s] = p.shapes[s].rest;
    p.final.Resize(p.bones.size(), p.shapes.size());
    for (size_t l = 0; l < p.layers.size(); ++l) {
        LayerRun& run = p.layers[l];
        // All poses get the same sizes, which CopyFrom relies on, and start at rest.
        for (Pose* pose : {&run.a, &run.b, &run.snapshot, &run.out}) {
            pose->Resize(p.bones.size(), p.shapes.size());
            pose->CopyFrom(p.rest);
        }
        // The snapshot has just been overwritten with the rest pose, so a blend still running goes
        // on from its sampled current state.
        run.fromSnapshot = false;
        run.boneMask.assign(p.bones.size(), 0);
        run.shapeMask.assign(p.shapes.size(), 0);
        // The masks are the union over all states of the layer. If one state moves an arm and
        // another does not, the second still writes the arm's rest pose, so the arm does not keep
        // the first state's last position.
        for (const auto& st : p.graph->layers[l].states) {
            if (st.clipIndex < 0) continue;
            const auto& clip = *p.graph->clips[size_t(st.clipIndex)];
            const auto& targets = p.clipTargets[size_t(st.clipIndex)];
            for (size_t c = 0; c < targets.size(); ++c) {
                if (targets[c].bone >= 0)
                    run.boneMask[size_t(targets[c].bone)] |= BitOf(clip.curves[c].path);
                for (int k = 0; targets[c].firstSlot >= 0 && k < clip.curves[c].width; ++k)
                    if (int slot = p.shapeSlots[size_t(targets[c].firstSlot + k)]; slot >= 0)
                        run.shapeMask[size_t(slot)] = 1;
            }
        }
    }

    p.bound = true;
}

}  // namespace

void Animator::Rebind() {
    // Binding waits for the next Evaluate, so several calls in one frame cost one binding. The
    // stored rest poses stay and are reused there.
    play_->bound = false;
}

// ---- the frame --------------------------------------------------------------------------

void Animator::LateUpdate() {
    Evaluate(Time::deltaTime);
}

namespace {

void SamplePose(const AnimatorPlayback& p, int layer, const Playing& playing, Pose& out);
void BlendPoses(const Pose& a, const Pose& b, float w, Pose& out);
void ApplyLayer(const LayerRun& run, float weight, Pose& final);
void Write(AnimatorPlayback& p);
void RunIK(Animator& a, AnimatorPlayback& p);

bool Holds(const AnimatorPlayback& p, const ControllerGraph::Condition& c) {
    const ParamValue& v = p.params[size_t(c.parameter)];
    using M = AnimatorConditionMode;
    const bool isInt = c.type == AnimatorParameterType::Int;
    switch (c.mode) {
        case M::If:
            return v.b;
        case M::IfNot:
            return !v.b;
        case M::Greater:
            // Ints are compared as floats so that fractional thresholds work: 3 is greater than
            // 2.5.
            return isInt ? float(v.i) > c.threshold : v.f > c.threshold;
        case M::Less:
            return isInt ? float(v.i) < c.threshold : v.f < c.threshold;
        case M::Equals:
            // The threshold is stored as a float, so it is rounded to the nearest whole number
            // first: 1.9999 matches 2.
            return v.i == int(std::lround(c.threshold));
        case M::NotEqual:
            return v.i != int(std::lround(c.threshold));
    }
    return false;
}

// How far into this frame (0..1) the source passes the exit time, or a negative number when
// it does not. A looping state offers an exit time below 1 once per loop.
float ExitMoment(const ControllerGraph::Transition& t, const ControllerGraph::State& from, float n0,
                 float n1) {
    // Without an exit time the transition may fire at the very start of the frame.
    if (!t.hasExitTime) return 0;
    // A state that does not loop keeps the transition open once the exit time is passed, so a
    // condition met later still fires, at moment 0. On the crossing frame, n0 = 0.8, n1 = 1.0 and
    // exit time 0.9 give 0.5.
    if (!from.loop && n1 >= t.exitTime)
        return n0 >= t.exitTime || n1 <= n0 ? 0 : (t.exitTime - n0) / (n1 - n0);
    // A paused or backward-playing state crosses no exit time.
    if (n1 <= n0) return -1;
    float e = t.exitTime;
    // Moves the exit time into the loop being played: for 0.75 and n0 = 1.7, ceil(0.95) adds 1 and
    // gives 1.75. With n1 = 1.8 the moment is then 0.5. Exit times of 1 or more are not moved, so
    // a loop passes them once.
    if (e < 1) e += std::max(0.0f, std::ceil(n0 - e));
    // Open at n0 and closed at n1, so an exit time that falls exactly between two frames is
    // offered in the first of them and not again.
    if (e > n0 && e <= n1) return (e - n0) / (n1 - n0);
    return -1;
}

// The first transition of `list` that may fire, and the moment of the frame it fires at.
const ControllerGraph::Transition* Pick(const AnimatorPlayback& p,
                                        const std::vector<ControllerGraph::Transition>& list,
                                        const ControllerGraph::State* from, int skipTo, float n0,
                                        float n1, float& moment) {
    for (const auto& t : list) {
        // Skips a transition to the state already playing, because a condition that stays true
        // would restart it every frame. One that uses a trigger is let through, since firing
        // lowers the trigger.
        if (t.to == skipTo && !t.usesTrigger) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [&](const auto& c) { return Holds(p, c); }))
            continue;
        // from is null during a blend, where there is no single source to time against, so
        // transitions with an exit time cannot fire then.
        moment = from ? ExitMoment(t, *from, n0, n1) : (t.hasExitTime ? -1 : 0);
        // List order is priority: the first match wins even if a later one would fire earlier in
        // the frame.
        if (moment >= 0) return &t;
    }
    return nullptr;
}

// Turns seconds into normalised time: 0.5 seconds at speed 2 in a 4 second state is 0.25.
float Advance(const ControllerGraph::State& st, const AnimatorPlayback& p, float seconds) {
    return seconds * EffectiveSpeed(p, st) / st.length;
}

void StepLayer(AnimatorPlayback& p, int l, float dt) {
    LayerRun& run = p.layers[size_t(l)];
    const ControllerGraph::Layer& layer = p.graph->layers[size_t(l)];
    if (run.current.state < 0) return;
    const auto& cur = layer.states[size_t(run.current.state)];
    const float n0 = run.current.time, n1 = n0 + Advance(cur, p, dt);

    // 1. "Any" transitions, then (outside a blend) those of the current state.
    float moment = 0;
    // Both picks below use the times from before and after this step, so they have to run before
    // current.time moves on.
    const int playingTo = run.fading ? run.next.state : run.current.state;
    const ControllerGraph::Transition* fire =
        Pick(p, layer.any, run.fading ? nullptr : &cur, playingTo, n0, n1, moment);
    // Passes -1 as the state to skip, so a state may have a transition to itself. During a blend
    // the states' own transitions wait; just the layer's "any" list can interrupt.
    if (!fire && !run.fading) fire = Pick(p, cur.transitions, &cur, -1, n0, n1, moment);

    // 2. Time goes on for whatever plays.
    run.current.time = n1;
    if (run.fading) {
        const auto& next = layer.states[size_t(run.next.state)];
        run.next.time += Advance(next, p, dt);
        run.fadeElapsed += dt;
        // The blend is over and its target carries on from the time it reached. State and time are
        // passed by value, so StartState can reset next safely while using them.
        if (run.fadeElapsed >= run.fadeDuration) StartState(run, run.next.state, run.next.time);
    }

    // 3. A transition that fired starts its blend at its moment in the frame.
    if (fire) {
        // Just the transition that fires lowers its triggers; others keep theirs raised.
        // Parameters are shared and layers step in index order, so a later layer no longer sees a
        // trigger used by an earlier one this frame.
        for (const auto& c : fire->conditions)
            if (c.type == AnimatorParameterType::Trigger) p.params[size_t(c.parameter)].b = false;
        // Read again rather than taken from above, because step 2 may have just ended the blend
        // and made its target current.
        const int from = run.fading ? run.next.state : run.current.state;
        const float seconds = fire->fixedDuration
                                  ? fire->duration
                                  : fire->duration * layer.states[size_t(from)].length;
        // The part of the frame left to the new state: with dt 0.1 and moment 0.25 it gets 0.075
        // seconds. This keeps the timing independent of where frames fall.
        const float rest = dt * (1 - moment);
        BeginFade(p, l, fire->to, seconds, fire->offset);
        LayerRun& again = p.layers[size_t(l)];
        if (again.fading) {
            again.next.time += Advance(layer.states[size_t(again.next.state)], p, rest);
            again.fadeElapsed = rest;
            // A blend shorter than the rest of the frame is finished at once instead of showing a
            // late mix.
            if (again.fadeElapsed >= again.fadeDuration)
                StartState(again, again.next.state, again.next.time);
        } else {
            // BeginFade made a cut, so the new state is already current and takes the remaining
            // time itself.
            again.current.time += Advance(layer.states[size_t(fire->to)], p, rest);
        }
    }
}

}  // namespace

void Animator::Evaluate(float deltaTime) {
    AnimatorPlayback& p = Ready(*this, *play_);
    // Without a graph nothing is written and the IK pass is skipped as well.
    if (!p.graph) return;
    if (!p.bound) Bind(*this, p);
    // The component's speed scales blend durations along with clips: at speed 2 a 0.4 second blend
    // takes 0.2 seconds of game time.
    const float dt = deltaTime * speed;

    // 1. State machines, and each layer's pose.
    for (int l = 0; l < int(p.layers.size()); ++l) {
        StepLayer(p, l, dt);
        LayerRun& run = p.layers[size_t(l)];
        if (run.current.state < 0) {
            run.out.CopyFrom(p.rest);
        } else if (!run.fading) {
            SamplePose(p, l, run.current, run.out);
        } else {
            // When a snapshot stands in for the source, sampling the current state would be wasted
            // work.
            if (!run.fromSnapshot) SamplePose(p, l, run.current, run.a);
            SamplePose(p, l, run.next, run.b);
            // Blends linearly with elapsed time: 0.1 of 0.4 seconds gives a weight of 0.25 for the
            // new state.
            BlendPoses(run.fromSnapshot ? run.snapshot : run.a, run.b,
                       run.fadeDuration > 0 ? run.fadeElapsed / run.fadeDuration : 1, run.out);
        }
    }

    // 2. Layers over one another, onto the bones and shapes.
    p.final.CopyFrom(p.rest);
    // Index order matters: each layer mixes into what the ones before it left, so the last layer
    // at full weight wins on the channels it masks.
    for (const LayerRun& run : p.layers)
        ApplyLayer(run, run.weight, p.final);
    // Has to come before IK, which reads bone positions from the transforms and not from the pose.
    Write(p);

    // 3. The IK pass over the written pose.
    RunIK(*this, p);
}

// ---- sampling and blending ------------------------------------------------------------

namespace {

void SamplePose(const AnimatorPlayback& p, int layer, const Playing& playing, Pose& out) {
    // Starting from rest gives every bone and shape without a curve in this clip a defined value,
    // and a state without a clip is the rest pose.
    out.CopyFrom(p.rest);
    const auto& st = p.graph->layers[size_t(layer)].states[size_t(playing.state)];
    if (st.clipIndex < 0) return;
    const AnimationClip& clip = *p.graph->clips[size_t(st.clipIndex)];
    // A looping state wraps, so 2.25 samples at 0.25; any other holds its end, so 2.25 samples at
    // 1. The floor also brings negative times into range: -0.25 becomes 0.75.
    const float n =
        st.loop ? playing.time - std::floor(playing.time) : std::clamp(playing.time, 0.0f, 1.0f);
    const float time = n * clip.length;
    const auto& targets = p.clipTargets[size_t(st.clipIndex)];
    float* scratch = const_cast<float*>(p.scratch.data());
    for (size_t c = 0; c < clip.curves.size(); ++c) {
        const AnimationClip::Curve& curve = clip.curves[c];
        const CurveTarget& target = targets[c];
        if (target.bone >= 0) {
            const size_t b = size_t(target.bone);
            switch (curve.path) {
                case AnimationClip::Path::Translation:
                    out.t[b] = AnimationClip::SampleVec3(curve, time);
                    break;
                case AnimationClip::Path::Rotation:
                    out.r[b] = AnimationClip::SampleQuat(curve, time);
                    break;
                case AnimationClip::Path::Scale:
                    out.s[b] = AnimationClip::SampleVec3(curve, time);
                    break;
                case AnimationClip::Path::Weights:
                    break;
            }
        } else if (target.firstSlot >= 0) {
            // Writes curve.width floats, which fit because Bind sized scratch to the widest bound
            // weights curve. Slots of -1 are sampled too but then dropped.
            AnimationClip::Sample(curve, time, scratch);
            for (int k = 0; k < curve.width; ++k)
                if (int slot = p.shapeSlots[size_t(target.firstSlot + k)]; slot >= 0)
                    out.w[size_t(slot)] = scratch[k];
        }
    }
}

void BlendPoses(const Pose& a, const Pose& b, float w, Pose& out) {
    // Kept within 0..1 so that a blend never overshoots either pose.
    w = std::clamp(w, 0.0f, 1.0f);
    for (size_t i = 0; i < out.t.size(); ++i) {
        out.t[i] = glm::mix(a.t[i], b.t[i], w);
        out.s[i] = glm::mix(a.s[i], b.s[i], w);
        out.r[i] = glm::slerp(a.r[i], b.r[i], w);
    }
    for (size_t i = 0; i < out.w.size(); ++i)
        out.w[i] = a.w[i] + (b.w[i] - a.w[i]) * w;
}

void ApplyLayer(const LayerRun& run, float weight, Pose& final) {
    if (weight <= 0) return;
    for (size_t i = 0; i < final.t.size(); ++i) {
        // Channels outside the mask keep what lower layers gave them. On a masked one the layer
        // replaces by weight and does not add: 0.2 below, 0.8 here and weight 0.5 give 0.5.
        const uint8_t bits = run.boneMask[i];
        if (bits & kT) final.t[i] = glm::mix(final.t[i], run.out.t[i], weight);
        if (bits & kR) final.r[i] = glm::slerp(final.r[i], run.out.r[i], weight);
        if (bits & kS) final.s[i] = glm::mix(final.s[i], run.out.s[i], weight);
    }
    for (size_t i = 0; i < final.w.size(); ++i)
        if (run.shapeMask[i]) final.w[i] += (run.out.w[i] - final.w[i]) * weight;
}

void Write(AnimatorPlayback& p) {
    // bits covers the clips of every layer, so a channel that no playing state moves is still
    // written, with its rest value.
    for (size_t i = 0; i < p.bones.size(); ++i) {
        Transform* t = p.bones[i].transform.get();
        if (!t) {
            p.bound = false;  // a bone went away: bind again next frame
            continue;
        }
        const uint8_t bits = p.bones[i].bits;
        if (bits & kT) t->SetLocalPosition(p.final.t[i]);
        if (bits & kR) t->SetLocalRotation(p.final.r[i]);
        if (bits & kS) t->SetLocalScale(p.final.s[i]);
    }
    for (size_t i = 0; i < p.shapes.size(); ++i) {
        SkinnedMeshRenderer* r = p.shapes[i].renderer.get();
        if (!r) {
            p.bound = false;
            continue;
        }
        // Guards against a renderer that now has fewer shapes than when it was bound.
        if (p.shapes[i].index < r->blendShapeCount())
            r->SetBlendShapeWeight(p.shapes[i].index, p.final.w[i]);
    }
}

// ---- IK -----------------------------------------------------------------------------------

void TurnTowards(Transform* bone, glm::vec3 axis, glm::vec3 target, float weight) {
    if (!bone || weight <= 0) return;
    // The bone's own forward, carried into world space by the rotation it has after the pose was
    // written.
    const glm::vec3 from = bone->rotation() * axis;
    const glm::vec3 to = target - bone->position();
    // A target on the bone itself gives no direction, and normalising a zero vector would spread
    // NaN through the rotation.
    if (glm::length(to) < 1e-6f || glm::length(from) < 1e-6f) return;
    const glm::quat turn = glm::rotation(glm::normalize(from), glm::normalize(to));
    // Takes a share of the turn by going from no rotation towards the full one: weight 0.5 of 60
    // degrees is 30. The turn is in world space, so it multiplies from the left.
    bone->SetRotation(glm::slerp(glm::quat(1, 0, 0, 0), turn, std::min(weight, 1.0f)) *
                      bone->rotation());
}

void RunIK(Animator& a, AnimatorPlayback& p) {
    // Gives components their chance to set goals for each layer that asks for an IK pass. The
    // goals are shared by all layers and solved once below, so a later call overrides an earlier
    // one.
    for (size_t l = 0; l < p.layers.size(); ++l) {
        if (!p.graph->layers[l].ikPass) continue;
        for (const auto& c : a.gameObject()->components())
            if (auto* ik = dynamic_cast<IAnimatorIK*>(c.get()); ik && c->isActiveAndEnabled())
                ik->OnAnimatorIK(int(l));
    }
    if (p.lookWeight > 0) {
        // Spine before head: a head below the spine is carried along by the spine's turn, and then
        // turns the rest of the way from there.
        TurnTowards(p.spine.get(), p.spineAxis, p.lookAt, p.lookWeight * p.bodyWeight);
        TurnTowards(p.head.get(), p.headAxis, p.lookAt, p.lookWeight * p.headWeight);
    }
    for (size_t g = 0; g < 4; ++g) {
        Goal& goal = p.goals[g];
        const Limb& limb = p.limbs[g];
        Transform *upper = limb.upper.get(), *lower = limb.lower.get(), *end = limb.end.get();
        if (upper && lower && end && goal.positionWeight > 0) {
            // The weight moves the target, not the joints: at 0.5 the limb reaches for the
            // midpoint between the animated end and the goal. All three bones are needed,
            // otherwise the position is ignored.
            const glm::vec3 target =
                glm::mix(end->position(), goal.position, std::min(goal.positionWeight, 1.0f));
            SolveTwoBone(*upper, *lower, *end, target, a.transform()->right());
        }
        // Comes after the solve because turning the upper bones carries the end along. It needs
        // just the end bone, so a goal may set rotation alone.
        if (end && goal.rotationWeight > 0)
            end->SetRotation(
                glm::slerp(end->rotation(), goal.rotation, std::min(goal.rotationWeight, 1.0f)));
        // Cleared even when the limb has no bones, so no weight waits for a later binding.
        goal.positionWeight = goal.rotationWeight = 0;
    }
    p.lookWeight = 0;
}

}  // namespace

void Animator::SetLookAtPosition(glm::vec3 position) {
    // The position has no effect until SetLookAtWeight gives a weight, and that weight lasts for
    // one IK pass.
    play_->lookAt = position;
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight) {
    // The body and head weights are shares of the overall one: 0.8 with a body weight of 0.5 turns
    // the spine by 0.4.
    play_->lookWeight = std::clamp(weight, 0.0f, 1.0f);
    play_->bodyWeight = std::clamp(bodyWeight, 0.0f, 1.0f);
    play_->headWeight = std::clamp(headWeight, 0.0f, 1.0f);
}
void Animator::SetIKPosition(AvatarIKGoal goal, glm::vec3 position) {
    Goal& g = play_->goals[size_t(goal)];
    g.position = position;
    g.positionSet = true;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    play_->goals[size_t(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotation(AvatarIKGoal goal, glm::quat rotation) {
    play_->goals[size_t(goal)].rotation = rotation;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    play_->goals[size_t(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
glm::vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const Goal& g = play_->goals[size_t(goal)];
    // A position once set is returned from then on, even in frames where its weight is 0.
    // Otherwise it is the end bone's current place, or zero while no end bone is bound, as before
    // the first Evaluate.
    if (g.positionSet) return g.position;
    if (Transform* end = play_->limbs[size_t(goal)].end.get()) return end->position();
    return glm::vec3(0);
}

Transform* Animator::GetBoneTransform(std::string_view nodeName) const {
    // Searches the live hierarchy on each call and needs no controller or binding. Callers that
    // ask every frame should keep the result; an unknown name gives null.
    return FindByName(transform(), nodeName);
}

}  // namespace br
