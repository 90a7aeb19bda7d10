/*
 * Finds a model's parts by name, the first match winning, and builds its node tree as game
 * objects. Instantiate works in passes: it makes the objects, then adds renderers, then wakes the
 * tops. The made list, indexed by node number, links the passes.
 */
#include "platform/render/Model.h"

#include <functional>

#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace br {

std::shared_ptr<Mesh> Model::FindMesh(std::string_view name) const {
    for (const auto& m : meshes)
        if (m->name == name) return m;
    return nullptr;
}

int Model::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return int(i);
    return -1;
}

const Model::Animation* Model::FindAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

GameObject* Model::Instantiate(Transform* parent) const {
    if (roots.empty()) return nullptr;
    // Built asleep and woken at the end, so every renderer wakes with its bones already set.
    std::vector<GameObject*> made(nodes.size(), nullptr);
    std::vector<GameObject*> tops;
    std::function<void(int, Transform*)> build = [&](int index, Transform* under) {
        const Node& node = nodes[size_t(index)];
        GameObject* o = GameObject::Create(node.name, under);
        // True for roots only: with a null parent their `under` is null, and below them it is
        // always an object's own transform. Switching off the top is enough to keep its subtree
        // asleep.
        if (!under || under == parent) {
            o->SetActive(false);
            tops.push_back(o);
        }
        o->transform()->SetLocalPosition(node.position);
        o->transform()->SetLocalRotation(node.rotation);
        o->transform()->SetLocalScale(node.scale);
        made[size_t(index)] = o;
        for (int c : node.children)
            build(c, o->transform());
    };
    for (int r : roots)
        build(r, parent);

    // Needs a second pass, because a skin's joints can sit anywhere in the tree. Nodes outside the
    // roots' trees have no object and are skipped.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        if (node.mesh < 0 || !made[i]) continue;
        const auto& mesh = meshes[size_t(node.mesh)];
        const auto& mats = meshMaterials[size_t(node.mesh)];
        std::vector<std::shared_ptr<Material>> shared(mats.begin(), mats.end());
        // A mesh with blend shapes takes the skinned renderer even without a skin, as that is
        // where the weights live.
        if (node.skin >= 0 || !mesh->blendShapes.empty()) {
            auto* r = made[i]->AddComponent<SkinnedMeshRenderer>();
            if (node.skin >= 0) {
                const Skin& skin = skins[size_t(node.skin)];
                // A joint without an object still adds a null, so bones[i] stays joints[i].
                for (int j : skin.joints)
                    r->bones.push_back(made[size_t(j)] ? made[size_t(j)]->transform() : nullptr);
                int root = skin.skeleton >= 0 ? skin.skeleton
                                              : (skin.joints.empty() ? -1 : skin.joints[0]);
                if (root >= 0 && made[size_t(root)]) r->rootBone = made[size_t(root)]->transform();
            }
            r->materials = shared;
            r->SetSharedMesh(mesh);
            for (size_t w = 0; w < node.weights.size() && w < r->blendShapeWeights.size(); ++w)
                r->blendShapeWeights[w] = node.weights[w];
        } else {
            made[i]->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            made[i]->AddComponent<MeshRenderer>()->materials = shared;
        }
    }
    for (GameObject* top : tops)
        top->SetActive(true);
    return tops.front();
}

}  // namespace br
