/*
 * Turns the authored layers, states and transitions of a controller into a graph whose names are
 * replaced by indices, and caches it on the controller. The field tables describe how each part is
 * read from data; once the layers are read, a check builds the graph strictly and stores it. A
 * controller made or changed in code takes a second route: its first request for the graph builds
 * it leniently, logging clips that fail to load instead of refusing. Both routes run the same
 * Build and store through Adopt, so the graph and the per-state clip lists change together. Edits
 * after that need Invalidate before they show.
 */
#include "platform/anim/AnimatorController.h"

#include <fmt/format.h>

#include <map>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ControllerGraph.h"
#include "platform/object/Register.h"
#include "platform/util/Log.h"

namespace br {

// The table is a function-local static, built on the first call and shared by later ones. The
// strings are the keys used in asset files, so renaming one breaks existing assets even if the
// member keeps its name. The other Fields functions work the same way.
const FieldTable& AnimatorController::Parameter::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Parameter>()
            .Add("name", &Parameter::name)
            .Add("type", &Parameter::type)
            .Add("defaultFloat", &Parameter::defaultFloat)
            .Add("defaultInt", &Parameter::defaultInt)
            .Add("defaultBool", &Parameter::defaultBool);
    return *table;
}

const FieldTable& AnimatorController::Condition::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Condition>()
            .Add("parameter", &Condition::parameter)
            .Add("mode", &Condition::mode)
            .Add("threshold", &Condition::threshold);
    return *table;
}

const FieldTable& AnimatorController::Transition::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Transition>()
            .Add("from", &Transition::from)
            .Add("to", &Transition::to)
            .Add("duration", &Transition::duration)
            .Add("fixedDuration", &Transition::fixedDuration)
            .Add("offset", &Transition::offset)
            .Add("hasExitTime", &Transition::hasExitTime)
            .Add("exitTime", &Transition::exitTime)
            .Add("conditions", &Transition::conditions);
    return *table;
}

const FieldTable& AnimatorController::State::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<State>()
            .Add("name", &State::name)
            .Add("clip", &State::clip)
            .Add("speed", &State::speed)
            .Add("speedParameter", &State::speedParameter)
            .Add("loop", &State::loop);
    return *table;
}

const FieldTable& AnimatorController::Layer::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Layer>()
            .Add("name", &Layer::name)
            .Add("weight", &Layer::weight)
            .Add("defaultState", &Layer::defaultState)
            .Add("states", &Layer::states)
            .Add("transitions", &Layer::transitions)
            .Add("ikPass", &Layer::ikPass);
    return *table;
}

// The whole machine is checked once its fields are read, because a transition's states and a
// condition's parameter live elsewhere in the file. A controller that resolves is kept resolved.
BR_REGISTER_ASSET(
    AnimatorController,
    .fields = FieldTable::Of<AnimatorController>()
                  .Add("parameters", &AnimatorController::parameters)
                  .Add("layers", &AnimatorController::layers)
                  .Check("layers", [](const AnimatorController& c) -> std::optional<std::string> {
                      // Passing true makes a clip that fails to load refuse the asset, where the
                      // lazy build in graph() would only log it.
                      auto graph = ControllerGraph::Build(c, true);
                      if (!graph) return graph.error();
                      // Works on a const controller because the cached members are mutable.
                      // Keeping the graph here saves the first graph() call from building it
                      // again.
                      c.Adopt(graph.value());
                      return std::nullopt;
                  }))

const std::vector<std::vector<std::shared_ptr<AnimationClip>>>& AnimatorController::clips() const {
    // Called for its side effect of filling clips_. If the controller cannot be resolved the list
    // stays empty, so check its size before indexing by layer.
    graph();
    return clips_;
}

// Builds at most once per Invalidate: success is remembered in graph_ and failure in refused_, so
// a broken controller asked for every frame neither rebuilds nor floods the log.
std::shared_ptr<const ControllerGraph> AnimatorController::graph() const {
    if (graph_ || refused_) return graph_;
    std::vector<std::string> skipped;
    auto built = ControllerGraph::Build(*this, false, &skipped);
    const std::string name = path().empty() ? "animator controller" : "assets/" + path();
    // Logged before the result is tested, so clip problems found ahead of a fatal error are
    // reported too.
    for (const std::string& s : skipped)
        Log::Line("{}: {}; its state holds the rest pose", name, s);
    if (!built) {
        Log::Line("{}: {}", name, built.error());
        refused_ = true;
        return nullptr;
    }
    Adopt(built.value());
    return graph_;
}

