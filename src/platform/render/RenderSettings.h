#pragma once
// The look every camera shares: fog, ambient light and the sky. A scene authors them with a
// SceneRenderSettings component; game code may change them at any time (a level's fog).
//
// Ambient light comes from three colours, blended by which way a surface faces: the sky colour
// from above, the equator colour from the side, the ground colour from below. The sky behind
// everything is the gradient of the sky colours, or the skybox material when there is one.

#include <array>
#include <memory>

#include "platform/content/FieldCodec.h"
#include "platform/util/Color.h"

namespace br {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };
template <>
struct EnumNames<FogMode> {
    static constexpr std::array names{"linear", "exponential", "exponentialSquared"};
};

struct RenderSettings final {
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.78f, 0.88f, 1.0f};
    static inline float fogDensity = 0.02f;
    static inline float fogStartDistance = 10;
    static inline float fogEndDistance = 80;

    static inline Color ambientSkyColor{0.46f, 0.50f, 0.60f};
    static inline Color ambientEquatorColor{0.40f, 0.40f, 0.45f};
    static inline Color ambientGroundColor{0.28f, 0.26f, 0.30f};
    static inline float ambientIntensity = 1;

    static inline Color skyTopColor{0.33f, 0.60f, 0.95f};
    static inline Color skyHorizonColor{0.80f, 0.90f, 1.0f};
    static inline Color skyBottomColor{0.93f, 0.92f, 0.90f};
    static inline std::shared_ptr<Material> skybox;

    // One colour from every side.
    static void SetAmbientLight(Color c) {
        ambientSkyColor = ambientEquatorColor = ambientGroundColor = c;
    }
    static void Reset();
};

}  // namespace br
