// The shop's blasters in the fighter's hands in the real game scene: each rides the hands'
// weapon bone in place of their own blaster, mounts the laser at its muzzle near the default
// one, and leaves the hands' blaster to show again when the default weapon comes back.

#include <gtest/gtest.h>

#include <string>

#include "combat/Fighter.h"
#include "combat/GunSkin.h"
#include "combat/WeaponHandler.h"
#include "core/User.h"
#include "platform/anim/Animator.h"
#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "progression/Booster.h"
#include "support/TestWorld.h"

namespace br {
namespace {

class GunSkinInTheGame : public ::testing::Test {
protected:
    TestWorld world{{.systems = true}};
    Fighter* fighter = nullptr;
    WeaponHandler* weapons = nullptr;
    Transform* bone = nullptr;
    GameObject* ownBlaster = nullptr;

    void SetUp() override {
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance && User::instance->fighter);
        fighter = User::instance->fighter.get();
        weapons = fighter->weaponHandler.get();
        ASSERT_TRUE(weapons && weapons->defaultHands);
        Transform* hands = weapons->defaultHands->transform();
        hands->gameObject()->VisitHierarchy([&](GameObject* o) {
            if (o->name == GunSkin::kWeaponBone && !bone) bone = o->transform();
            return true;
        });
        ASSERT_NE(bone, nullptr) << "the hands' weapon bone";
        if (Transform* mesh = bone->Find("Blaster Mesh")) ownBlaster = mesh->gameObject();
        ASSERT_NE(ownBlaster, nullptr) << "the hands' own blaster";
    }

    std::shared_ptr<Booster> Load(const std::string& path) {
        auto loaded = Assets::Get().Load<Booster>(path);
        EXPECT_TRUE(loaded.ok()) << path << ": " << (loaded.ok() ? "" : loaded.error());
        return loaded.ok() ? loaded.value() : nullptr;
    }

    // The muzzle of the hands' own blaster, hidden or not.
    glm::vec3 OwnMuzzle() const { return bone->Find("Muzzle")->position(); }

    int GunsOnTheBone() const {
        int n = 0;
        for (Transform* child : bone->children())
            if (child->gameObject()->GetComponent<GunSkin>()) ++n;
        return n;
    }
};

TEST_F(GunSkinInTheGame, ASkinGunTakesTheHandsBlastersPlaceUntilTheDefaultComesBack) {
    struct Step {
        const char* booster;
        bool ownShown;
        int skinGuns;
    };
    const Step steps[] = {
        {"data/shop/Blasters/Comet Booster", false, 1},
        {"data/shop/Blasters/Nova Booster", false, 1},  // one skin replaces another
        {"data/boosters/Blaster", true, 0},
        {"data/shop/Blasters/Dragon Booster", false, 1},
        {"data/boosters/Blaster", true, 0},
    };
    for (const Step& s : steps) {
        auto booster = Load(s.booster);
        ASSERT_TRUE(booster);
        weapons->ChangeWeaponMode(*booster, true);
        world.Step(2);
        EXPECT_EQ(ownBlaster->activeSelf(), s.ownShown) << s.booster;
        EXPECT_EQ(GunsOnTheBone(), s.skinGuns) << s.booster;
        ASSERT_TRUE(weapons->laser) << s.booster << ": the gun mounts the laser";
        // The take animation is moving the hands: a skin gun moves with them.
        if (s.skinGuns > 0) {
            EXPECT_LT(glm::distance(weapons->weaponBulletStart->position(), OwnMuzzle()), 0.06f)
                << s.booster << ": the beam starts about where the hands' blaster's does";
        }
    }
}

// Every shop blaster fires the beam, held where the default one is.
TEST_F(GunSkinInTheGame, EveryShopBlasterMountsTheLaserAtItsMuzzle) {
    for (const char* name :
         {"Pulse",  "Ray",     "Zapper",  "Comet",  "Nova",    "Spark",  "Beamer",
          "Photon", "Quasar",  "Nebula",  "Meteor", "Orbit",   "Pulsar", "Galaxy",
          "Rocket", "Saturn",  "Eclipse", "Dragon", "Phoenix", "Titan",  "Kraken",
          "Hydra",  "Griffin", "Golem",   "Wyvern", "Chimera"}) {
        auto booster = Load(std::string("data/shop/Blasters/") + name + " Booster");
        ASSERT_TRUE(booster);
        EXPECT_EQ(booster->weaponMode, WeaponHandler::WeaponMode::weapon_shot) << name;
        weapons->ChangeWeaponMode(*booster, false);
        world.Step();
        ASSERT_TRUE(weapons->currentWeapon) << name;
        EXPECT_EQ(weapons->currentWeapon->transform()->parent(), bone) << name;
        ASSERT_TRUE(weapons->laser) << name;
        EXPECT_EQ(weapons->weaponBulletStart->gameObject()->name, "Bullet start (no rename)")
            << name;
        EXPECT_LT(glm::distance(weapons->weaponBulletStart->position(), OwnMuzzle()), 0.06f)
            << name;
        EXPECT_FALSE(ownBlaster->activeSelf()) << name;
    }
}

}  // namespace
}  // namespace br
