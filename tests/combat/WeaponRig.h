#pragma once
// The fighter's hands on their own, for the weapon and laser tests: the tuning values of the
// game (a copy of the fields that matter here, in the fixture's data/Settings.json), a
// game manager that holds it but never starts the game (its object is inactive), a main
// camera, and the hands built as the hands prefab has them (anchor, default hands with their
// shell, weapons holder, muzzle). Guns, lasers, shells and boosters come from
// tests/fixtures/combat.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/Laser.h"
#include "combat/WeaponHandler.h"
#include "core/Settings.h"
#include "core/User.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "progression/Booster.h"
#include "support/TestWorld.h"

namespace br {

class WeaponRig : public ::testing::Test {
protected:
    TestWorld world{{.assets = TestWorld::Fixture("combat"), .systems = true}};
    std::shared_ptr<Settings> settings;
    User* user = nullptr;
    WeaponHandler* weapons = nullptr;
    Animator* hands = nullptr;
    Transform* anchor = nullptr;
    Transform* muzzle = nullptr;
    Transform* shellHolder = nullptr;

    WeaponRig() {
        auto loaded = Assets::Get().Load<Settings>("data/Settings.json");
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
        settings = loaded.ok() ? loaded.value() : std::make_shared<Settings>();

        GameObject* manager = GameObject::Create("User");
        manager->SetActive(false);
        user = manager->AddComponent<User>();
        user->settings = settings;
        User::instance = user;

        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>();

        // Inactive while it is put together, so the handler wakes with its references set.
        GameObject* root = GameObject::Create("Hands Root");
        root->SetActive(false);
        root->transform()->SetPosition({0, 1, 0});
        anchor = GameObject::Create("Anchor", root->transform())->transform();
        GameObject* handsObject = GameObject::Create("Hands", anchor);
        hands = handsObject->AddComponent<Animator>();
        hands->SetController(Load<AnimatorController>("Hands.json"));
        Transform* holder = GameObject::Create("Weapons", handsObject->transform())->transform();
        shellHolder = GameObject::Create("Shell", handsObject->transform())->transform();
        muzzle = GameObject::Create("Muzzle", handsObject->transform())->transform();
        muzzle->SetLocalPosition({0, 0, 0.5f});

        weapons = root->AddComponent<WeaponHandler>();
        weapons->handAnim = hands;
        weapons->defaultHands = hands;
        weapons->defaultAnimationsSet = hands->runtimeAnimatorController;
        weapons->handsAnchor = anchor;
        weapons->weaponsHolder = holder;
        weapons->shellHolder = shellHolder;
        weapons->weaponBulletStart = muzzle;
        weapons->LaserPrefab = Load<Prefab>("Laser.json");
        root->SetActive(true);
        weapons->SetShellSettings();
    }
    ~WeaponRig() override { User::instance = nullptr; }

    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        auto loaded = Assets::Get().Load<T>(path);
        EXPECT_TRUE(loaded.ok()) << path << ": " << (loaded.ok() ? "" : loaded.error());
        return loaded.ok() ? loaded.value() : nullptr;
    }
    std::shared_ptr<Booster> LoadBooster(const std::string& name) {
        return Load<Booster>("boosters/" + name + ".json");
    }
    void Equip(const std::string& booster) {
        auto b = LoadBooster(booster);
        ASSERT_TRUE(b);
        weapons->ChangeWeaponMode(*b, false);
    }

    // A box of scenery, on a layer of the hit mask unless told otherwise.
    static GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                           int layer = 0) {
        GameObject* box = GameObject::Create(name);
        box->SetLayer(layer);
        box->transform()->SetPosition(position);
        box->AddComponent<BoxCollider>()->size = size;
        return box;
    }
};

}  // namespace br
