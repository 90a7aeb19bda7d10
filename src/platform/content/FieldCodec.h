/*
 * Maps each C++ field type, at compile time, to a codec with Read, Write and Copy. Containers and
 * records call the codecs of their elements, so nested values work to any depth, and each level
 * adds its key or index to the load context for error messages. Most values are stored as soon as
 * they are read, but a Ref only queues its lookup, which writes into the field later; the field
 * must therefore stay at the same address until the queue has run. Copy takes a clone context,
 * which the Ref codec uses to find the copied counterpart of a target.
 */
#pragma once
// How each kind of field value reads from JSON, writes back for the debug dump, and copies
// when an object is cloned. Plain values copy as they are; references into the cloned
// hierarchy are pointed at the copy.
//
// Supported: bool, integers, float, double, std::string, enums (by name when the enum has
// EnumNames, else by number), glm vectors and quaternions (Euler degrees), Color ("#RRGGBB"
// or [r, g, b, a]), AnimationCurve, std::vector, string-keyed std::map, Ref<T> to objects of the
// same file, std::shared_ptr to assets (a path), and records that declare `static const FieldTable&
// Fields()`.

#include <fmt/format.h>
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/LoadContext.h"
#include "platform/object/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/util/Color.h"

namespace br {

// Only declared here, because FieldTable.h and this header include each other. Code that needs the
// full class stands below the second group of includes.
class FieldTable;
class GameObject;
class Transform;

// Has no general definition, so a field of an unsupported type fails to compile. `Enable` is the
// slot through which the enable_if specializations choose whole families of types.
template <class T, class Enable = void>
struct FieldCodec;

// Names of an enum's values, in value order starting at 0:
//     template <> struct EnumNames<Enemy::EnemyType> {
//         static constexpr std::array names{"classic", "big", "bonus", "notEnemy"};
//     };
template <class E>
struct EnumNames;

// EnumNames has no general definition, so an enum without its own specialization does not satisfy
// this and is handled by number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

// Needs only the declaration of FieldTable, since it tests a reference conversion and does not use
// the class's members.
template <class T>
concept Record = requires {
    { T::Fields() } -> std::convertible_to<const FieldTable&>;
};

// Also true for Asset itself, so a field may accept every kind of asset.
template <class T>
concept AssetType = std::is_base_of_v<Asset, T>;

// For values that hold no reference into the cloned hierarchy: plain assignment is enough and the
// clone context goes unused. A type that contains a Ref needs an element-wise Copy instead.
template <class T>
struct PlainCopy {
    static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static void Read(const json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("true or false");
        out = j.get<bool>();
    }
    static json Write(bool v) { return v; }
};

// The language counts bool as integral, so it is excluded here and keeps its own codec, which
// refuses 0 and 1.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
    static void Read(const json& j, T& out, LoadContext& ctx) {
        // Tests how the number is written, not its value: 3 passes, 3.0 is refused.
        if (!j.is_number_integer()) ctx.Fail("an integer");
        if constexpr (std::is_signed_v<T>) {
            auto v = j.get<int64_t>();
            // Compares in 64 bits before narrowing. For an int8_t, 200 is refused because it is
            // above 127, where a bare cast could turn it into -56.
            if (v < int64_t(std::numeric_limits<T>::min()) ||
                v > int64_t(std::numeric_limits<T>::max()))
                ctx.Fail("an integer in range");
            out = T(v);
        } else {
            // Negative numbers must go before the unsigned conversion: -1 would become
            // 18446744073709551615, which the range check below would accept for a uint64_t.
            if (j.is_number_unsigned() == false && j.get<int64_t>() < 0)
                ctx.Fail("a non-negative integer");
            auto v = j.get<uint64_t>();
            if (v > uint64_t(std::numeric_limits<T>::max())) ctx.Fail("an integer in range");
            out = T(v);
        }
    }
    static json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static void Read(const json& j, T& out, LoadContext& ctx) {
        // Integers are accepted too, so a file may say 3 for 3.0.
        if (!j.is_number()) ctx.Fail("a number");
        out = j.get<T>();
    }
    static json Write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void Read(const json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("a string");
        out = j.get<std::string>();
    }
    static json Write(const std::string& v) { return v; }
};

