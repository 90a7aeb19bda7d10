#pragma once
// How a collider's surface grips and bounces, shared by every collider that refers to the same
// file (a data asset: {"type": "PhysicMaterial", "fields": {"friction": 0.2}}). Two touching
// surfaces combine their values by the stronger of their two combine rules, in the order
// average < minimum < multiply < maximum. Values are read at every new contact, so a change
// made while playing applies to the next touch.

#include <array>

#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/TypeInfo.h"

namespace br {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

template <>
struct EnumNames<PhysicMaterialCombine> {
    static constexpr std::array names{"average", "minimum", "multiply", "maximum"};
};

class PhysicMaterial final : public DataAsset {
    BR_TYPE(PhysicMaterial)

public:
    float friction = 0.6f;  // Coulomb friction, 0 is ice
    float bounciness = 0;   // 0 stops dead, 1 keeps the whole speed
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // What a collider without a material uses.
    static const PhysicMaterial& Default();
    static float Combine(float a, PhysicMaterialCombine ruleA, float b,
                         PhysicMaterialCombine ruleB);
};

}  // namespace br
