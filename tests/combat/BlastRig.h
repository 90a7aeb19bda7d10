#pragma once
// Barrels, charges and glass put together in code inside the game scene, beside the trap rig's
// site: a barrel on a body that blows up what is on the enemies', glass and default layers; a
// pane whose collider sits on its model on the "Glass" layer, with its pieces on "Debris"
// under an inactive broken version; loose bodies that only move when pushed.

#include <string>
#include <vector>

#include "combat/ExplosionItem.h"
#include "combat/ExplosionShell.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Projector.h"
#include "platform/scene/Find.h"
#include "traps/BreakObject.h"
#include "traps/TrapRig.h"

namespace br {

class BlastRig : public TrapRig {
public:
    static constexpr int kDefaultLayer = 0;
    static constexpr int kDebrisLayer = 14;
    static constexpr int kGlassLayer = 15;
    static constexpr int kPieces = 4;

    static ExplosionItem* Barrel(glm::vec3 at, float radius = 5, float force = 20) {
        GameObject* o = GameObject::Create("Barrel");
        o->transform()->SetPosition(at);
        auto* body = o->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {0.8f, 1.2f, 0.8f};
        box->center = {0, 0.6f, 0};
        auto* barrel = o->AddComponent<ExplosionItem>();
        barrel->enemyMask = 1u << kEnemyLayer;
        barrel->breakObjectMask = 1u << kGlassLayer;
        barrel->physicObjectMask = 1u << kDefaultLayer;
        barrel->explosionRadius = radius;
        barrel->explosionForce = force;
        return barrel;
    }

    static ExplosionShell* Charge(glm::vec3 at, float delay, float radius = 3) {
        GameObject* o = GameObject::Create("Charge");
        o->transform()->SetPosition(at);
        auto* charge = o->AddComponent<ExplosionShell>();
        charge->enemyMask = 1u << kEnemyLayer;
        charge->explosionRadius = radius;
        charge->explosionDelay = delay;
        return charge;
    }

    // A pane 2 m wide facing z, its pieces side by side under the broken version.
    static BreakObject* Pane(glm::vec3 at, std::vector<std::string> sounds = {}) {
        GameObject* root = GameObject::Create("Pane");
        root->transform()->SetPosition(at);
        GameObject* model = GameObject::Create("Model", root->transform());
        model->SetLayer(kGlassLayer);
        auto* glass = model->AddComponent<BoxCollider>();
        glass->size = {2, 2, 0.1f};
        glass->center = {0, 1, 0};
        GameObject* broken = GameObject::Create("Broken", root->transform());
        broken->SetActive(false);
        auto* pane = root->AddComponent<BreakObject>();
        pane->model = model;
        pane->breakObject = broken;
        pane->breakSoundClips = std::move(sounds);
        for (int i = 0; i < kPieces; ++i) {
            GameObject* piece = GameObject::Create("Piece", broken->transform());
            piece->SetLayer(kDebrisLayer);
            piece->transform()->SetLocalPosition({-0.75f + 0.5f * float(i), 1, 0});
            piece->AddComponent<BoxCollider>()->size = {0.5f, 2, 0.1f};
            auto* body = piece->AddComponent<Rigidbody>();
            body->useGravity = false;
            pane->breakParts.emplace_back(body);
        }
        return pane;
    }

    static Rigidbody* LooseBody(glm::vec3 at) {
        GameObject* o = GameObject::Create("Crate");
        o->SetLayer(kDefaultLayer);
        o->transform()->SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = 0.25f;
        auto* body = o->AddComponent<Rigidbody>();
        body->useGravity = false;
        return body;
    }

    // The blasts' splats still showing: active projectors in the splat's purple.
    static int SplatsShowing() {
        int n = 0;
        for (Projector* p : FindObjectsOfType<Projector>())
            if (p->material && p->material->color.r > 0.86f && p->material->color.r < 0.88f &&
                p->material->color.g == 0 && p->material->color.b == 1)
                ++n;
        return n;
    }
};

}  // namespace br
