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
    if (Transform* bone = FindBone()) transform()->SetParent(bone, false);
}

}  // namespace br
