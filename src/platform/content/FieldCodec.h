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
//
// A codec is three static functions:
//     static void Read(const json& value, T& out, LoadContext& ctx);  // ctx.Fail on a bad value
//     static void Write(const T& value, json& out);
//     static void Copy(const T& from, T& to, CloneContext& ctx);
// The templates here only take a value apart; every look into the JSON itself is one of the
// functions of `detail` below, whose bodies are in FieldCodec.cpp. That keeps the JSON library
// out of every file that declares fields.

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

// The readings and writings of JSON values that the templates below are made of.
namespace detail {
// An integer within [min, max]; an unsigned one also refuses a negative value.
int64_t ReadSigned(const json& j, int64_t min, int64_t max, LoadContext& ctx);
uint64_t ReadUnsigned(const json& j, uint64_t max, LoadContext& ctx);
void WriteSigned(int64_t v, json& out);
void WriteUnsigned(uint64_t v, json& out);

// An enum's value: one of `names` or its number (any integer when the enum has no names).
int ReadEnum(const json& j, std::span<const char* const> names, LoadContext& ctx);
void WriteEnum(int v, std::span<const char* const> names, json& out);

// An array of exactly `n` numbers.
void ReadFloats(const json& j, float* out, int n, LoadContext& ctx);
void WriteFloats(const float* v, int n, json& out);

// The length of an array, failing the load on anything else; then its elements one by one.
size_t ArraySize(const json& j, LoadContext& ctx);
const json& Element(const json& array, size_t index);
void MakeArray(json& out);
json& Append(json& array);  // a new element at the end, to write into

// Every member of an object of named values, failing the load on anything else.
void ForEachMember(const json& j, LoadContext& ctx,
                   const std::function<void(const std::string& key, const json& value)>& each);
void MakeObject(json& out);
json& Member(json& object, const std::string& key);  // a new member, to write into

bool IsNull(const json& j);
void WriteNull(json& out);
}  // namespace detail

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static void Read(const json& j, bool& out, LoadContext& ctx);
    static void Write(bool v, json& out);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
    static void Read(const json& j, T& out, LoadContext& ctx) {
        if constexpr (std::is_signed_v<T>)
            out = T(detail::ReadSigned(j, std::numeric_limits<T>::min(),
                                       std::numeric_limits<T>::max(), ctx));
        else
            out = T(detail::ReadUnsigned(j, std::numeric_limits<T>::max(), ctx));
    }
    static void Write(T v, json& out) {
        if constexpr (std::is_signed_v<T>)
            detail::WriteSigned(v, out);
        else
            detail::WriteUnsigned(v, out);
    }
};

template <>
struct FieldCodec<float> : PlainCopy<float> {
    static void Read(const json& j, float& out, LoadContext& ctx);
    static void Write(float v, json& out);
};

template <>
struct FieldCodec<double> : PlainCopy<double> {
    static void Read(const json& j, double& out, LoadContext& ctx);
    static void Write(double v, json& out);
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void Read(const json& j, std::string& out, LoadContext& ctx);
    static void Write(const std::string& v, json& out);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static void Read(const json& j, E& out, LoadContext& ctx) {
        out = E(detail::ReadEnum(j, Names(), ctx));
    }
    static void Write(E v, json& out) { detail::WriteEnum(int(v), Names(), out); }

private:
    static std::span<const char* const> Names() {
        if constexpr (NamedEnum<E>)
            return EnumNames<E>::names;
        else
            return {};
    }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>>
    : PlainCopy<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const json& j, V& out, LoadContext& ctx) {
        detail::ReadFloats(j, &out[0], N, ctx);
    }
    static void Write(const V& v, json& out) { detail::WriteFloats(&v[0], N, out); }
};

template <>
struct FieldCodec<glm::quat> : PlainCopy<glm::quat> {
    // Euler degrees [x, y, z], the way a person writes a rotation.
    static void Read(const json& j, glm::quat& out, LoadContext& ctx);
    static void Write(const glm::quat& q, json& out);
};

template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static void Read(const json& j, Color& out, LoadContext& ctx);
    static void Write(const Color& c, json& out);
};

