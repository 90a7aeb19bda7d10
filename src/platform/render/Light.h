#pragma once
// A light in the scene. The game lights its stages with one directional light (the sun): it
// shines along its object's forward axis. The brightest enabled one lights the frame.

#include <array>
#include <vector>

#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/util/Color.h"

namespace br {

enum class LightType { Directional };
template <>
struct EnumNames<LightType> {
    static constexpr std::array names{"directional"};
};

class Light final : public Component {
    BR_TYPE(Light)

public:
    LightType lightType = LightType::Directional;
    Color color{1.0f, 0.97f, 0.92f};
    float intensity = 1;

    // The light that lights the frame, or none.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace br
