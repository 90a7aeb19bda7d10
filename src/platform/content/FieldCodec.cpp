/*
 * Converts single field values between JSON and C++, and settles what references and asset paths
 * name. Readers check the kind of a value before converting it and report a mismatch through the
 * load context, which knows the place in the file. Asset paths are loaded on the spot through the
 * asset store, while object references are only queued, since their targets may not exist yet.
 * Queued references run when the load resolves its deferred work, and then report errors with the
 * place they saved earlier.
 */
#include "platform/content/FieldCodec.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/object/GameObject.h"
#include "platform/util/Rotation.h"

namespace br {

// ---- the readings and writings the codec templates are made of ----------------------------

namespace detail {

// Callers pass the limits of the target type, so 200 for an int8_t fails against 127 instead of
// wrapping in the later cast. A value written 2.0 is a float to the JSON library and is refused.
int64_t ReadSigned(const json& j, int64_t min, int64_t max, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("an integer");
    auto v = j.get<int64_t>();
    if (v < min || v > max) ctx.Fail("an integer in range");
    return v;
}

uint64_t ReadUnsigned(const json& j, uint64_t max, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("an integer");
    // A negative number must be caught before the conversion below, which would turn -1 into the
    // largest uint64_t and pass it for a 64-bit field. Testing is_number_unsigned first keeps
    // values above the int64_t range from looking negative here.
    if (j.is_number_unsigned() == false && j.get<int64_t>() < 0) ctx.Fail("a non-negative integer");
    auto v = j.get<uint64_t>();
    if (v > max) ctx.Fail("an integer in range");
    return v;
}

void WriteSigned(int64_t v, json& out) {
    out = v;
}

void WriteUnsigned(uint64_t v, json& out) {
    out = v;
}

// A name gives its position in the list: with "classic", "big", "bonus", "notEnemy", the text
// "bonus" reads as 2. The match is exact, including case. A number is held to 0 to 3 for those
// names, and an enum without names takes numbers alone.
int ReadEnum(const json& j, std::span<const char* const> names, LoadContext& ctx) {
    if (!names.empty() && j.is_string()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (j.get<std::string>() == names[i]) return int(i);
        std::string all;
        for (auto n : names)
            all += (all.empty() ? "" : ", ") + std::string(n);
        ctx.Fail("one of " + all);
    }
    if (!j.is_number_integer()) ctx.Fail("an enum value");
    if (!names.empty()) {
        const auto n = j.get<int64_t>();
        if (n < 0 || n >= int64_t(names.size()))
            ctx.Fail(fmt::format("an enum value from 0 to {}", names.size() - 1));
    }
    return j.get<int>();
}

// A value outside the names is written as its number, so the dump still shows it, though ReadEnum
// would refuse that number for a named enum.
void WriteEnum(int v, std::span<const char* const> names, json& out) {
    if (v >= 0 && size_t(v) < names.size())
        out = names[size_t(v)];
    else
        out = v;
}

// The caller provides room for n floats. Elements are stored as they are checked, so a failure at
// a later one leaves the earlier ones already overwritten.
void ReadFloats(const json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || j.size() != size_t(n)) ctx.Fail(fmt::format("an array of {} numbers", n));
    for (size_t i = 0; i < size_t(n); ++i) {
        if (!j[i].is_number()) {
            // Opened just for the failure, so that the error points at the bad element and not at
            // the whole array.
            LoadContext::Scope at(ctx, i);
            ctx.Fail("a number");
        }
        out[i] = j[i].get<float>();
    }
}

void WriteFloats(const float* v, int n, json& out) {
    out = json::array();
    for (int i = 0; i < n; ++i)
        out.push_back(v[i]);
}

size_t ArraySize(const json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("an array");
    return j.size();
}

// There is no bounds check: the index must be below what ArraySize returned.
const json& Element(const json& array, size_t index) {
    return array[index];
}

// Makes an empty vector come out as [] and not as null.
void MakeArray(json& out) {
    out = json::array();
}

// The reference lasts until the next Append, which may move the elements, so each element must be
// written completely before another is added.
json& Append(json& array) {
    array.push_back(nullptr);
    return array.back();
}

void ForEachMember(const json& j, LoadContext& ctx,
                   const std::function<void(const std::string& key, const json& value)>& each) {
    if (!j.is_object()) ctx.Fail("an object of named values");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Stays open while the callback runs, so a failure inside it names this key, and a
        // reference queued inside it records this key in its place.
        LoadContext::Scope at(ctx, it.key());
        each(it.key(), it.value());
    }
}

