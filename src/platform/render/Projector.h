#pragma once
// Casts its material's texture onto the surfaces below it (or wherever its forward axis
// points): splats where a blob burst, the soft round shadow under each character. It covers a
// box orthographicSize * 2 across (times aspectRatio in width) from nearClipPlane to
// farClipPlane along its forward axis, and lands on the static meshes in that box, fading out
// towards its far end and on surfaces that turn away from it.
//     {"type": "Projector", "fields": {"orthographicSize": 0.6, "farClipPlane": 4,
//      "material": "materials/blob-shadow.json", "ignoreLayers": 512}}

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/render/Bounds.h"

namespace br {

class Material;

class Projector final : public Component {
    BR_TYPE(Projector)

public:
    float orthographicSize = 1;
    float aspectRatio = 1;
    float nearClipPlane = 0;
    float farClipPlane = 5;
    std::shared_ptr<Material> material;  // none: a soft dark shadow
    uint32_t ignoreLayers = 0;           // bit n: no projection onto layer n
    float fadeStart = 0.6f;              // share of the depth after which it fades out

    // This projector's own copy of `material` (of the soft shadow when there is none), made
    // on first use and again after `material` is given another: a splat's colour and fade
    // that leave every other splat, and the asset, alone.
    Material* ownMaterial();

    // World space to the projector's box, -1..1 on each axis (z from near to far).
    glm::mat4 worldToProjector() const;
    Bounds bounds() const;

    static const std::vector<Projector*>& all();
    void OnEnable() override;
    void OnDisable() override;

    static const Material& DefaultShadow();

private:
    std::shared_ptr<Material> own_;  // kept while the projector lives, for tweens still on it
};

}  // namespace br