// An authored curve: its keys in time order, each [time, value] or
// [time, value, inTangent, outTangent].
template <>
struct FieldCodec<AnimationCurve> : PlainCopy<AnimationCurve> {
    static void Read(const json& j, AnimationCurve& out, LoadContext& ctx);
    static void Write(const AnimationCurve& curve, json& out);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const json& j, std::vector<T>& out, LoadContext& ctx) {
        const size_t size = detail::ArraySize(j, ctx);
        out.clear();
        out.resize(size);  // sized once: deferred references hold element addresses
        for (size_t i = 0; i < size; ++i) {
            LoadContext::Scope at(ctx, i);
            FieldCodec<T>::Read(detail::Element(j, i), out[i], ctx);
        }
    }
    static void Write(const std::vector<T>& v, json& out) {
        detail::MakeArray(out);
        for (const auto& e : v)
            FieldCodec<T>::Write(e, detail::Append(out));
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& ctx) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldCodec<T>::Copy(from[i], to[i], ctx);
    }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
    static void Read(const json& j, std::map<std::string, T>& out, LoadContext& ctx) {
        out.clear();
        detail::ForEachMember(j, ctx, [&](const std::string& key, const json& value) {
            FieldCodec<T>::Read(value, out[key], ctx);
        });
    }
    static void Write(const std::map<std::string, T>& m, json& out) {
        detail::MakeObject(out);
        for (const auto& [k, v] : m)
            FieldCodec<T>::Write(v, detail::Member(out, k));
    }
    static void Copy(const std::map<std::string, T>& from, std::map<std::string, T>& to,
                     CloneContext& ctx) {
        to.clear();
        for (const auto& [k, v] : from)
            FieldCodec<T>::Copy(v, to[k], ctx);
    }
};

// ---- references to objects of the same file ---------------------------------------------

namespace detail {
// Finds the wanted component on an object a reference names (the `index`-th of its type), or
// nothing.
using PickComponent = std::function<Object*(GameObject&, int index)>;
// Resolves a reference once every object of the file exists, so a reference may point forward:
// {"id": N}, "Root/Child/Leaf" or {"path": "...", "index": K}. `bind` takes what it names and
// says whether that is of the wanted kind; the load fails when nothing fits.
void DeferReference(const json& spec, LoadContext& ctx, PickComponent pick,
                    std::function<bool(Object*)> bind);
std::string DescribeReference(const Object* target);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const json& j, Ref<T>& out, LoadContext& ctx);
    static void Write(const Ref<T>& r, json& out) {
        if (T* t = r.get())
            FieldCodec<std::string>::Write(detail::DescribeReference(Ref<T>::ObjectOf(t)), out);
        else
            detail::WriteNull(out);
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& ctx) {
        T* t = from.get();
        if (!t) {
            to = nullptr;
            return;
        }
        Object* mapped = ctx.Find(Ref<T>::ObjectOf(t));
        to = mapped ? Ref<T>(dynamic_cast<T*>(mapped)) : from;
    }
};

// ---- assets ---------------------------------------------------------------------------

namespace detail {
// The asset at the path `j` holds, or nothing for null; fails the load when it does not load
// or `isWanted` refuses it.
std::shared_ptr<Asset> ReadAsset(const json& j, LoadContext& ctx,
                                 const std::function<bool(const Asset&)>& isWanted,
                                 std::string_view wanted);
void WriteAsset(const Asset* asset, json& out);
}  // namespace detail

template <AssetType T>
struct FieldCodec<std::shared_ptr<T>> : PlainCopy<std::shared_ptr<T>> {
    static void Read(const json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
        out = std::dynamic_pointer_cast<T>(detail::ReadAsset(
            j, ctx, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; },
            "an asset of the right kind"));
    }
    static void Write(const std::shared_ptr<T>& a, json& out) { detail::WriteAsset(a.get(), out); }
};

// ---- records ----------------------------------------------------------------------------

template <Record T>
struct FieldCodec<T> {
    static void Read(const json& j, T& out, LoadContext& ctx);
    static void Write(const T& v, json& out);
    static void Copy(const T& from, T& to, CloneContext& ctx);
};

}  // namespace br

#include "platform/content/FieldTable.h"
#include "platform/object/GameObject.h"

namespace br {

template <Record T>
void FieldCodec<T>::Read(const json& j, T& out, LoadContext& ctx) {
    T::Fields().Read(&out, j, ctx, "this record");
}
template <Record T>
void FieldCodec<T>::Write(const T& v, json& out) {
    T::Fields().Write(&v, out);
}
template <Record T>
void FieldCodec<T>::Copy(const T& from, T& to, CloneContext& ctx) {
    T::Fields().Copy(&from, &to, ctx);
}

template <class T>
void FieldCodec<Ref<T>>::Read(const json& j, Ref<T>& out, LoadContext& ctx) {
    if (detail::IsNull(j)) {
        out = nullptr;
        return;
    }
    detail::DeferReference(
        j, ctx,
        [](GameObject& o, int index) -> Object* {
            if constexpr (std::is_same_v<T, GameObject>) {
                return index == 0 ? &o : nullptr;
            } else {
                auto all = o.GetComponents<T>();
                if (index < 0 || size_t(index) >= all.size()) return nullptr;
                return const_cast<Object*>(Ref<T>::ObjectOf(all[size_t(index)]));
            }
        },
        [&out](Object* found) {
            T* typed = dynamic_cast<T*>(found);
            if (typed) out = Ref<T>(typed);
            return typed != nullptr;
        });
}

}  // namespace br
