// One frame of a busy fight: 50 enemies of the classic template on a floor, 30 walking at the
// fighter's spot, 10 swelling under a beam (one hit per physics step, as the laser gives them)
// and 10 floating away as ragdolls. AI, blob bodies, animation and physics all run. Budget: 2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "FrameBudget.h"
#include "combat/Ragdoll.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/BlobLogics.h"
#include "enemies/Enemy.h"
#include "platform/app/Engine.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Log.h"

namespace br {

class BenchBeam final : public Component {
    BR_TYPE(BenchBeam)
public:
    Ref<BlobLogics> blob;
    void FixedUpdate() override {
        if (!blob) return;
        if (BlobLogics::BlobPart* spine = blob->FindPart("Spine"))
            blob->HitPart(spine->part.get(), Settings::GetSettings().inflationValue);
    }
};
BR_REGISTER_COMPONENT(BenchBeam)

namespace {

// A template without prepared bones gets them here, one per part of its body, so that its
// ragdoll has something to float with.
void PrepareRagdoll(GameObject& enemy) {
    if (enemy.GetComponent<Ragdoll>()) return;
    auto* blob = enemy.GetComponentInChildren<BlobLogics>(true);
    if (!blob) return;
    auto* ragdoll = enemy.AddComponent<Ragdoll>();
    for (const BlobLogics::BlobPart& p : blob->blobParts)
        ragdoll->bones.push_back({.name = p.bone.empty() ? p.Name : p.bone, .radius = 0.12f});
}

void BM_EnemiesFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    auto engine = std::make_unique<Engine>(EngineOptions{});
    RegisterRenderLoaders(engine->assets());
    if (auto booted = engine->Boot(); !booted.ok()) {
        state.SkipWithError(booted.error().c_str());
        return;
    }
    PhysicsWorld::Install(*engine);
    auto settings = Assets::Get().Load<Settings>("data/Settings.json");
    auto prefab = Assets::Get().Load<Prefab>("Resources/Enemies/Enemy Classic.json");
    if (!settings.ok() || !prefab.ok()) {
        state.SkipWithError("the tuning asset or the classic enemy template does not load");
        return;
    }
    GameObject* manager = GameObject::Create("User");
    manager->SetActive(false);
    User* user = manager->AddComponent<User>();
    user->settings = settings.value();
    user->gameIsRunning = true;
    User::instance = user;
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(11);
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {80, 1, 80};
    GameObject* fighter = GameObject::Create("Fighter");
    fighter->transform()->SetPosition({0, 0, -12});

    std::vector<Enemy*> enemies;
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 at{float(i % 10) * 2.5f - 11, 0, float(i / 10) * 2.5f};
        GameObject* e = Instantiate(*prefab.value(), at, glm::quat(1, 0, 0, 0));
        PrepareRagdoll(*e);
        enemies.push_back(e->GetComponent<Enemy>());
    }
    engine->Step();
    for (int i = 0; i < 50; ++i) {
        Enemy* enemy = enemies[size_t(i)];
        if (!enemy) continue;
        if (i < 30) {
            enemy->SetTarget(Ref<GameObject>(fighter));
            enemy->canMove = true;
        } else if (i < 40) {
            enemy->gameObject()->AddComponent<BenchBeam>()->blob = enemy->blobLogics;
        } else if (enemy->blobLogics) {
            for (BlobLogics::BlobPart& p : enemy->blobLogics->blobParts)
                p.blendShapeValue = p.maxBlendShapeValue;
            enemy->blobLogics->EnableRagdoll();
        }
    }
    for (auto _ : state)
        engine->Step();
    ReportFrameShare(state);
}
BENCHMARK(BM_EnemiesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
