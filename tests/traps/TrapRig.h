#pragma once
// Trap buttons and traps put together in code inside the game scene, for the trap tests: a
// button on the "Trap" layer whose direct children-of-parentTraps are the traps, each kind's
// moving part on a kinematic body with its kill volume (a trigger box and a TrapTrigger that
// listens to "Enemy") on a child, and enemies from the game's own templates.
//
// A kind's builder returns a Placed: the trap, and where an enemy stands in its sweep and
// beside it (offsets from the trap's set). The seven-kinds table walks a list of these; a kind
// joins it with a builder here and a row there.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/Level.h"
#include "level/WaypointsManager.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "support/TestWorld.h"
#include "traps/AxeTrap.h"
#include "traps/CannonTrap.h"
#include "traps/FanTrap.h"
#include "traps/HammerTrap.h"
#include "traps/JapanPressTrap.h"
#include "traps/KnifeTrap.h"
#include "traps/SpikeTrap.h"
#include "traps/Trap.h"
#include "traps/TrapActivator.h"
#include "traps/TrapTrigger.h"
#include "traps/TrapsManager.h"

namespace br {

class TrapRig : public ::testing::Test {
public:  // the tables of the tests build through these
    static constexpr int kEnemyLayer = 9;
    static constexpr int kTrapLayer = 12;
    // Far from the stage the game scene loads, so nothing of it walks into the traps.
    static constexpr glm::vec3 kSite{120, 0, 0};

    // A button and the object whose children are its traps, both switched off until Arm.
    struct TrapSet {
        TrapActivator* button = nullptr;
        Transform* traps = nullptr;
    };
    // A trap of a set, and where its sweep passes (offsets from the set) and where it does not.
    struct Placed {
        Trap* trap = nullptr;
        glm::vec3 inSweep{0};
        glm::vec3 beside{0};
    };
    using Builder = std::function<Placed(TrapRig&, TrapSet&)>;

    TestWorld world{{.systems = true}};

    void SetUp() override { StartGame(); }

    void StartGame() {
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance);
        ASSERT_TRUE(TrapsManager::instance);
    }

    TrapSet NewSet(glm::vec3 at = kSite) {
        TrapSet set;
        GameObject* traps = GameObject::Create("Traps");
        traps->SetActive(false);
        traps->transform()->SetPosition(at);
        set.traps = traps->transform();

        GameObject* post = GameObject::Create("Trap Button");
        post->SetActive(false);
        post->SetLayer(kTrapLayer);
        post->transform()->SetPosition(at + glm::vec3(-3, 0, -4));
        auto* body = post->AddComponent<BoxCollider>();
        body->size = {0.6f, 1.1f, 0.6f};
        body->center = {0, 0.55f, 0};
        GameObject* face = GameObject::Create("Button", post->transform());
        face->transform()->SetLocalPosition({0, 1.1f, 0});
        auto* mesh = face->AddComponent<MeshRenderer>();
        mesh->materials = {idle};
        set.button = post->AddComponent<TrapActivator>();
        set.button->button = mesh;
        set.button->parentTraps = set.traps;
        set.button->endMaterial = pressed;
        set.button->speedRotate = 360;  // a turn a second, so a reset comes soon
        return set;
    }

    // Wakes the traps, then the button, and steps the frame their volumes start in.
    void Arm(TrapSet& set) {
        set.traps->gameObject()->SetActive(true);
        set.button->gameObject()->SetActive(true);
        world.Step();
    }

    // The trap object under the set, with its moving part on a kinematic body.
    template <class T>
    T* NewTrap(TrapSet& set, const std::string& name, glm::vec3 local, Transform*& moving,
               const std::string& movingName, glm::vec3 movingLocal) {
        GameObject* root = GameObject::Create(name, set.traps);
        root->transform()->SetLocalPosition(local);
        GameObject* part = GameObject::Create(movingName, root->transform());
        part->transform()->SetLocalPosition(movingLocal);
        auto* body = part->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        moving = part->transform();
        return root->AddComponent<T>();
    }