// A named enum accepts a name or its number, and an unnamed one only a number. A name's position
// in the list becomes the value, so the list must follow the enum's order without gaps: with the
// names shown above, "big" is at position 1 and reads as E(1).
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static void Read(const json& j, E& out, LoadContext& ctx) {
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                const auto& names = EnumNames<E>::names;
                for (size_t i = 0; i < names.size(); ++i)
                    if (j.get<std::string>() == names[i]) {
                        out = E(i);
                        return;
                    }
                // Lists the accepted names in the error, separated by commas, so the author of the
                // file can see the choices.
                std::string all;
                for (auto n : names)
                    all += (all.empty() ? "" : ", ") + std::string(n);
                ctx.Fail("one of " + all);
            }
        }
        // Reached by non-strings, and by strings when the enum has no names; those strings fail
        // here.
        if (!j.is_number_integer()) ctx.Fail("an enum value");
        if constexpr (NamedEnum<E>) {
            // Four names allow 0 to 3, so 4 or -1 is refused. Without names there is no known
            // upper end, and the number is taken unchecked against the enum.
            const auto n = j.get<int64_t>();
            if (n < 0 || n >= int64_t(EnumNames<E>::names.size()))
                ctx.Fail(fmt::format("an enum value from 0 to {}", EnumNames<E>::names.size() - 1));
        }
        out = E(j.get<int>());
    }
    static json Write(E v) {
        if constexpr (NamedEnum<E>) {
            const auto& names = EnumNames<E>::names;
            // A negative value becomes a huge size_t and fails this test, so a value outside the
            // names is written as its number.
            if (size_t(v) < names.size()) return names[size_t(v)];
        }
        return int(v);
    }
};

namespace detail {
// The length must match exactly: a vec3 takes neither two nor four numbers. Elements are stored as
// they are checked, so a failure at the third leaves the first two written.
template <int N>
void ReadFloats(const json& j, float* out, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) ctx.Fail(fmt::format("an array of {} numbers", N));
    for (int i = 0; i < N; ++i) {
        if (!j[size_t(i)].is_number()) {
            // The index joins the path only on failure, so the message points at the bad element,
            // as in "/position/1", and not at the whole array.
            LoadContext::Scope at(ctx, size_t(i));
            ctx.Fail("a number");
        }
        out[i] = j[size_t(i)].get<float>();
    }
}
}  // namespace detail

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>>
    : PlainCopy<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const json& j, V& out, LoadContext& ctx) {
        // Relies on the components of a glm vector lying next to each other in memory, so the
        // address of the first serves as a float array.
        detail::ReadFloats<N>(j, &out[0], ctx);
    }
    static json Write(const V& v) {
        json a = json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
};

template <>
struct FieldCodec<glm::quat> : PlainCopy<glm::quat> {
    // Euler degrees [x, y, z], the way a person writes a rotation.
    static void Read(const json& j, glm::quat& out, LoadContext& ctx);
    static json Write(const glm::quat& q);
};

template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static void Read(const json& j, Color& out, LoadContext& ctx);
    static json Write(const Color& c);
};

// An authored curve: its keys in time order, each [time, value] or
// [time, value, inTangent, outTangent].
template <>
struct FieldCodec<AnimationCurve> : PlainCopy<AnimationCurve> {
    static void Read(const json& j, AnimationCurve& out, LoadContext& ctx);
    static json Write(const AnimationCurve& curve);
};

// Reads, writes and copies through the element codec, so lists of records, references or other
// lists follow the same rules as single fields.
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("an array");
        // Drops default elements, so the file's list replaces them and every element starts from
        // its own type's defaults.
        out.clear();
        out.resize(j.size());  // sized once: deferred references hold element addresses
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope at(ctx, i);
            FieldCodec<T>::Read(j[i], out[i], ctx);
        }
    }
    static json Write(const std::vector<T>& v) {
        json a = json::array();
        for (const auto& e : v)
            a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    // Goes element by element because assigning the whole vector would leave any Ref inside
    // pointing at the original hierarchy.
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& ctx) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldCodec<T>::Copy(from[i], to[i], ctx);
    }
};

// The key becomes a step of the error path, so a bad value is reported under its own name.
template <class T>
struct FieldCodec<std::map<std::string, T>> {
    static void Read(const json& j, std::map<std::string, T>& out, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("an object of named values");
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::Scope at(ctx, it.key());
            // Indexing creates the entry and reads straight into it. Map entries keep their
            // address when others are inserted, so a reference deferred inside one stays valid
            // while the rest are read.
            FieldCodec<T>::Read(it.value(), out[it.key()], ctx);
        }
    }
    static json Write(const std::map<std::string, T>& m) {
        json o = json::object();
        for (const auto& [k, v] : m)
            o[k] = FieldCodec<T>::Write(v);
        return o;
    }
    // Copies each value through its codec, for the same reason as vectors do: references inside
    // must be redirected.
    static void Copy(const std::map<std::string, T>& from, std::map<std::string, T>& to,
                     CloneContext& ctx) {
        to.clear();
        for (const auto& [k, v] : from)
            FieldCodec<T>::Copy(v, to[k], ctx);
    }
};

// ---- references to objects of the same file ---------------------------------------------

namespace detail {
// Finds what a reference names: {"id": N}, "Root/Child/Leaf" or {"path": "...", "index": K}
// (the K-th component of the wanted type on that object). Fails the load when nothing fits.
using PickComponent = std::function<Object*(GameObject&, int index)>;
// `where` is the "file: /pointer" of the reference, for the error line.
Object* ResolveReference(const json& spec, const ReferenceTable& objects, const PickComponent& pick,
                         const std::string& where);
// Gives text for the debug dump. The bracketed type it adds for a component is not part of the
// path syntax that references are read from.
std::string DescribeReference(const Object* target);
}  // namespace detail