// Clearing refused_ as well gives a corrected controller another attempt, and lets a still broken
// one log its reason again. References obtained from clips() lose their contents here.
void AnimatorController::Invalidate() {
    graph_ = nullptr;
    clips_.clear();
    refused_ = false;
}

// Needs a non-null graph, since its layers are walked at once. Rebuilds clips_ so that
// clips_[layer][state] matches the graph's indices; a state without a clip keeps a null entry,
// which holds the later ones in position.
void AnimatorController::Adopt(std::shared_ptr<const ControllerGraph> graph) const {
    graph_ = std::move(graph);
    refused_ = false;
    clips_.clear();
    for (const ControllerGraph::Layer& layer : graph_->layers) {
        auto& perState = clips_.emplace_back();
        for (const ControllerGraph::State& state : layer.states)
            perState.push_back(state.clip);
    }
}

// ---- resolving ------------------------------------------------------------------------

namespace {

// Example: Greater on an Int fits, Greater on a Bool does not, and If accepts a Trigger as well as
// a Bool.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot:
            return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    // Reached only when the mode holds a value outside the enumerators.
    return false;
}

const char* ModeName(AnimatorConditionMode mode) {
    // Indexes by the enumerator's value, so the names array must stay in the same order as the
    // enum. TypeName relies on the same.
    return EnumNames<AnimatorConditionMode>::names[size_t(mode)];
}
const char* TypeName(AnimatorParameterType type) {
    return EnumNames<AnimatorParameterType>::names[size_t(type)];
}

}  // namespace

