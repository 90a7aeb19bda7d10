#pragma once
// What the engine knows of a component or data-asset type: its name in content files, how to
// make one, its saved fields, and where it runs in a frame relative to other types.
//
// A type registers itself once, in its .cpp file:
//
//     BR_REGISTER_COMPONENT(Waypoint, .executionOrder = -10,
//                           .fields = FieldTable::Of<Waypoint>().Add("type", &Waypoint::type));

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace br {

class Component;
class DataAsset;
class FieldTable;

struct TypeInfo {
    std::string name;
    // Lower runs earlier: Awake, OnEnable, Start and the per-frame calls of a lower order come
    // before those of a higher one; equal orders keep creation order.
    int executionOrder = 0;
    std::shared_ptr<const FieldTable> fields;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<DataAsset>()> createAsset;
    // Turns a base pointer into the address the field table works on.
    void* (*componentAddress)(Component*) = nullptr;
    void* (*assetAddress)(DataAsset*) = nullptr;
};

class TypeRegistry final {
public:
    static const TypeInfo& Add(TypeInfo info);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

// Options of a registration, written as designated initialisers.
struct TypeOptions {
    int executionOrder = 0;
    std::shared_ptr<const FieldTable> fields;
};

}  // namespace br

// Inside the class body of a component or data asset.
#define BR_TYPE(T)                                \
public:                                           \
    static const ::br::TypeInfo& StaticType();    \
    const ::br::TypeInfo& type() const override { \
        return StaticType();                      \
    }
