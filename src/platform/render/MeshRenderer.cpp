/*
 * Turns the mesh of the object's MeshFilter into one draw per sub-mesh. Both methods ask the
 * filter again on each call, so a mesh swapped there needs no notice here; without a filter or
 * mesh the bounds are empty and nothing is drawn.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderView.h"

namespace br {

BR_REGISTER_COMPONENT(MeshRenderer, .fields = FieldTable::Of<MeshRenderer>().Inherit<Renderer>())

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    auto mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return Bounds();
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::Collect(RenderView& view) {
    auto* filter = GetComponent<MeshFilter>();
    auto mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return;
    const glm::mat4& model = transform()->localToWorldMatrix();
    // One box around the whole mesh serves all its sub-meshes' draws.
    const Bounds world = mesh->bounds().Transformed(model);
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const Material& m = MaterialOf(size_t(s), DefaultMaterials::Lit());
        view.DrawMesh(mesh, s, m.Shade(&propertyBlock()), m.queue(), model, world, sortingOrder,
                      gameObject()->layer());
    }
}

}  // namespace br
