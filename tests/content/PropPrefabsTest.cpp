// The barrel, the glass pane, the charge and the armoured enemies as the stages place them,
// loaded from the catalogue into the game scene: what breaks comes apart where its model says
// its pieces go, the beam meets what it should and never the debris, and each does its part.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/ExplosionShell.h"
#include "combat/IKHand.h"
#include "combat/Ragdoll.h"
#include "core/Settings.h"
#include "enemies/Armor.h"
#include "platform/physics/Collider.h"
#include "platform/render/Model.h"
#include "platform/scene/Instantiate.h"
#include "traps/BreakObject.h"
#include "traps/CannonTrap.h"
#include "traps/TrapRig.h"

namespace br {
namespace {

constexpr int kDebrisLayer = 14;

class PropPrefabs : public TrapRig {
public:
    GameObject* Place(const std::string& path, glm::vec3 at) {
        auto prefab = Assets::Get().Load<Prefab>(path);
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        return prefab.ok() ? Instantiate(*prefab.value(), at, glm::quat(1, 0, 0, 0)) : nullptr;
    }

    static Transform* Child(Transform& t, const std::string& name) {
        for (Transform* c : t.children())
            if (c->gameObject()->name == name) return c;
        return nullptr;
    }

    static bool SeenByBeam(const GameObject& o) {
        return (Settings::GetSettings().hitMask >> o.layer()) & 1u;
    }

    // Every collider under `o` on a layer the beam sees.
    static void ExpectDebrisOnly(GameObject& o) {
        for (Collider* c : o.GetComponentsInChildren<Collider>(true)) {
            EXPECT_EQ(c->gameObject()->layer(), kDebrisLayer) << c->gameObject()->name;
            EXPECT_FALSE(SeenByBeam(*c->gameObject())) << c->gameObject()->name;
        }
    }

