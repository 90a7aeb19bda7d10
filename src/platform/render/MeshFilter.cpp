#include "platform/render/MeshFilter.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/Model.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(MeshFilter, .fields = FieldTable::Of<MeshFilter>()
                                                .Add("primitive", &MeshFilter::primitive)
                                                .Add("model", &MeshFilter::model)
                                                .Add("meshName", &MeshFilter::meshName))

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const {
    if (mesh_) return mesh_;
    if (model) {
        if (resolvedFrom_ != model) {
            // Looked up once per model, on first use, so a model set in code works as well as
            // one from the file.
            resolvedFrom_ = model;
            modelMesh_ = meshName.empty()
                             ? (model->meshes.empty() ? nullptr : model->meshes.front())
                             : model->FindMesh(meshName);
            if (!modelMesh_)
                Log::Warning("{}: the model {} has no mesh \"{}\"; nothing is drawn",
                             gameObject()->name, model->path(), meshName);
        }
        return modelMesh_;
    }
    return Primitives::Get(primitive);
}

}  // namespace br
