#pragma once
// Draws the mesh of the object's MeshFilter with its materials, one per sub-mesh.

#include "platform/render/Renderer.h"

namespace br {

class MeshFilter;

class MeshRenderer final : public Renderer {
    BR_TYPE(MeshRenderer)

public:
    Bounds bounds() const override;
    void Collect(RenderView& view) override;
};

}  // namespace br