// Reads in two steps: null is stored at once, anything else is queued and resolved after the
// file's objects exist. Until then the field keeps its earlier value, so nothing may rely on it
// during reading.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const json& j, Ref<T>& out, LoadContext& ctx);
    static json Write(const Ref<T>& r) {
        T* t = r.get();
        if (!t) return nullptr;
        return detail::DescribeReference(Ref<T>::ObjectOf(t));
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& ctx) {
        T* t = from.get();
        if (!t) {
            to = nullptr;
            return;
        }
        // A target with a counterpart in the clone context is replaced by it. One without, such as
        // an object outside the cloned hierarchy, is still shared with the original.
        Object* mapped = ctx.Find(Ref<T>::ObjectOf(t));
        to = mapped ? Ref<T>(dynamic_cast<T*>(mapped)) : from;
    }
};

// ---- assets ---------------------------------------------------------------------------

namespace detail {
// Kept free of the asset's type: the caller passes a test for the type and the words that describe
// it in the error.
std::shared_ptr<Asset> LoadAssetField(const std::string& path, LoadContext& ctx,
                                      const std::function<bool(const Asset&)>& isWanted,
                                      std::string_view wanted);
}

// Copying the pointer means that a clone shares the asset with its original and keeps it alive;
// the asset itself is not duplicated.
template <AssetType T>
struct FieldCodec<std::shared_ptr<T>> : PlainCopy<std::shared_ptr<T>> {
    static void Read(const json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("the path of an asset");
        auto asset = detail::LoadAssetField(
            j.get<std::string>(), ctx,
            [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; },
            "an asset of the right kind");
        // The type test passed above has already succeeded on this asset, so the cast does not
        // give null.
        out = std::dynamic_pointer_cast<T>(asset);
    }
    static json Write(const std::shared_ptr<T>& a) {
        if (!a) return nullptr;
        // An asset with an empty path cannot be named by file, so the dump shows a marker in its
        // place.
        return a->path().empty() ? json("(runtime copy)") : json(a->path());
    }
};

// ---- records ----------------------------------------------------------------------------

template <Record T>
struct FieldCodec<T> {
    // Defined below, where FieldTable is a complete type.
    static void Read(const json& j, T& out, LoadContext& ctx);
    static json Write(const T& v);
    static void Copy(const T& from, T& to, CloneContext& ctx);
};

}  // namespace br

#include "platform/content/ContentError.h"
#include "platform/content/FieldTable.h"
#include "platform/object/GameObject.h"

namespace br {

template <Record T>
void FieldCodec<T>::Read(const json& j, T& out, LoadContext& ctx) {
    // The table takes an untyped pointer and casts it back to the class it was built for, so
    // Fields() must return a table built for T itself.
    T::Fields().Read(&out, j, ctx, "this record");
}
template <Record T>
json FieldCodec<T>::Write(const T& v) {
    return T::Fields().Write(&v);
}
template <Record T>
void FieldCodec<T>::Copy(const T& from, T& to, CloneContext& ctx) {
    // Copies field by field, so references within the record are redirected like those of a
    // component.
    T::Fields().Copy(&from, &to, ctx);
}

template <class T>
void FieldCodec<Ref<T>>::Read(const json& j, Ref<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // Resolved once every object of the file exists, so a reference may point forward.
    std::string where = ctx.file() + ": " + ctx.pointer();
    // Keeps references to `out` and `ctx`, so both must outlive the deferred step and `out` must
    // not move. The JSON is copied and `where` is built beforehand, because neither the parsed
    // value nor the current path can be counted on by then.
    ctx.Defer([&out, spec = j, where, &ctx] {
        Object* found = detail::ResolveReference(
            spec, ctx.references(),
            [](GameObject& o, int index) -> Object* {
                if constexpr (std::is_same_v<T, GameObject>) {
                    // An object is not a list of components, so only index 0 fits it.
                    return index == 0 ? &o : nullptr;
                } else {
                    // Counts only components that match T: with two on the object, indexes 0 and 1
                    // work and 2 gives null, which becomes a load error.
                    auto all = o.GetComponents<T>();
                    if (index < 0 || size_t(index) >= all.size()) return nullptr;
                    return const_cast<Object*>(Ref<T>::ObjectOf(all[size_t(index)]));
                }
            },
            where);
        // Needed for references by id, which may name a component directly and so bypass the
        // picker above.
        T* typed = dynamic_cast<T*>(found);
        if (!typed) throw ContentError(where + ": a reference to an object of the wanted kind");
        out = Ref<T>(typed);
    });
}

}  // namespace br