void MakeObject(json& out) {
    out = json::object();
}

json& Member(json& object, const std::string& key) {
    return object[key];
}

bool IsNull(const json& j) {
    return j.is_null();
}

void WriteNull(json& out) {
    out = nullptr;
}

}  // namespace detail

// ---- values ---------------------------------------------------------------------------

void FieldCodec<bool>::Read(const json& j, bool& out, LoadContext& ctx) {
    // The numbers 0 and 1 are refused, not taken as false and true.
    if (!j.is_boolean()) ctx.Fail("true or false");
    out = j.get<bool>();
}

void FieldCodec<bool>::Write(bool v, json& out) {
    out = v;
}

void FieldCodec<float>::Read(const json& j, float& out, LoadContext& ctx) {
    // Integers pass as well, so 3 reads as 3.0.
    if (!j.is_number()) ctx.Fail("a number");
    out = j.get<float>();
}

void FieldCodec<float>::Write(float v, json& out) {
    out = v;
}

void FieldCodec<double>::Read(const json& j, double& out, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("a number");
    out = j.get<double>();
}

void FieldCodec<double>::Write(double v, json& out) {
    out = v;
}

void FieldCodec<std::string>::Read(const json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("a string");
    out = j.get<std::string>();
}

void FieldCodec<std::string>::Write(const std::string& v, json& out) {
    out = v;
}

// Goes through the three-number codec first, so anything but an array of exactly three numbers
// fails there.
void FieldCodec<glm::quat>::Read(const json& j, glm::quat& out, LoadContext& ctx) {
    glm::vec3 euler;
    FieldCodec<glm::vec3>::Read(j, euler, ctx);
    out = Euler(euler);
}

// The quaternion does not remember the authored angles: 370 degrees about an axis is the same
// rotation as 10, so the dump may show other numbers than the file.
void FieldCodec<glm::quat>::Write(const glm::quat& q, json& out) {
    FieldCodec<glm::vec3>::Write(EulerAngles(q), out);
}

