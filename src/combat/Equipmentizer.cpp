/*
 * Rebinds a skinned piece to a wearer's skeleton by matching bone names, replacing only the
 * piece's bone list and leaving its mesh alone. A name table is built from the wearer's bones,
 * then the piece's own bones are looked up in it.
 */
#include "combat/Equipmentizer.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(Equipmentizer)

void Equipmentizer::Equip(const SkinnedMeshRenderer& TargetMeshRenderer) {
    // A piece placed as a model has its skinned mesh on a node of the model, below this object.
    auto* own = GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!own) {
        Log::Line("{}: Equipmentizer has no skinned mesh of its own to equip", gameObject()->name);
        return;
    }
    std::unordered_map<std::string, Transform*> boneMap;
    // When two of the wearer's bones share a name, emplace keeps the first.
    for (const Ref<Transform>& bone : TargetMeshRenderer.bones)
        if (bone) boneMap.emplace(bone->gameObject()->name, bone.get());

    // Same length and order as the old list, because skin weights refer to bones by index. With
    // four bones and the third unmatched, entries 0 and 1 are bound and 2 and 3 stay empty.
    std::vector<Ref<Transform>> newBones(own->bones.size());
    for (size_t i = 0; i < own->bones.size(); ++i) {
        const std::string name = own->bones[i] ? own->bones[i]->gameObject()->name : std::string();
        const auto found = boneMap.find(name);
        if (found == boneMap.end()) {
            Log::Line("Unable to map bone \"{}\" to target skeleton.", name);
            break;
        }
        newBones[i] = found->second;
    }
    own->bones = std::move(newBones);
}

}  // namespace br
