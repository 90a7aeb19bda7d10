#pragma once
// Which mesh an object's MeshRenderer draws: a built-in primitive, a mesh of a model file, or
// a mesh made in code.
//     {"type": "MeshFilter", "fields": {"primitive": "sphere"}}
//     {"type": "MeshFilter", "fields": {"model": "models/rock.glb", "meshName": "Rock"}}

#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/render/Primitives.h"

namespace br {

class Model;

class MeshFilter final : public Component {
    BR_TYPE(MeshFilter)

public:
    PrimitiveType primitive = PrimitiveType::None;
    std::shared_ptr<Model> model;
    std::string meshName;  // empty: the model's first mesh

    // The mesh in use: one set in code, else the model's, else the primitive's.
    std::shared_ptr<const Mesh> sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<const Mesh> mesh_;
    mutable std::shared_ptr<const Model> resolvedFrom_;  // the model the mesh was looked up in
    mutable std::shared_ptr<const Mesh> modelMesh_;
};

}  // namespace br