    // The kill volume on a child of the moving part.
    static TrapTrigger* Volume(Transform& moving, glm::vec3 center, glm::vec3 size) {
        GameObject* v = GameObject::Create("Volume", &moving);
        auto* box = v->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->center = center;
        box->size = size;
        auto* trigger = v->AddComponent<TrapTrigger>();
        trigger->layerTrigger = 1u << kEnemyLayer;
        return trigger;
    }

    // ---- the kinds, each at rest as the stages place it ------------------------------------

    // Lies flat across the path; its half turn sweeps its far end up through the walk.
    Placed Knife(TrapSet& set, KnifeTrap::Side side = KnifeTrap::Side::Right) {
        Transform* blade = nullptr;
        auto* knife = NewTrap<KnifeTrap>(set, "Knife", {0, 0, 0}, blade, "Blade", {0, 0.1f, 0});
        knife->axisRotate = blade;
        knife->side = side;
        Volume(*blade, {0, 0, 0}, {3.0f, 0.3f, 3.2f});
        return {knife, {0, 0, 0.8f}, {4.5f, 0, 0.8f}};
    }
    // Upright on its post; a quarter turn about x lays it across the path towards +z.
    template <class T>
    Placed Upright(TrapSet& set, const std::string& name, float reach, glm::vec3 head) {
        Transform* arm = nullptr;
        auto* trap = NewTrap<T>(set, name, {0, 0, 0}, arm, name + " Arm", {0, 0.6f, 0});
        trap->axisRotate = arm;
        Volume(*arm, {0, reach, 0}, head);
        return {trap, {0, 0, reach}, {4.5f, 0, reach}};
    }
    Placed Axe(TrapSet& set) { return Upright<AxeTrap>(set, "Axe", 3.4f, {1.2f, 1.2f, 1.2f}); }
    Placed Hammer(TrapSet& set) {
        return Upright<HammerTrap>(set, "Hammer", 3.6f, {1.0f, 1.0f, 1.0f});
    }
    // A ram along +z whose rods and plate are its volume, 0.5 m out at rest and 4.5 m pressed.
    Placed Press(TrapSet& set) {
        Transform* ram = nullptr;
        auto* press = NewTrap<JapanPressTrap>(set, "Press", {0, 0, 0}, ram, "Ram", {0, 0, 0});
        ram->SetLocalScale({1, 1, 0.05f});
        press->axisMove = ram;
        press->posZMove = 0.45f;
        Volume(*ram, {0, 1.0f, 5}, {2.4f, 2.0f, 10});
        return {press, {0, 0, 3}, {4.5f, 0, 3}};
    }
    // A bed inside the platform that rises through the feet of whoever stands on it.
    Placed Spike(TrapSet& set) {
        Transform* bed = nullptr;
        auto* spike = NewTrap<SpikeTrap>(set, "Spike", {0, 0, 0}, bed, "Spikes", {0, -1, 0});
        spike->spike = bed;
        spike->upPos = 0.8f;
        spike->delayUp = 0.3f;
        Volume(*bed, {0, 0.45f, 0}, {2.4f, 0.9f, 2.4f});
        return {spike, {0, 0, 0}, {4.5f, 0, 0}};
    }