    Enemy* Armoured(const std::string& templ, glm::vec3 at) {
        Enemy* enemy = SpawnEnemy(at, templ);
        if (!enemy) return nullptr;
        enemy->withHelmet = true;
        enemy->helmetStrenght = 3;
        enemy->withShield = true;
        enemy->shieldStrenght = 3;
        return enemy;
    }
};

// The pieces a prefab lays out must sit where the model's "Piece<i>" markers are, or the
// broken pane or helmet would jump apart the moment it breaks.
TEST_F(PropPrefabs, PiecesAndFragmentsLieAtTheirModelsMarkers) {
    struct Row {
        const char* prefab;
        std::vector<std::string> container;  // names from the root
        const char* model;
    };
    const Row rows[] = {
        {"Resources/Props/Glass Pane", {"Pieces"}, "models/props/glass_pane.glb"},
        {"Resources/Enemies/Enemy Armored", {"Helmet", "Fragments"}, "models/armor/helmet.glb"},
        {"Resources/Enemies/Enemy Armored", {"Shield", "Fragments"}, "models/armor/shield.glb"},
        {"Resources/Enemies/Enemy Armored Glass",
         {"Shield", "Fragments"},
         "models/armor/shield_glass.glb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.prefab) + " / " + row.model);
        auto prefab = Assets::Get().Load<Prefab>(row.prefab);
        auto model = Assets::Get().Load<Model>(row.model);
        ASSERT_TRUE(prefab.ok() && model.ok());
        GameObject* o = Instantiate(*prefab.value(), kSite, glm::quat(1, 0, 0, 0));
        o->SetActive(false);
        // An enemy ties its armour to its bones as it wakes: the first name may lie deep.
        Transform* at = Ragdoll::FindBone(*o->transform(), row.container.front());
        ASSERT_TRUE(at) << row.container.front();
        for (size_t i = 1; i < row.container.size(); ++i) {
            at = Child(*at, row.container[i]);
            ASSERT_TRUE(at) << row.container[i];
        }
        int pieces = 0;
        for (Transform* piece : at->children()) {
            const int marker = model.value()->FindNode("Piece" + std::to_string(pieces));
            ASSERT_GE(marker, 0) << "more pieces than markers";
            const glm::vec3 want = model.value()->nodes[size_t(marker)].position;
            EXPECT_LT(glm::distance(piece->localPosition(), want), 2e-3f)
                << piece->gameObject()->name;
            ++pieces;
        }
        EXPECT_LT(model.value()->FindNode("Piece" + std::to_string(pieces)), 0)
            << "a marker without its piece";
        ExpectDebrisOnly(*at->gameObject());
        Destroy(o);
    }
}

TEST_F(PropPrefabs, ArmourSitsOnItsBonesStopsTheBeamAndBreaksOffIt) {
    for (const char* templ : {"Enemy Armored", "Enemy Armored Glass"}) {
        SCOPED_TRACE(templ);
        Enemy* enemy = Armoured(templ, kSite);
        ASSERT_TRUE(enemy);
        world.Step(3);
        ASSERT_TRUE(enemy->helmet && enemy->shield);
        EXPECT_TRUE(enemy->helmet->activeSelf() && enemy->shield->activeSelf());
        EXPECT_EQ(enemy->helmet->transform()->parent()->gameObject()->name, "Head");
        EXPECT_EQ(enemy->shield->transform()->parent()->gameObject()->name, "Chest");
        // Held before the body, where the hand reaches for it.
        const glm::vec3 ahead =
            enemy->shield->transform()->position() - enemy->transform()->position();
        EXPECT_GT(glm::dot(ahead, enemy->transform()->forward()), 0.2f);
        EXPECT_TRUE(enemy->anim && enemy->anim->gameObject()->GetComponent<IKHand>());

        for (GameObject* piece : {enemy->helmet.get(), enemy->shield.get()}) {
            Armor* armor = piece->GetComponent<Armor>();
            ASSERT_TRUE(armor && armor->model && armor->twinkMat);
            Collider* stop = armor->model->GetComponent<Collider>();
            ASSERT_TRUE(stop);
            EXPECT_TRUE(SeenByBeam(*armor->model));
            for (int hit = 0; hit < 3; ++hit)
                armor->TakeHit(armor->transform(), nullptr, armor->transform()->position(), stop,
                               1);
            EXPECT_TRUE(armor->broken());
            EXPECT_FALSE(armor->model->activeInHierarchy()) << "the beam passes once it broke";
        }
        EXPECT_FALSE(enemy->withHelmet);
        EXPECT_FALSE(enemy->withShield);
        Destroy(enemy->gameObject());
        world.Step();
    }
}

// A barrel among enemies, one in its blast and one out of it; a pane in its blast.
TEST_F(PropPrefabs, BarrelBlowsUpTheEnemiesAndGlassInItsRadius) {
    GameObject* barrel = Place("Resources/Props/Barrel", kSite);
    Enemy* near = SpawnEnemy(kSite + glm::vec3(2, 0, 1));
    Enemy* far = SpawnEnemy(kSite + glm::vec3(9, 0, 0));
    GameObject* paneObject = Place("Resources/Props/Glass Pane", kSite + glm::vec3(-2.5f, 0, 0));
    ASSERT_TRUE(barrel && near && far && paneObject);
    world.Step(2);
    auto* item = barrel->GetComponent<IDamageable>();
    ASSERT_TRUE(item);
    // The beam meets the barrel's model.
    Collider* shell = barrel->GetComponentInChildren<Collider>();
    ASSERT_TRUE(shell);
    EXPECT_TRUE(SeenByBeam(*shell->gameObject()));
    item->TakeHit(barrel->transform(), nullptr, barrel->transform()->position(), shell, 1);
    world.Step(2);
    EXPECT_TRUE(near->dead);
    EXPECT_FALSE(far->dead);
    auto* pane = paneObject->GetComponent<BreakObject>();
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->isBreak);
    EXPECT_FALSE(pane->model->activeSelf());
}

TEST_F(PropPrefabs, TheBeamBreaksAPaneIntoPiecesItNoLongerMeets) {
    GameObject* o = Place("Resources/Props/Glass Pane", kSite);
    ASSERT_TRUE(o);
    world.Step(2);
    auto* pane = o->GetComponent<BreakObject>();
    ASSERT_TRUE(pane && pane->model);
    Collider* glass = pane->model->GetComponent<Collider>();
    ASSERT_TRUE(glass);
    EXPECT_TRUE(SeenByBeam(*pane->model));
    EXPECT_EQ(pane->breakParts.size(), 10u);
    EXPECT_EQ(pane->breakSoundClips.size(), 3u);
    pane->TakeHit(o->transform(), nullptr, o->transform()->position(), glass, 1);
    world.Step();
    EXPECT_TRUE(pane->isBreak);
    EXPECT_FALSE(pane->model->activeSelf());
    for (const Ref<Rigidbody>& piece : pane->breakParts) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->gameObject()->activeInHierarchy());
        EXPECT_FALSE(SeenByBeam(*piece->gameObject()));
    }
}

// The explosive cannon fires charges that go off on their own among the enemies they reach.
TEST_F(PropPrefabs, TheExplosiveCannonsChargeGoesOffOnItsTimer) {
    auto cannon = Assets::Get().Load<Prefab>("Resources/Traps/Explosive Cannon");
    ASSERT_TRUE(cannon.ok()) << cannon.error();
    GameObject* c =
        Instantiate(*cannon.value(), kSite + glm::vec3(0, 0, 40), glm::quat(1, 0, 0, 0));
    auto* trap = c->GetComponent<CannonTrap>();
    ASSERT_TRUE(trap && trap->shell);
    EXPECT_EQ(trap->typeShell, CannonTrap::TypeShell::Explossion);

    // A floor for the charge to land and roll on.
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(Layers::NameToLayer("Floor"));
    floor->transform()->SetPosition(kSite - glm::vec3(0, 0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* charge = Place("Resources/Traps/Charge", kSite + glm::vec3(0, 0.3f, 0));
    Enemy* victim = SpawnEnemy(kSite + glm::vec3(1.5f, 0, 0));
    ASSERT_TRUE(charge && victim);
    auto* shell = charge->GetComponent<ExplosionShell>();
    ASSERT_TRUE(shell);
    world.StepSeconds(shell->explosionDelay * 0.5);
    EXPECT_FALSE(victim->dead) << "not before its time";
    world.StepSeconds(shell->explosionDelay);
    EXPECT_TRUE(victim->dead);
}

}  // namespace
}  // namespace br