// Stops at the first error and returns its text, leaving the controller untouched. With
// requireClips false, clip failures go to `skipped` if given, and the build carries on.
Result<std::shared_ptr<const ControllerGraph>> ControllerGraph::Build(
    const AnimatorController& controller, bool requireClips, std::vector<std::string>* skipped) {
    auto graph = std::make_shared<ControllerGraph>();
    std::map<std::string, int, std::less<>> parameters;
    for (size_t p = 0; p < controller.parameters.size(); ++p) {
        const auto& param = controller.parameters[p];
        if (!parameters.emplace(param.name, int(p)).second)
            return Error{
                fmt::format("parameter {}: a name of its own (\"{}\" is taken)", p, param.name)};
    }
    // Declared outside the layer loop so that states in different layers holding the same clip
    // object share one entry in graph->clips.
    std::map<const AnimationClip*, int> clipIndex;

    for (size_t l = 0; l < controller.layers.size(); ++l) {
        const AnimatorController::Layer& in = controller.layers[l];
        const std::string where = fmt::format("layer {} \"{}\"", l, in.name);
        Layer& out = graph->layers.emplace_back();
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. The duration test below does the same.
        if (!(in.weight >= 0 && in.weight <= 1)) return Error{where + ": a weight from 0 to 1"};
        out.weight = in.weight;
        out.ikPass = in.ikPass;

        // Starts empty for each layer, so two layers may both have an "Idle"; only a repeat within
        // one layer is refused.
        std::map<std::string, int, std::less<>> states;
        for (size_t s = 0; s < in.states.size(); ++s) {
            const AnimatorController::State& st = in.states[s];
            const std::string at = fmt::format("{}, state {} \"{}\"", where, s, st.name);
            if (!states.emplace(st.name, int(s)).second)
                return Error{at + ": a name of its own in the layer"};
            State& state = out.states.emplace_back();
            // Borrows the controller's string instead of copying it. The pointer holds only while
            // the controller and its list of states stay in place, so call Invalidate after
            // changing that list.
            state.name = &st.name;
            state.speed = st.speed;
            state.loop = st.loop;
            if (!st.speedParameter.empty()) {
                auto it = parameters.find(st.speedParameter);
                if (it == parameters.end())
                    return Error{at + ": a speedParameter that the controller has (\"" +
                                 st.speedParameter + "\" is none)"};
                if (controller.parameters[size_t(it->second)].type != AnimatorParameterType::Float)
                    return Error{at + ": a Float speedParameter (\"" + st.speedParameter +
                                 "\" is a " +
                                 TypeName(controller.parameters[size_t(it->second)].type) + ")"};
                state.speedParameter = it->second;
            }
            if (!st.clip.empty()) {
                auto clip = AnimationClip::Load(st.clip);
                if (!clip) {
                    if (requireClips) return Error{at + ": " + clip.error()};
                    if (skipped) skipped->push_back(at + ": " + clip.error());
                } else {
                    state.clip = clip.value();
                    // The size is read before the push, so it is the new clip's index. States
                    // using clips A, B, A get 0, 1, 0, and graph->clips holds just A and B.
                    auto [it, added] =
                        clipIndex.emplace(state.clip.get(), int(graph->clips.size()));
                    if (added) graph->clips.push_back(state.clip);
                    state.clipIndex = it->second;
                    // A clip of zero length leaves the state's default length in place.
                    if (state.clip->length > 0) state.length = state.clip->length;
                }
            }
        }

        if (in.defaultState.empty()) {
            // -1 marks a layer without states; otherwise the first state is the default.
            out.defaultState = in.states.empty() ? -1 : 0;
        } else {
            auto it = states.find(in.defaultState);
            if (it == states.end())
                return Error{where + ": a defaultState that is one of its states (\"" +
                             in.defaultState + "\" is none)"};
            out.defaultState = it->second;
        }

        // Runs after all states of the layer are stored, so a transition may name a state listed
        // later, and out.states no longer grows while `link` refers into it.
        for (size_t t = 0; t < in.transitions.size(); ++t) {
            const AnimatorController::Transition& tr = in.transitions[t];
            const std::string at = fmt::format("{}, transition {}", where, t);
            int from = -1;
            // "Any" is tested before the lookup, so a state with that name could not be the source
            // of its own transitions.
            if (tr.from != "Any") {
                auto it = states.find(tr.from);
                if (it == states.end())
                    return Error{at + ": \"from\" naming a state of the layer or \"Any\" (\"" +
                                 tr.from + "\" is none)"};
                from = it->second;
            }
            auto to = states.find(tr.to);
            if (to == states.end())
                return Error{at + ": \"to\" naming a state of the layer (\"" + tr.to +
                             "\" is none)"};
            if (!(tr.duration >= 0)) return Error{at + ": a duration of 0 or more"};
            if (!tr.hasExitTime && tr.conditions.empty())
                return Error{at + ": conditions or an exit time (it would fire every frame)"};
            // Files the transition under its source, keeping authored order within each list. With
            // states Idle (0) and Fire (1), "Fire" to "Idle" lands in state 1's list with `to` 0,
            // while "Any" to "Idle" lands in out.any.
            Transition& link = from < 0 ? out.any.emplace_back()
                                        : out.states[size_t(from)].transitions.emplace_back();
            link.to = to->second;
            link.duration = tr.duration;
            link.fixedDuration = tr.fixedDuration;
            link.offset = tr.offset;
            link.hasExitTime = tr.hasExitTime;
            link.exitTime = tr.exitTime;
            for (size_t c = 0; c < tr.conditions.size(); ++c) {
                const AnimatorController::Condition& cond = tr.conditions[c];
                auto it = parameters.find(cond.parameter);
                if (it == parameters.end())
                    return Error{
                        fmt::format("{}, condition {}: a parameter of the controller "
                                    "(\"{}\" is none)",
                                    at, c, cond.parameter)};
                const AnimatorParameterType type = controller.parameters[size_t(it->second)].type;
                if (!ModeFits(cond.mode, type))
                    return Error{
                        fmt::format("{}, condition {}: a mode that fits the {} \"{}\" "
                                    "({} does not)",
                                    at, c, TypeName(type), cond.parameter, ModeName(cond.mode))};
                // With parameters Movement, Attack speed, Idle and _fly, a condition of mode If on
                // "Idle" is stored as index 2, type Trigger. Reordering the parameters makes these
                // indices stale until the graph is rebuilt.
                link.conditions.push_back({it->second, type, cond.mode, cond.threshold});
                // One trigger condition is enough, whether its mode is If or IfNot.
                if (type == AnimatorParameterType::Trigger) link.usesTrigger = true;
            }
        }
    }
    return std::shared_ptr<const ControllerGraph>(std::move(graph));
}

}  // namespace br
