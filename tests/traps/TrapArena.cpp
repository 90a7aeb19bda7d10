/*
 * Builds a small trap stage beside the loaded game scene and gives tests the means to fill it,
 * press its button and count deaths. The constructor loads the scene and leaves the set inactive.
 * The caller then adds traps, parts and volumes, and calls Open() to wake them together. Enemies
 * and crates are placed outside that set, from the same origin. Press() only delivers the hit, so
 * the caller has to step the world to see what follows.
 */
#include "traps/TrapArena.h"

#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "level/Level.h"
#include "level/WaypointsManager.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "traps/TrapActivator.h"
#include "traps/TrapTrigger.h"

namespace br {

TrapArena::TrapArena(TestWorld& w) : world(w) {
    world.LoadScene("Game");
    world.Step(2);
    // The instance exists only once the scene has loaded. The handler holds this arena's address,
    // so the arena must stay in place as long as the event can fire.
    if (WaypointsManager::instance)
        WaypointsManager::instance->enemyDead.Subscribe(
            [this](Waypoint*, Enemy*) { ++routeDeaths_; });

    GameObject* floor = GameObject::Create("Arena Floor");
    floor->SetLayer(Layers::NameToLayer("Floor"));
    // The box is 1 high and centred half a unit down, so its top lies exactly at the arena's
    // height zero.
    floor->transform()->SetPosition(kOrigin + glm::vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = {40, 1, 40};

    root = GameObject::Create("Trap Set");
    root->SetActive(false);
    root->transform()->SetPosition(kOrigin);
    GameObject* buttonObject = GameObject::Create("Button", root->transform());
    buttonObject->SetLayer(Layers::NameToLayer("Trap"));
    button = buttonObject->AddComponent<TrapActivator>();
    button->speedRotate = 3600;  // a whole turn in a tenth of a second: resets come quickly
    button->button =
        GameObject::Create("Face", buttonObject->transform())->AddComponent<MeshRenderer>();
    parentTraps = GameObject::Create("Traps", root->transform())->transform();
    button->parentTraps = parentTraps;
}

Transform& TrapArena::AddPart(Transform& parent, const std::string& name, glm::vec3 at) {
    Transform* part = GameObject::Create(name, &parent)->transform();
    part->SetLocalPosition(at);
    return *part;
}

Collider& TrapArena::AddVolume(Transform& parent, glm::vec3 localCenter, glm::vec3 size) {
    GameObject* object = GameObject::Create("Volume", &parent);
    auto* box = object->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The offset goes into the box's centre, not the object's position, so the volume keeps the
    // parent's pivot and swings around it when the parent turns.
    box->center = localCenter;
    box->size = size;
    object->AddComponent<TrapTrigger>()->layerTrigger = Layers::GetMask({"Enemy"});
    return *box;
}

void TrapArena::Open() {
    root->SetActive(true);
    world.Step(2);
}

Enemy& TrapArena::SpawnEnemy(glm::vec3 position) {
    auto prefab = Assets::Get().Load<Prefab>("Resources/Enemies/Enemy Classic");
    EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
    GameObject* object = Instantiate(*prefab.value(), kOrigin + position, glm::quat(1, 0, 0, 0));
    // The steps let the enemy start before the caller gets it.
    world.Step(2);
    return *object->GetComponent<Enemy>();
}

GameObject& TrapArena::SpawnCrate(glm::vec3 position) {
    GameObject* crate = GameObject::Create("Crate");
    // Being on the "Enemy" layer lets the crate through the volumes' layer mask, so only the
    // missing Enemy component sets it apart. The kinematic body keeps it from falling or being
    // pushed away.
    crate->SetLayer(Layers::NameToLayer("Enemy"));
    crate->transform()->SetPosition(kOrigin + position);
    crate->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    crate->AddComponent<Rigidbody>()->isKinematic = true;
    return *crate;
}

std::shared_ptr<Prefab> TrapArena::BallTemplate() {
    auto prefab = std::make_shared<Prefab>("Cannon Ball");
    // The ball is made in the prefab's own storage, not in the scene, so the template itself never
    // takes part in play.
    GameObject* ball = GameObject::CreateIn(prefab->storage(), "Cannon Ball", nullptr);
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    ball->AddComponent<Rigidbody>()->mass = 40;
    prefab->SetRoot(ball);
    return prefab;
}

void TrapArena::Press() {
    // The hit carries no source, target or point, so the button has to take it without them.
    button->TakeHit(nullptr, nullptr, glm::vec3(0), nullptr, 0);
}

int TrapArena::kills() const {
    // This is the level's running total, zero when there is no level. Compare it with a value
    // taken before the press.
    return Level::instance ? Level::instance->countKillEnemy : 0;
}

}  // namespace br
