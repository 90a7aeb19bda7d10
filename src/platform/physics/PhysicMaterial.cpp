/*
 * Registers the surface asset with the field names content can set, supplies one shared default
 * surface, and merges the values of two touching surfaces into one.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_ASSET(PhysicMaterial,
                  .fields = FieldTable::Of<PhysicMaterial>()
                                .Add("friction", &PhysicMaterial::friction)
                                .Add("bounciness", &PhysicMaterial::bounciness)
                                .Add("frictionCombine", &PhysicMaterial::frictionCombine)
                                .Add("bounceCombine", &PhysicMaterial::bounceCombine))

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial material;
    return material;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ruleA, float b,
                              PhysicMaterialCombine ruleB) {
    // The enum runs from the weakest rule to the strongest, so std::max picks the winner and
    // reordering it would change results. Average with 0.6 against Multiply with 0.5 multiplies,
    // giving 0.3.
    switch (std::max(ruleA, ruleB)) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace br
