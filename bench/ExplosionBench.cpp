// A barrel going off in a crowded arena: 40 loose bodies, 10 enemies of the classic template
// and 3 glass panes of 4 pieces, all within its radius, on a floor with 60 crates of scenery.
// The frame of the blast (kills, breaks, pushes, effect, splat): budget 2 ms. Each physics
// step of the second after it, with everything flying: budget 1.5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Scenery.h"
#include "combat/ExplosionItem.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "platform/app/Engine.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Log.h"
#include "traps/BreakObject.h"

namespace br {
namespace {

using Clock = std::chrono::steady_clock;
// The barrel's masks are built from these numbers. Nothing here assigns the enemy layer to the
// enemies, so it has to agree with the template. The debris layer is in none of the barrel's
// masks.
constexpr int kEnemyLayer = 9, kDebrisLayer = 14, kGlassLayer = 15;
// Wide enough for every target's centre: the loose bodies reach 6.5 from the middle, the enemies
// 5.5 and the panes about 4.5.
constexpr float kRadius = 8;
constexpr float kStep = 0.02f;

// Spreads count points evenly round a circle at height 0; count must not be zero. For loose body
// 10 of 40 the angle is a quarter turn and the radius 1.5 + 10 % 6 = 5.5, giving roughly (0, 0,
// 5.5).
glm::vec3 OnRing(int i, int count, float radius) {
    const float angle = 6.2831853f * float(i) / float(count);
    return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}

// Sets up both states of a pane: the intact model with one collider on the glass layer, and an
// inactive Broken object whose four pieces already have their bodies.
void Pane(glm::vec3 at) {
    GameObject* root = GameObject::Create("Pane");
    root->transform()->SetPosition(at);
    GameObject* model = GameObject::Create("Model", root->transform());
    model->SetLayer(kGlassLayer);
    model->AddComponent<BoxCollider>()->size = {2, 2, 0.1f};
    GameObject* broken = GameObject::Create("Broken", root->transform());
    broken->SetActive(false);
    auto* pane = root->AddComponent<BreakObject>();
    pane->model = model;
    pane->breakObject = broken;
    for (int i = 0; i < 4; ++i) {
        GameObject* piece = GameObject::Create("Piece", broken->transform());
        piece->SetLayer(kDebrisLayer);
        // The centres fall at -0.75, -0.25, 0.25 and 0.75, so four strips 0.5 wide cover the
        // model's width of 2 exactly.
        piece->transform()->SetLocalPosition({-0.75f + 0.5f * float(i), 1, 0});
        piece->AddComponent<BoxCollider>()->size = {0.5f, 2, 0.1f};
        pane->breakParts.emplace_back(piece->AddComponent<Rigidbody>());
    }
}

// A fresh engine holding the arena, stepped until everything has started and settled.
class Arena {
public:
    // On failure the error is already recorded in state and the caller must return without using
    // the arena, because barrel_ is still null. On success the barrel is in place and thirty
    // frames have run.
    bool Build(benchmark::State& state) {
        Log::SetEchoToStderr(false);
        engine_ = std::make_unique<Engine>(EngineOptions{});
        RegisterRenderLoaders(engine_->assets());
        if (auto booted = engine_->Boot(); !booted.ok()) {
            state.SkipWithError(booted.error().c_str());
            return false;
        }
        physics_ = &PhysicsWorld::Install(*engine_);
        auto settings = Assets::Get().Load<Settings>("data/Settings.json");
        auto enemy = Assets::Get().Load<Prefab>("Resources/Enemies/Enemy Classic.json");
        if (!settings.ok() || !enemy.ok()) {
            state.SkipWithError("the tuning asset or the classic enemy template does not load");
            return false;
        }
        GameObject* manager = GameObject::Create("User");
        manager->SetActive(false);
        User* user = manager->AddComponent<User>();
        user->settings = settings.value();
        user->gameIsRunning = true;
        User::instance = user;

        BuildFloorAndCrates(60);
        for (int i = 0; i < 40; ++i) {
            GameObject* o = GameObject::Create("Loose");
            // The radius cycles through six values from 1.5 to 6.5. The lift of 0.4 exceeds both
            // the box's half height of 0.3 and the sphere's radius of 0.35, so neither shape
            // starts below height 0.
            o->transform()->SetPosition(OnRing(i, 40, 1.5f + float(i % 6)) + glm::vec3(0, 0.4f, 0));
            if (i % 2)
                o->AddComponent<BoxCollider>()->size = glm::vec3(0.6f);
            else
                o->AddComponent<SphereCollider>()->radius = 0.35f;
            o->AddComponent<Rigidbody>();
        }
        for (int i = 0; i < 10; ++i)
            Instantiate(*enemy.value(), OnRing(i, 10, 2.5f + float(i % 4)), glm::quat(1, 0, 0, 0));
        for (int i = 0; i < 3; ++i)
            Pane(OnRing(i, 3, 4) + glm::vec3(0.5f, 0, 0.5f));

        GameObject* o = GameObject::Create("Barrel");
        o->AddComponent<Rigidbody>();
        o->AddComponent<BoxCollider>()->size = {0.8f, 1.2f, 0.8f};
        barrel_ = o->AddComponent<ExplosionItem>();
        // Half the box's height of 1.2, which puts the barrel's underside at height 0.
        barrel_->transform()->SetPosition({0, 0.6f, 0});
        // Masks hold one bit per layer. Bit 0 is meant for the loose bodies, which are never given
        // a layer here.
        barrel_->enemyMask = 1u << kEnemyLayer;
        barrel_->breakObjectMask = 1u << kGlassLayer;
        barrel_->physicObjectMask = 1u << 0;
        barrel_->explosionRadius = kRadius;
        barrel_->explosionForce = 30;
        for (int i = 0; i < 30; ++i)
            engine_->Step();
        return true;
    }