    // At the edge, firing along +z: its volume lies along the line of fire, the barrel recoils.
    Placed Cannon(TrapSet& set, CannonTrap::TypeShell type = CannonTrap::TypeShell::Default) {
        Transform* barrel = nullptr;
        auto* cannon =
            NewTrap<CannonTrap>(set, "Cannon", {0, 0, 0}, barrel, "Barrel", {0, 0.6f, 0});
        cannon->typeShell = type;
        cannon->cannon = barrel;
        cannon->shell = BallTemplate();
        GameObject* muzzle = GameObject::Create("Muzzle", cannon->transform());
        muzzle->transform()->SetLocalPosition({0, 0.6f, 1.2f});
        cannon->shellPos = muzzle->transform();
        cannon->power = 20;
        Volume(*cannon->transform(), {0, 1, 4}, {1.6f, 2, 6});
        return {cannon, {0, 0, 4}, {4.5f, 0, 4}};
    }
    // A heavy ball, as the cannons fire.
    static std::shared_ptr<Prefab> BallTemplate() {
        auto prefab = std::make_shared<Prefab>("Cannon Ball");
        GameObject* ball = GameObject::CreateIn(prefab->storage(), "Cannon Ball", nullptr);
        ball->AddComponent<SphereCollider>()->radius = 0.3f;
        ball->AddComponent<Rigidbody>()->mass = 40;
        prefab->SetRoot(ball);
        return prefab;
    }
    // At the edge, blowing along -z: its volume slides from its rest behind the fan, through
    // the walk, to the far side.
    Placed Fan(TrapSet& set) {
        Transform* body = nullptr;
        auto* fan = NewTrap<FanTrap>(set, "Fan", {0, 0, 0}, body, "Body", {0, 1, 0});
        fan->bodyPropeller = body;
        fan->propeller = GameObject::Create("Propeller", body)->transform();
        Transform* slide = Volume(*fan->transform(), {0, 1, 0}, {2, 2, 1})->transform();
        slide->SetLocalPosition({0, 0, FanTrap::kTriggerRestZ});
        auto* rides = slide->gameObject()->AddComponent<Rigidbody>();
        rides->isKinematic = true;
        rides->useGravity = false;
        fan->triggerTrap = slide;
        return {fan, {0, 0, -2}, {4.5f, 0, -2}};
    }

    // ---- who stands there ------------------------------------------------------------------

    Enemy* SpawnEnemy(glm::vec3 at, const std::string& templ = "Enemy Classic") {
        auto prefab = Assets::Get().Load<Prefab>("Resources/Enemies/" + templ);
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        if (!prefab.ok()) return nullptr;
        GameObject* o = Instantiate(*prefab.value(), at, glm::quat(1, 0, 0, 0));
        return o->GetComponent<Enemy>();
    }
    // A body on the enemies' layer that is no enemy.
    static GameObject* Stranger(glm::vec3 at) {
        GameObject* o = GameObject::Create("Stranger");
        o->SetLayer(kEnemyLayer);
        o->transform()->SetPosition(at);
        auto* body = o->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->center = {0, 0.68f, 0};
        capsule->radius = 0.2f;
        capsule->height = 1.2f;
        return o;
    }

    // ---- firing ----------------------------------------------------------------------------

    // The beam resting on the button for one physics step, as the laser hands it over.
    static void Beam(TrapActivator& button) {
        button.TakeHit(button.transform(), nullptr, button.transform()->position(), nullptr, 1);
    }
    // Fires the button and steps until every trap under it is ready again and the button is
    // idle (or `seconds` of real time have passed); whether it came back.
    bool FireAndWait(TrapActivator& button, double seconds = 20) {
        Beam(button);
        return world.StepUntil([&] { return !button.isPressed; }, seconds);
    }
    // Steps until `trap` has ended its motion, or `seconds` of real time have passed.
    bool WaitForEnd(Trap& trap, double seconds = 20) {
        bool ended = false;
        const SubscriptionToken token =
            trap.onEndTrapActivate.Subscribe([&](Trap*) { ended = true; });
        world.StepUntil([&] { return ended; }, seconds);
        trap.onEndTrapActivate.Unsubscribe(token);
        return ended;
    }

    std::shared_ptr<Material> idle = std::make_shared<Material>(ShaderKind::Lit, Color::white());
    std::shared_ptr<Material> pressed =
        std::make_shared<Material>(ShaderKind::Lit, Color(1, 0.2f, 0.2f, 1));
};

}  // namespace br
