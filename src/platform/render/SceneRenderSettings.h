#pragma once
// The render settings of a scene, as its file authors them: they take effect when the object
// wakes and go back to the defaults when it goes (the next scene brings its own, or none).
//     {"type": "SceneRenderSettings", "fields": {"fog": true, "fogColor": "#CFE6FF", ...}}

#include <memory>

#include "platform/object/Component.h"
#include "platform/render/RenderSettings.h"

namespace br {

class SceneRenderSettings final : public Component {
    BR_TYPE(SceneRenderSettings)

public:
    bool fog = RenderSettings::fog;
    FogMode fogMode = RenderSettings::fogMode;
    Color fogColor = RenderSettings::fogColor;
    float fogDensity = RenderSettings::fogDensity;
    float fogStartDistance = RenderSettings::fogStartDistance;
    float fogEndDistance = RenderSettings::fogEndDistance;
    Color ambientSkyColor = RenderSettings::ambientSkyColor;
    Color ambientEquatorColor = RenderSettings::ambientEquatorColor;
    Color ambientGroundColor = RenderSettings::ambientGroundColor;
    float ambientIntensity = RenderSettings::ambientIntensity;
    Color skyTopColor = RenderSettings::skyTopColor;
    Color skyHorizonColor = RenderSettings::skyHorizonColor;
    Color skyBottomColor = RenderSettings::skyBottomColor;
    std::shared_ptr<Material> skybox;

    void OnEnable() override;
    void OnDisable() override;

    static inline SceneRenderSettings* current = nullptr;  // the one whose values are in effect
};

}  // namespace br