    // Seconds of the frame in which the barrel is hit and goes off.
    double BlastFrame() {
        // The clock covers the hit and the whole engine frame after it, so work the hit leaves for
        // that frame is counted too. A barrel that blows up leaves the scene, so call this once
        // per Arena.
        const auto start = Clock::now();
        barrel_->TakeHit(barrel_->transform(), nullptr, barrel_->transform()->position(), nullptr,
                         1);
        engine_->Step();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // What the blast reached, so a run that misses its targets shows it.
    int Killed() const {
        int n = 0;
        for (Enemy* e : FindObjectsOfType<Enemy>(true))
            n += e->dead;
        return n;
    }
    int Broken() const {
        int n = 0;
        for (BreakObject* b : FindObjectsOfType<BreakObject>(true))
            n += b->isBreak;
        return n;
    }

    // Seconds of each physics step of the second after.
    std::vector<double> StepsAfter() {
        std::vector<double> steps;
        for (int i = 0; i < 50; ++i) {
            const auto start = Clock::now();
            // Steps physics directly instead of through Engine::Step, so the rest of the frame is
            // not in the figure. Fifty steps of 0.02 make up the second.
            physics_->FixedStep(kStep);
            steps.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        return steps;
    }

private:
    // Owns the world that physics_ and barrel_ point into; neither pointer may be used once the
    // engine is gone.
    std::unique_ptr<Engine> engine_;
    PhysicsWorld* physics_ = nullptr;
    ExplosionItem* barrel_ = nullptr;
};

void BM_BarrelBlastFrame(benchmark::State& state) {
    for (auto _ : state) {
        Arena arena;
        if (!arena.Build(state)) return;
        // Only the time passed here counts, so building and tearing down the arena are left out of
        // the result.
        state.SetIterationTime(arena.BlastFrame());
        // Overwritten on each iteration, so the report shows the last blast. The arena sets out 10
        // enemies and 3 panes to compare with.
        state.counters["killed"] = arena.Killed();
        state.counters["broken"] = arena.Broken();
    }
}
// The count is fixed because the manual time is tiny beside the cost of building an arena; left to
// itself, the library would build many more to gather enough measured time.
BENCHMARK(BM_BarrelBlastFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepAfterBarrelBlast(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        Arena arena;
        if (!arena.Build(state)) return;
        // Needed only to set everything flying; its own time is dropped.
        arena.BlastFrame();
        const std::vector<double> steps = arena.StepsAfter();
        double sum = 0;
        for (double s : steps) {
            sum += s;
            worst = std::max(worst, s);
        }
        // The iteration's figure is the mean of its 50 steps, while worst keeps the slowest single
        // step over all iterations and is turned from seconds into milliseconds at the end.
        state.SetIterationTime(sum / double(steps.size()));
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_PhysicsStepAfterBarrelBlast)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
