/*
 * Keeps the enabled lights in one list, which OnEnable and OnDisable maintain and sun searches for
 * the brightest directional one.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Light, .fields = FieldTable::Of<Light>()
                                           .Add("type", &Light::lightType)
                                           .Add("color", &Light::color)
                                           .Add("intensity", &Light::intensity))

namespace {
std::vector<Light*> g_lights;
}

void Light::OnEnable() {
    g_lights.push_back(this);
}

void Light::OnDisable() {
    // The list holds bare pointers, so a light must leave it before it is destroyed.
    std::erase(g_lights, this);
}

Light* Light::sun() {
    Light* best = nullptr;
    // The strict comparison lets the light enabled first win a tie.
    for (Light* l : g_lights)
        if (l->lightType == LightType::Directional && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

}  // namespace br
