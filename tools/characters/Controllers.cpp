// The animator controllers of the characters. Each state plays the clip of the same name in
// its model, so a controller and its model can be read side by side.

#include <nlohmann/json.hpp>

#include "Characters.h"

namespace chargen {
namespace {

using Json = nlohmann::ordered_json;

// Only Float and Int carry a default. A Trigger or Bool comes out with just its name and type, and
// a `value` passed for one is dropped. An Int default is cut towards zero by the cast.
Json Param(const std::string& name, const std::string& type, double value = 0) {
    Json p{{"name", name}, {"type", type}};
    if (type == "Float") p["defaultFloat"] = value;
    if (type == "Int") p["defaultInt"] = int(value);
    return p;
}

// An empty `clip` means the clip is called like the state, so State("hands.glb", "Run", true, "Run
// speed") points at "models/hands.glb#Run". Renaming a state therefore also changes the clip it
// asks for, unless the old clip name is passed.
Json State(const std::string& model, const std::string& name, bool loop,
           const std::string& speedParameter = "", const std::string& clip = "") {
    Json s{{"name", name},
           {"clip", "models/" + model + "#" + (clip.empty() ? name : clip)},
           {"loop", loop}};
    // The key is left out altogether for a state without a speed parameter, rather than written as
    // an empty string.
    if (!speedParameter.empty()) s["speedParameter"] = speedParameter;
    return s;
}

Json If(const std::string& parameter) {
    // Every inner pair starts with a string, so nlohmann reads the braces as one object and not as
    // an array of arrays.
    return {{"parameter", parameter}, {"mode", "If"}};
}
Json IfNot(const std::string& parameter) {
    return {{"parameter", parameter}, {"mode", "IfNot"}};
}
Json Equals(const std::string& parameter, int value) {
    return {{"parameter", parameter}, {"mode", "Equals"}, {"threshold", value}};
}
Json NotEqual(const std::string& parameter, int value) {
    return {{"parameter", parameter}, {"mode", "NotEqual"}, {"threshold", value}};
}

// Blends are in seconds: a long idle must not make the way out of it slow.
Json Go(const std::string& from, const std::string& to, Json conditions, double duration = 0.15) {
    // The duration is written together with `fixedDuration`; the two belong together, since the
    // flag is what makes 0.15 mean seconds and not a share of the state's length.
    return {{"from", from},
            {"to", to},
            {"duration", duration},
            {"fixedDuration", true},
            {"conditions", std::move(conditions)}};
}
// Leaves `from` once it has played `exitTime` of itself and the conditions hold.
Json After(const std::string& from, const std::string& to, double exitTime, Json conditions,
           double duration = 0.15) {
    // Same fields as Go, with the exit time added on top, so a change to Go reaches these
    // transitions too. An exitTime of 0.9 waits for nine tenths of the state.
    Json t = Go(from, to, std::move(conditions), duration);
    t["hasExitTime"] = true;
    t["exitTime"] = exitTime;
    return t;
}

// Wraps the pieces in a document with a single layer of weight 1. `defaultState` and the names
// used in `transitions` have to match names in `states`; nothing here checks that.
OutFile Controller(const std::string& path, Json parameters, const std::string& defaultState,
                   Json states, Json transitions) {
    const Json doc{{"type", "AnimatorController"},
                   {"fields",
                    {{"parameters", std::move(parameters)},
                     {"layers", Json::array({{{"name", "Base"},
                                              {"weight", 1},
                                              {"defaultState", defaultState},
                                              {"states", std::move(states)},
                                              {"transitions", std::move(transitions)}}})}}}};
    // The generator compares files byte for byte, so the indent, the key order kept by
    // ordered_json and the last newline all count: changing any of them makes every committed
    // controller stale.
    const std::string text = doc.dump(2) + "\n";
    return {path, {text.begin(), text.end()}};
}

// Shared by the hands and the gauntlets, so both controllers take the same parameter names even
// though the gauntlets have no state for running, jumping, failing or finishing. The numbers of
// Movement are repeated in the Equals conditions of the transitions and must change together with
// them.
Json HandsParameters() {
    // Movement: 0 while firing, 1 standing, 2 running, 3 jumping.
    return Json::array({Param("Movement", "Int", 1), Param("Attack speed", "Float", 1),
                        Param("Run speed", "Float", 1), Param("rotation", "Float", 0),
                        Param("take_weapon", "Trigger"), Param("Idle", "Trigger"),
                        Param("jump", "Trigger"), Param("fail", "Trigger"),
                        Param("finish", "Trigger")});
}

OutFile Hands() {
    const std::string m = "hands.glb";
    // Only Run and Fire are tied to a speed parameter, each to its own, so a faster attack does
    // not hurry the walk. Idle, Run and Finish loop; the others play once.
    Json states = Json::array({State(m, "Idle", true), State(m, "Run", true, "Run speed"),
                               State(m, "Jump", false), State(m, "Fire", false, "Attack speed"),
                               State(m, "Take Weapon", false), State(m, "Finish", true),
                               State(m, "Fail", false)});
    // Movement picks between Idle, Run and Jump: going from 1 to 2 leads from Idle to Run, and
    // back to 1 returns to Idle. A value of 0 matches none of their conditions, so it moves
    // nothing by itself. Take Weapon returns to Idle whatever Movement says, and a Movement of 2
    // then leads on to Run. Finish and Fail have no way out of their own and are left only through
    // the "Any" transitions.
    Json t = Json::array({
        Go("Any", "Take Weapon", {If("take_weapon")}, 0.1),
        Go("Any", "Fail", {If("fail")}),
        Go("Any", "Finish", {If("finish")}),
        Go("Any", "Idle", {If("Idle")}),
        // The trigger comes first so that it is used up even when Movement already says 3.
        Go("Any", "Jump", {If("jump")}, 0.1),
        Go("Idle", "Run", {Equals("Movement", 2)}),
        Go("Idle", "Jump", {Equals("Movement", 3)}, 0.1),
        Go("Run", "Idle", {Equals("Movement", 1)}),
        Go("Run", "Jump", {Equals("Movement", 3)}, 0.1),
        Go("Jump", "Idle", {Equals("Movement", 1)}),
        Go("Jump", "Run", {Equals("Movement", 2)}),
        // Movement 0 holds the shot; the hands go back to the walk once it is over.
        After("Fire", "Idle", 0.9, {Equals("Movement", 1)}),
        After("Fire", "Run", 0.9, {Equals("Movement", 2)}),
        After("Fire", "Jump", 0.9, {Equals("Movement", 3)}),
        After("Take Weapon", "Idle", 0.95, Json::array()),
    });
    return Controller("animators/hands.json", HandsParameters(), "Idle", std::move(states),
                      std::move(t));
}

OutFile Gauntlets() {
    const std::string m = "weapons/gauntlets.glb";
    Json states = Json::array({State(m, "Idle", true), State(m, "Fire", false, "Attack speed"),
                               State(m, "Take Weapon", false)});
    // With no Run or Jump to return to, one NotEqual does the work of the three ways out of Fire
    // in the hands: Movement 1, 2 and 3 all end in Idle, and 0 keeps the shot.
    Json t = Json::array({
        Go("Any", "Take Weapon", {If("take_weapon")}, 0.1),
        Go("Any", "Idle", {If("Idle")}),
        After("Fire", "Idle", 0.9, {NotEqual("Movement", 0)}),
        After("Take Weapon", "Idle", 0.95, Json::array()),
    });
    return Controller("animators/gauntlets.json", HandsParameters(), "Idle", std::move(states),
                      std::move(t));
}

// The enemy's body. `move` is its way of going: "run" or "walk".
OutFile Blob(const std::string& path, const std::string& move) {
    // Both enemy controllers play this one model. `move` serves as state name, clip name and
    // transition end at once, so it has to be a clip of blob.glb: "walk" gives
    // "models/blob.glb#walk".
    const std::string m = "blob.glb";
    // `_fly` is a Bool because flying lasts as long as the value stays true and its fall back to
    // false is a condition too; the triggers only mark a moment.
    Json parameters = Json::array({Param("_idle", "Trigger"), Param("_movement", "Trigger"),
                                   Param("_punch", "Trigger"), Param("_dead", "Trigger"),
                                   Param("_animSpeed", "Float", 1), Param("_velocity", "Float", 1),
                                   Param("_fly", "Bool")});
    Json states = Json::array(
        {State(m, "idle", true, "_animSpeed"), State(m, move, true, "_animSpeed"),
         State(m, "punch", false, "_animSpeed"), State(m, "fly", true), State(m, "dead", false)});
    // Flying is entered from idle, the move and the punch by name instead of from "Any", so a dead
    // body does not take off when `_fly` is set. Landing goes to the move, while a finished punch
    // goes to idle and needs `_movement` to walk on. Only the "Any" transitions lead out of dead.
    Json t = Json::array({
        Go("Any", "dead", {If("_dead")}, 0.1),
        Go("Any", "idle", {If("_idle")}),
        Go("idle", move, {If("_movement")}),
        Go("idle", "punch", {If("_punch")}, 0.1),
        Go(move, "punch", {If("_punch")}, 0.1),
        Go(move, "fly", {If("_fly")}),
        Go("idle", "fly", {If("_fly")}),
        Go("punch", "fly", {If("_fly")}),
        Go("fly", move, {IfNot("_fly")}),
        After("punch", "idle", 0.95, Json::array()),
    });
    return Controller(path, std::move(parameters), "idle", std::move(states), std::move(t));
}

OutFile Hostage() {
    const std::string m = "hostage.glb";
    Json parameters = Json::array({Param("_win_idle1", "Trigger"), Param("_win_idle2", "Trigger"),
                                   Param("Freedom", "Trigger"), Param("_dance1", "Trigger"),
                                   Param("_dance2", "Trigger"), Param("Jump", "Trigger")});
    // "help" is the starting state and no transition returns to it. Trigger and state names differ
    // here, as with "Freedom" and "run", so the table below is the only link between them.
    Json states =
        Json::array({State(m, "help", true), State(m, "celebrate", true), State(m, "cheer", true),
                     State(m, "run", true), State(m, "dance", true), State(m, "dance2", true),
                     State(m, "jump", false)});
    // Every transition starts from "Any", so a trigger works whatever is playing. It also means
    // that nothing follows "jump" by itself: the next trigger has to lead out of it.
    Json t = Json::array({
        Go("Any", "celebrate", {If("_win_idle1")}),
        Go("Any", "cheer", {If("_win_idle2")}),
        Go("Any", "run", {If("Freedom")}),
        Go("Any", "dance", {If("_dance1")}),
        Go("Any", "dance2", {If("_dance2")}),
        Go("Any", "jump", {If("Jump")}, 0.1),
    });
    return Controller("animators/hostage.json", std::move(parameters), "help", std::move(states),
                      std::move(t));
}

// The finish screen's gift box: it hops until its ad is watched, then "open" pops the lid off
// and the box stays open.
OutFile Gift() {
    const std::string m = "gift.glb";
    Json parameters = Json::array({Param("open", "Trigger")});
    Json states = Json::array({State(m, "giftJump", true), State(m, "open", false)});
    // Without an exit time the hop is cut wherever it is when the trigger comes. Starting from
    // "giftJump" and not from "Any" keeps a second trigger from playing "open" again.
    Json t = Json::array({Go("giftJump", "open", {If("open")}, 0.05)});
    return Controller("animators/gift.json", std::move(parameters), "giftJump", std::move(states),
                      std::move(t));
}

}  // namespace

// The two blob files differ only in the way of going, so a change to Blob reaches both.
std::vector<OutFile> Controllers() {
    return {Hands(),
            Gauntlets(),
            Blob("animators/blob.json", "run"),
            Blob("animators/blob_walk.json", "walk"),
            Hostage(),
            Gift()};
}

}  // namespace chargen
