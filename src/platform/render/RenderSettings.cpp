/*
 * Restores the static settings to the values their declarations start with, so a new default has
 * to be entered in both places.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"

namespace br {

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.78f, 0.88f, 1.0f};
    fogDensity = 0.02f;
    fogStartDistance = 10;
    fogEndDistance = 80;
    ambientSkyColor = {0.46f, 0.50f, 0.60f};
    ambientEquatorColor = {0.40f, 0.40f, 0.45f};
    ambientGroundColor = {0.28f, 0.26f, 0.30f};
    ambientIntensity = 1;
    skyTopColor = {0.33f, 0.60f, 0.95f};
    skyHorizonColor = {0.80f, 0.90f, 1.0f};
    skyBottomColor = {0.93f, 0.92f, 0.90f};
    // Without a material the sky is the gradient again.
    skybox = nullptr;
}

}  // namespace br
