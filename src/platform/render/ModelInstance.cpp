#include "platform/render/ModelInstance.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/Model.h"

namespace br {

BR_REGISTER_COMPONENT(ModelInstance,
                      .fields = FieldTable::Of<ModelInstance>().Add("model", &ModelInstance::model))

void ModelInstance::SetModel(std::shared_ptr<Model> m) {
    model = std::move(m);
    if (awake_) Build();
}

void ModelInstance::Awake() {
    awake_ = true;
    Build();
}

void ModelInstance::Build() {
    if (!model || model->roots.empty()) return;
    // A copy of an object whose model is already built carries the built tree with it.
    const std::string& first = model->nodes[size_t(model->roots.front())].name;
    if (transform()->Find(first)) return;
    model->Instantiate(transform());
}

}  // namespace br
