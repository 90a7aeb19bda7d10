#pragma once
// Puts a model file's node tree under this object when it wakes: the way a content file
// places a character or a prop that comes as a .glb.
//     {"type": "ModelInstance", "fields": {"model": "models/fighter.glb"}}

#include <memory>

#include "platform/object/Component.h"

namespace br {

class Model;

class ModelInstance final : public Component {
    BR_TYPE(ModelInstance)

public:
    std::shared_ptr<Model> model;

    // Sets the model in code; once awake, the tree is built at once.
    void SetModel(std::shared_ptr<Model> m);
    void Awake() override;

private:
    void Build();
    bool awake_ = false;
};

}  // namespace br