void FieldCodec<Color>::Read(const json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        auto c = Color::FromHex(j.get<std::string>());
        if (!c) ctx.Fail("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out = *c;
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour. Components are not held to
        // 0..1 at this point.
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

// Writes four numbers even for a colour authored as hex; Read accepts both forms.
void FieldCodec<Color>::Write(const Color& c, json& out) {
    out = json::array({c.r, c.g, c.b, c.a});
}

void FieldCodec<AnimationCurve>::Read(const json& j, AnimationCurve& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("a curve: a list of keys [time, value, inTangent, outTangent]");
    // The file's keys replace any the field had by default, and an empty list gives a curve
    // without keys.
    out.keys.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        const json& k = j[i];
        // Tangents come as a pair, so three numbers are refused. With two, both tangents stay 0:
        // [0.5, 2] becomes time 0.5, value 2, tangents 0 and 0.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            ctx.Fail("a key [time, value] or [time, value, inTangent, outTangent]");
        float v[4] = {0, 0, 0, 0};
        for (size_t c = 0; c < k.size(); ++c) {
            if (!k[c].is_number()) {
                LoadContext::Scope number(ctx, c);
                ctx.Fail("a number");
            }
            v[c] = k[c].get<float>();
        }
        // Times must rise strictly: with keys at 0, 1 and 1 the third is refused, so no two keys
        // share a time.
        if (!out.keys.empty() && v[0] <= out.keys.back().time)
            ctx.Fail("a key later than the one before");
        out.keys.push_back(Keyframe{v[0], v[1], v[2], v[3]});
    }
}

void FieldCodec<AnimationCurve>::Write(const AnimationCurve& curve, json& out) {
    out = json::array();
    for (const Keyframe& k : curve.keys)
        out.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

// ---- references and assets --------------------------------------------------------------

namespace detail {
namespace {

// Finds what a reference names; `where` is the "file: /pointer" of the reference, for the
// error line.
Object* ResolveReference(const json& spec, const ReferenceTable& objects, const PickComponent& pick,
                         const std::string& where) {
    // Throws directly instead of using the context, whose position has moved on by the time this
    // runs. It never returns; the pointer return type just lets callers write "return fail(...)".
    auto fail = [&](const std::string& what) -> Object* {
        throw ContentError(where + ": " + what);
    };
    // The short form, a bare path, means the first matching component, index 0.
    if (spec.is_string()) {
        GameObject* o = objects.FindPath(spec.get<std::string>());
        if (!o)
            return fail("a path to an object of this file (\"" + spec.get<std::string>() +
                        "\" names none)");
        Object* picked = pick(*o, 0);
        return picked ? picked
                      : fail("an object with the wanted component at \"" + spec.get<std::string>() +
                             "\"");
    }
    if (!spec.is_object())
        return fail("a reference: \"Root/Child\", {\"id\": N} or {\"path\": ..., \"index\": K}");
    // Counts from 0 among the components of the wanted type, so {"path": "Root/Gun", "index": 1}
    // asks for the second.
    int index = 0;
    if (spec.contains("index")) {
        if (!spec["index"].is_number_integer()) return fail("an integer index");
        index = spec["index"].get<int>();
    }
    // A misspelled key such as "idx" would otherwise be ignored and index 0 picked silently.
    for (auto it = spec.begin(); it != spec.end(); ++it)
        if (it.key() != "id" && it.key() != "path" && it.key() != "index")
            return fail("a reference with id, path or index (not \"" + it.key() + "\")");
    // An id takes precedence: when both are given, the path is not looked at.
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
        // A component named by its own id is returned as it is, without using the index or pick.
        // Whether it has the wanted type is decided later by bind.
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

}  // namespace

void DeferReference(const json& spec, LoadContext& ctx, PickComponent pick,
                    std::function<bool(Object*)> bind) {
    // The place is saved now because the enclosing scopes will have closed when the job runs.
    std::string where = ctx.file() + ": " + ctx.pointer();
    // The JSON is copied, so the job does not depend on the document's lifetime, but the context
    // is held by reference and must outlive it. The bind made by the Ref codec holds the field's
    // address, so the field's owner must not move before then.
    ctx.Defer([spec = json(spec), where = std::move(where), &ctx, pick = std::move(pick),
               bind = std::move(bind)] {
        Object* found = ResolveReference(spec, ctx.references(), pick, where);
        if (!bind(found))
            throw ContentError(where + ": a reference to an object of the wanted kind");
    });
}

std::string DescribeReference(const Object* target) {
    // For a component this cast gives null, and the path is then built from the object that owns
    // it. A null target ends as "?".
    const GameObject* o = dynamic_cast<const GameObject*>(target);
    if (!o) {
        if (auto* c = dynamic_cast<const Component*>(target)) o = c->gameObject();
    }
    if (!o) return "?";
    std::string path = o->name;
    // Walks up and puts each parent's name in front: "Leaf", then "Child/Leaf", then
    // "Root/Child/Leaf".
    for (Transform* t = o->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    if (auto* c = dynamic_cast<const Component*>(target)) path += " (" + c->type().name + ")";
    return path;
}

std::shared_ptr<Asset> ReadAsset(const json& j, LoadContext& ctx,
                                 const std::function<bool(const Asset&)>& isWanted,
                                 std::string_view wanted) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.Fail("the path of an asset");
    const std::string path = j.get<std::string>();
    // Re-enters the store while the outer file is still marked as loading, so a circle of files
    // shows up here as a failed load, reported at this field.
    auto loaded = Assets::Get().LoadAny(path);
    if (!loaded) ctx.Fail("an asset that loads: " + loaded.error());
    // An asset of the wrong kind has loaded all the same and stays cached until unused assets are
    // dropped.
    if (!isWanted(*loaded.value()))
        ctx.Fail(std::string(wanted) + " (\"" + path + "\" is another)");
    return loaded.value();
}

// LoadAny gives an asset its path, so an empty one marks an asset that did not come through it,
// such as a copy from InstantiateData.
void WriteAsset(const Asset* asset, json& out) {
    if (!asset)
        out = nullptr;
    else
        out = asset->path().empty() ? "(runtime copy)" : asset->path();
}

}  // namespace detail
}  // namespace br
