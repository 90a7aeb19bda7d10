/*
 * Copies a scene's authored values into the global RenderSettings when the component is enabled,
 * and resets those globals when it is disabled. The copy is made once, so changing a field
 * afterwards has no effect until the component is enabled again. `current` records whose values
 * are in force and decides who may reset them.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/object/Register.h"
#include "platform/render/Material.h"

namespace br {

// A new setting needs a line here to be read from the file and another in OnEnable to take effect.
BR_REGISTER_COMPONENT(SceneRenderSettings,
                      .fields = FieldTable::Of<SceneRenderSettings>()
                                    .Add("fog", &SceneRenderSettings::fog)
                                    .Add("fogMode", &SceneRenderSettings::fogMode)
                                    .Add("fogColor", &SceneRenderSettings::fogColor)
                                    .Add("fogDensity", &SceneRenderSettings::fogDensity)
                                    .Add("fogStartDistance", &SceneRenderSettings::fogStartDistance)
                                    .Add("fogEndDistance", &SceneRenderSettings::fogEndDistance)
                                    .Add("ambientSkyColor", &SceneRenderSettings::ambientSkyColor)
                                    .Add("ambientEquatorColor",
                                         &SceneRenderSettings::ambientEquatorColor)
                                    .Add("ambientGroundColor",
                                         &SceneRenderSettings::ambientGroundColor)
                                    .Add("ambientIntensity", &SceneRenderSettings::ambientIntensity)
                                    .Add("skyTopColor", &SceneRenderSettings::skyTopColor)
                                    .Add("skyHorizonColor", &SceneRenderSettings::skyHorizonColor)
                                    .Add("skyBottomColor", &SceneRenderSettings::skyBottomColor)
                                    .Add("skybox", &SceneRenderSettings::skybox))

void SceneRenderSettings::OnEnable() {
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientEquatorColor = ambientEquatorColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::skyTopColor = skyTopColor;
    RenderSettings::skyHorizonColor = skyHorizonColor;
    RenderSettings::skyBottomColor = skyBottomColor;
    // Assigned even when null, so that a scene without a skybox does not keep one set earlier.
    RenderSettings::skybox = skybox;
    // The last component enabled wins, as it overwrites all the values above.
    current = this;
}

void SceneRenderSettings::OnDisable() {
    // If A is enabled and then B, disabling A leaves B's values alone. Disabling B brings back the
    // defaults, not A's values, even if A is still enabled.
    if (current != this) return;
    current = nullptr;
    RenderSettings::Reset();
}

}  // namespace br
