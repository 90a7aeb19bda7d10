// One frame of animation and IK for 30 armoured enemies of the classic template walking at the
// fighter: 20 in helmets, 10 holding shields with the right hand through the IK pass. The
// pieces are a box model with three fragment bodies each. Budget: 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FrameBudget.h"
#include "combat/IKHand.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/Armor.h"
#include "enemies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// Assembles one armour piece under parent and hands it back still inactive. Model carries the
// single 0.9 box of the whole piece, while Broken starts switched off and holds the three fragment
// bodies that Armor reaches through breakParts. A helmet sits 0.2 above its parent's origin, a
// shield 0.5 along the parent's z axis.
GameObject* Piece(ArmorKind kind, Transform& parent) {
    const bool helmet = kind == ArmorKind::Helmet;
    GameObject* piece = GameObject::Create(helmet ? "Helmet" : "Shield", &parent);
    piece->SetActive(false);
    piece->transform()->SetLocalPosition(helmet ? glm::vec3(0, 0.2f, 0) : glm::vec3(0, 0, 0.5f));
    GameObject* model = GameObject::Create("Model", piece->transform());
    model->AddComponent<BoxCollider>()->size = glm::vec3(0.9f);
    GameObject* broken = GameObject::Create("Broken", piece->transform());
    broken->SetActive(false);
    auto* armor = piece->AddComponent<Armor>();
    for (int i = 0; i < 3; ++i) {
        GameObject* f = GameObject::Create("Fragment", broken->transform());
        f->AddComponent<BoxCollider>()->size = glm::vec3(0.2f);
        armor->breakParts.emplace_back(f->AddComponent<Rigidbody>());
    }
    armor->model = model;
    armor->breakObject = broken;
    armor->ArmorType = kind;
    return piece;
}

void BM_ArmouredAnimationFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    auto engine = std::make_unique<Engine>(EngineOptions{});
    RegisterRenderLoaders(engine->assets());
    if (auto booted = engine->Boot(); !booted.ok()) {
        // Returning before the timing loop starts is allowed once SkipWithError has been called;
        // the case is then reported as an error instead of a figure.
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
    // The manager object stays inactive for the whole run, so the settings, the running flag and
    // User::instance are all filled in by hand here.
    manager->SetActive(false);
    User* user = manager->AddComponent<User>();
    user->settings = settings.value();
    user->gameIsRunning = true;
    User::instance = user;
    GameObject* fighter = GameObject::Create("Fighter");
    fighter->transform()->SetPosition({0, 0, -12});

    std::vector<Enemy*> enemies;
    GameObject* holder = GameObject::Create("Holder");
    // With the holder inactive, the enemies are created under an inactive parent, so their armour,
    // strengths and bone names are all in place before line-up activation switches the thirty on
    // together.
    holder->SetActive(false);
    for (int i = 0; i < 30; ++i) {
        // A grid of ten columns and three rows, 2.5 apart, with x from -11 to 11.5. For example, i
        // = 23 lands in column 3, row 2, at x = -3.5 and z = 5.
        const glm::vec3 at{float(i % 10) * 2.5f - 11, 0, float(i / 10) * 2.5f};
        GameObject* e =
            Instantiate(*prefab.value(), at, glm::quat(1, 0, 0, 0), holder->transform());
        auto* enemy = e->GetComponent<Enemy>();
        // The shields go to the front row, z = 0; i = 10 to 29 get helmets. Only the shield
        // bearers have the right arm's bones named for IK.
        if (i < 10) {
            enemy->shield = Piece(ArmorKind::Shield, *e->transform());
            enemy->withShield = true;
            enemy->shieldStrenght = 50;
            enemy->bones.shield = "Chest";
            enemy->anim->ikBones.upper[size_t(AvatarIKGoal::RightHand)] = "UpperArmR";
            enemy->anim->ikBones.lower[size_t(AvatarIKGoal::RightHand)] = "ForearmR";
            enemy->anim->ikBones.end[size_t(AvatarIKGoal::RightHand)] = "HandR";
        } else {
            enemy->helmet = Piece(ArmorKind::Helmet, *e->transform());
            enemy->withHelmet = true;
            enemy->helmetStrenght = 50;
            enemy->bones.helmet = "Head";
        }
        enemies.push_back(enemy);
    }
    holder->SetActive(true);
    // One frame runs after activation, before the enemies get a target and their animators the
    // walk trigger and speed.
    engine->Step();
    std::vector<Animator*> animators;
    for (Enemy* enemy : enemies) {
        enemy->SetTarget(Ref<GameObject>(fighter));
        enemy->canMove = true;
        if (enemy->anim) {
            enemy->anim->SetTrigger("_movement");
            enemy->anim->SetFloat("_velocity", 1);
            animators.push_back(enemy->anim.get());
        }
    }
    for (int i = 0; i < 90; ++i)  // the hands have gripped and the walk has started
        engine->Step();
    // An iteration evaluates every collected animator once for a sixtieth of a second. The engine
    // is not stepped here, so enemy logic and physics stay out of the figure.
    for (auto _ : state)
        for (Animator* a : animators)
            a->Evaluate(1.0f / 60);
    ReportFrameShare(state);
}
BENCHMARK(BM_ArmouredAnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
