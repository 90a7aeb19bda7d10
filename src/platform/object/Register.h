/*
 * Describes a C++ type to TypeRegistry while static objects are initialised. The macros define
 * T::StaticType(), whose local static performs the registration once, plus a namespace-scope
 * reference that triggers it without anyone asking for the type. The templates erase T into
 * factories and pointer casts.
 */
#pragma once
// Registration of component and data-asset types, used once per type in its .cpp file:
//
//     BR_REGISTER_COMPONENT(Waypoint, .fields = FieldTable::Of<Waypoint>().Add("type",
//     &Waypoint::type)) BR_REGISTER_ASSET(Settings, .fields = ...)

#include <memory>
#include <type_traits>

#include "platform/content/Asset.h"
#include "platform/content/FieldTable.h"
#include "platform/object/Component.h"
#include "platform/object/TypeInfo.h"

namespace br {

template <class T>
const TypeInfo& RegisterComponent(const char* name, TypeOptions options) {
    TypeInfo info;
    info.name = name;
    info.executionOrder = options.executionOrder;
    // A type registered without fields gets an empty table, so fields is not left null.
    info.fields = options.fields ? options.fields : std::make_shared<const FieldTable>();
    // An abstract type is still registered, but its factory stays empty; calling an empty
    // std::function throws, so test it first.
    if constexpr (!std::is_abstract_v<T>)
        info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
    // The cast can shift the address when T has several bases, and it is unchecked: the component
    // must really be a T.
    info.componentAddress = [](Component* c) -> void* { return static_cast<T*>(c); };
    return TypeRegistry::Add(std::move(info));
}

template <class T>
const TypeInfo& RegisterAsset(const char* name, TypeOptions options) {
    TypeInfo info;
    info.name = name;
    info.fields = options.fields ? options.fields : std::make_shared<const FieldTable>();
    if constexpr (!std::is_abstract_v<T>)
        info.createAsset = [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); };
    info.assetAddress = [](DataAsset* a) -> void* { return static_cast<T*>(a); };
    return TypeRegistry::Add(std::move(info));
}

}  // namespace br

// T is stringised and pasted into an identifier, so it must be a plain, unqualified name, used in
// the namespace that declares it.
#define BR_REGISTER_TYPE_(T, how, ...)                                                        \
    const ::br::TypeInfo& T::StaticType() {                                                   \
        static const ::br::TypeInfo& info = ::br::how<T>(#T, ::br::TypeOptions{__VA_ARGS__}); \
        return info;                                                                          \
    }                                                                                         \
    namespace {                                                                               \
    [[maybe_unused]] const ::br::TypeInfo& br_registered_##T = T::StaticType();               \
    }

#define BR_REGISTER_COMPONENT(T, ...) BR_REGISTER_TYPE_(T, RegisterComponent, __VA_ARGS__)
#define BR_REGISTER_ASSET(T, ...) BR_REGISTER_TYPE_(T, RegisterAsset, __VA_ARGS__)
