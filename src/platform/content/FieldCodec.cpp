/*
 * Converts rotations, colours and curves between JSON and memory, and does the type-independent
 * part of reading references and asset fields. Each value reader checks the JSON first and reports
 * a mismatch through the load context, which throws, so the code after a check may rely on it.
 * References are looked up later than other values: the deferred step in the header calls
 * ResolveReference with a callback that picks the wanted component. Asset fields load at once
 * through the shared asset store.
 */
#include "platform/content/FieldCodec.h"

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/object/GameObject.h"
#include "platform/util/Rotation.h"

namespace br {

// The vec3 codec does the checking, so a wrong shape or a non-number fails with its message before
// any rotation is built.
void FieldCodec<glm::quat>::Read(const json& j, glm::quat& out, LoadContext& ctx) {
    glm::vec3 euler;
    FieldCodec<glm::vec3>::Read(j, euler, ctx);
    out = Euler(euler);
}

json FieldCodec<glm::quat>::Write(const glm::quat& q) {
    return FieldCodec<glm::vec3>::Write(EulerAngles(q));
}

void FieldCodec<Color>::Read(const json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        auto c = Color::FromHex(j.get<std::string>());
        // Fail throws, so the dereference below is reached only with a parsed colour.
        if (!c) ctx.Fail("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out = *c;
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] becomes the opaque colour (1, 0.5, 0, 1).
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                LoadContext::Scope at(ctx, i);
                ctx.Fail("a number");
            }
            v[i] = j[i].get<float>();
        }
        out = Color(v[0], v[1], v[2], v[3]);
        return;
    }
    ctx.Fail("a colour \"#RRGGBB\" or [r, g, b, a]");
}

// Writes the four-number form, which Read accepts as well as the hex string.
json FieldCodec<Color>::Write(const Color& c) {
    return json::array({c.r, c.g, c.b, c.a});
}

void FieldCodec<AnimationCurve>::Read(const json& j, AnimationCurve& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("a curve: a list of keys [time, value, inTangent, outTangent]");
    // Keys the field already held, such as defaults, are replaced and not added to.
    out.keys.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        const json& k = j[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            ctx.Fail("a key [time, value] or [time, value, inTangent, outTangent]");
        // A two-number key keeps zero tangents: [0.5, 1] becomes time 0.5 and value 1 with both
        // tangents 0.
        float v[4] = {0, 0, 0, 0};
        for (size_t c = 0; c < k.size(); ++c) {
            if (!k[c].is_number()) {
                LoadContext::Scope number(ctx, c);
                ctx.Fail("a number");
            }
            v[c] = k[c].get<float>();
        }
        // Times must strictly rise: after a key at 0.5, another at 0.5 is refused just as one at
        // 0.4 is.
        if (!out.keys.empty() && v[0] <= out.keys.back().time)
            ctx.Fail("a key later than the one before");
        out.keys.push_back(Keyframe{v[0], v[1], v[2], v[3]});
    }
}

json FieldCodec<AnimationCurve>::Write(const AnimationCurve& curve) {
    json keys = json::array();
    for (const Keyframe& k : curve.keys)
        keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return keys;
}

namespace detail {

// Never returns null: what cannot be found throws. It runs after reading has moved on, so errors
// carry the saved `where` instead of the context's current position.
Object* ResolveReference(const json& spec, const ReferenceTable& objects, const PickComponent& pick,
                         const std::string& where) {
    // Always throws; the Object* return type only lets it stand in a return or a conditional
    // expression.
    auto fail = [&](const std::string& what) -> Object* {
        throw ContentError(where + ": " + what);
    };
    if (spec.is_string()) {
        GameObject* o = objects.FindPath(spec.get<std::string>());
        if (!o)
            return fail("a path to an object of this file (\"" + spec.get<std::string>() +
                        "\" names none)");
        // The plain string form cannot carry an index, so it means the first match on that object.
        Object* picked = pick(*o, 0);
        return picked ? picked
                      : fail("an object with the wanted component at \"" + spec.get<std::string>() +
                             "\"");
    }
    if (!spec.is_object())
        return fail("a reference: \"Root/Child\", {\"id\": N} or {\"path\": ..., \"index\": K}");
    int index = 0;
    if (spec.contains("index")) {
        if (!spec["index"].is_number_integer()) return fail("an integer index");
        index = spec["index"].get<int>();
    }
    // Refuses a misspelt member instead of ignoring it. When both id and path are given, id is
    // tested first and path is not looked at.
    for (auto it = spec.begin(); it != spec.end(); ++it)
        if (it.key() != "id" && it.key() != "path" && it.key() != "index")
            return fail("a reference with id, path or index (not \"" + it.key() + "\")");
    if (spec.contains("id")) {
        if (!spec["id"].is_number_integer()) return fail("an integer id");
        Object* target = objects.FindId(spec["id"].get<int64_t>());
        if (!target)
            return fail("the id of an object in this file (" + spec["id"].dump() + " is none)");
        // An id may name the object itself or one of its components.
        if (auto* o = dynamic_cast<GameObject*>(target)) {
            Object* picked = pick(*o, index);
            return picked
                       ? picked
                       : fail("an object with the wanted component (id " + spec["id"].dump() + ")");
        }
        // A component's id is already exact, so index plays no part and `pick` is not asked; the
        // caller's cast checks the type.
        return target;
    }
    if (spec.contains("path")) {
        if (!spec["path"].is_string()) return fail("a path string");
        GameObject* o = objects.FindPath(spec["path"].get<std::string>());
        if (!o)
            return fail("a path to an object of this file (\"" + spec["path"].get<std::string>() +
                        "\" names none)");
        Object* picked = pick(*o, index);
        return picked ? picked
                      : fail("an object with the wanted component at \"" +
                             spec["path"].get<std::string>() + "\"");
    }
    return fail("a reference with an id or a path");
}

// Walks from the object up to its root, putting each parent's name in front: "Leaf", "Child/Leaf",
// "Root/Child/Leaf". A component adds its type name in brackets. A null target gives "?".
std::string DescribeReference(const Object* target) {
    const GameObject* o = dynamic_cast<const GameObject*>(target);
    if (!o) {
        if (auto* c = dynamic_cast<const Component*>(target)) o = c->gameObject();
    }
    if (!o) return "?";
    std::string path = o->name;
    for (Transform* t = o->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    if (auto* c = dynamic_cast<const Component*>(target)) path += " (" + c->type().name + ")";
    return path;
}

std::shared_ptr<Asset> LoadAssetField(const std::string& path, LoadContext& ctx,
                                      const std::function<bool(const Asset&)>& isWanted,
                                      std::string_view wanted) {
    auto loaded = Assets::Get().LoadAny(path);
    // Turns the store's returned error into a throw, so the message names this field's position
    // first and then what went wrong inside the asset.
    if (!loaded) ctx.Fail("an asset that loads: " + loaded.error());
    if (!isWanted(*loaded.value()))
        ctx.Fail(std::string(wanted) + " (\"" + path + "\" is another)");
    return loaded.value();
}

}  // namespace detail
}  // namespace br
