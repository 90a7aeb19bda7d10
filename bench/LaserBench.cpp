// One physics step of the laser with its beam on, across a stage of 300 pieces of scenery:
// the sphere cast, the hit on what it rests on, the beam's placement and texture scroll.
#include <benchmark/benchmark.h>

#include <memory>

#include "FrameBudget.h"
#include "Scenery.h"
#include "combat/IDamageable.h"
#include "combat/Laser.h"
#include "core/Settings.h"
#include "core/User.h"
#include "platform/app/Engine.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/util/Random.h"
#include "platform/util/Rotation.h"

namespace br {

// Times the laser's physics step by calling it directly in a world of crates and ten balls.
// BenchTarget takes the place of a real enemy and only counts hits, so no damage reaction enters
// the figure. BM_LaserStep publishes a User with settings through User::instance, builds the
// scenery, then gives the gun its beam prefabs and switches it on before the first engine step.
class BenchTarget final : public Component, public IDamageable {
    BR_TYPE(BenchTarget)
public:
    int hits = 0;
    void TakeHit(Transform*, Laser*, glm::vec3, Collider*, float) override { ++hits; }
};
BR_REGISTER_COMPONENT(BenchTarget)

namespace {

// The root is created in the prefab's own storage, not as an object of the scene. With line set it
// also carries a line renderer working in local space.
std::shared_ptr<Prefab> EmptyPrefab(const char* name, bool line) {
    auto prefab = std::make_shared<Prefab>(name);
    GameObject* root = GameObject::CreateIn(prefab->storage(), name, nullptr);
    if (line) root->AddComponent<LineRenderer>()->useWorldSpace = false;
    prefab->SetRoot(root);
    return prefab;
}

void BM_LaserStep(benchmark::State& state) {
    auto engine = std::make_unique<Engine>(EngineOptions{});
    PhysicsWorld::Install(*engine);
    GameObject* manager = GameObject::Create("User");
    manager->SetActive(false);
    User* user = manager->AddComponent<User>();
    user->settings = std::make_shared<Settings>();
    user->settings->hitMask = 48641;
    User::instance = user;

    BuildFloorAndCrates(289);
    for (int i = 0; i < 10; ++i) {
        auto* ball = GameObject::Create("Enemy")->AddComponent<SphereCollider>();
        ball->radius = 0.6f;
        // The balls stand at x = -5 to 4, one apart with radius 0.6, so they overlap into a row
        // without gaps. Ball 5 is at x = 0, level with the gun and 45 units from it along z.
        ball->transform()->SetPosition({float(i) - 5, 1, 20});
        ball->gameObject()->SetLayer(9);
        ball->gameObject()->AddComponent<BenchTarget>();
    }

    GameObject* gun = GameObject::Create("Gun");
    gun->transform()->SetPosition({0, 1, -25});
    Laser* laser = gun->AddComponent<Laser>();
    laser->beamStartPrefab = EmptyPrefab("Beam Start", false);
    laser->beamEndPrefab = EmptyPrefab("Beam End", false);
    laser->beamLineRendererPrefab = EmptyPrefab("Beam", true);
    laser->ChangeLaserState(true);
    engine->Step();

    for (auto _ : state) {
        // A direct call gives exactly one laser step per iteration, without the rest of the
        // engine's frame.
        laser->FixedUpdate();
        benchmark::ClobberMemory();
    }
    ReportFrameShare(state);
    // Clears the static pointer before the engine goes out of scope, so no later case picks up
    // this User.
    User::instance = nullptr;
}
BENCHMARK(BM_LaserStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
