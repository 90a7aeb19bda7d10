#include "combat/GunSkin.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"

namespace br {

BR_REGISTER_COMPONENT(GunSkin, .fields = FieldTable::Of<GunSkin>())

Transform* GunSkin::FindBone() const {
    Transform* holder = transform()->parent();
    if (!holder) return nullptr;
    Transform* found = nullptr;
    holder->gameObject()->VisitHierarchy([&](GameObject* o) {
        if (o == gameObject()) return false;  // not into this gun
        if (!found && o->name == kWeaponBone) found = o->transform();
        return found == nullptr;
    });
    return found;
}

void GunSkin::Awake() {
    Transform* bone = FindBone();
    if (!bone) return;
    // Whatever the bone carries now is the hands' own gun (or the skin gun being replaced,
    // which is on its way out).
    for (Transform* child : std::vector<Transform*>(bone->children())) {
        GameObject* piece = child->gameObject();
        if (piece->GetComponent<GunSkin>() || !piece->activeSelf()) continue;
        piece->SetActive(false);
        hidden_.push_back(piece);
    }
    transform()->SetParent(bone, false);
    bone_ = bone;
}

void GunSkin::OnDestroy() {
    if (!bone_) return;
    for (Transform* child : bone_->children())
        if (GunSkin* next = child->gameObject()->GetComponent<GunSkin>(); next && next != this) {
            // The gun taking this one's place keeps the hands' gun hidden until it goes too.
            next->hidden_.insert(next->hidden_.end(), hidden_.begin(), hidden_.end());
            return;
        }
    for (const Ref<GameObject>& piece : hidden_)
        if (piece) piece->SetActive(true);
}

}  // namespace br
