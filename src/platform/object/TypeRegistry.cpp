/*
 * Maps type names to their TypeInfo records, each on the heap so its address holds as the map
 * grows.
 */
#include <map>

#include "platform/object/TypeInfo.h"
#include "platform/util/Assert.h"

namespace br {
namespace {

// The transparent comparator lets Find search by string_view without building a string.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Types() {
    // Created on first use, since registrations in different files run in no fixed order.
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    return types;
}

}  // namespace

const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& types = Types();
    BR_ASSERT(!types.contains(info.name), "a type registered twice");
    auto name = info.name;
    auto& slot = types[name];
    slot = std::make_unique<TypeInfo>(std::move(info));
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}

// Follows the map, so the result is sorted by name.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [name, info] : Types())
        all.push_back(info.get());
    return all;
}

}  // namespace br
