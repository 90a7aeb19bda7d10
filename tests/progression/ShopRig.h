#pragma once
// A shop of the fixture catalogue made in code, with the game manager as its wallet:
//
//   Blasters  Classic (FreeSkinAD, 300, 600)  Blaster (default), Comet, Pulse; weights 1, 2, 3
//             Cosmic (FreeMoneysAD, 2500)     Nova, Orbit
//             Legends (Hidden)                Dragon (level 10), B (3 ads)
//   Shells    Classic (FreeSkinAD, 300)       Ball (default), Pebble, Marble
//             Legends (Hidden)                Skull (level 5), Egg (2 ads)
//
// Pages hold four slots. Preferences are in memory unless a data directory is given.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/User.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"
#include "support/TestWorld.h"
#include "ui/UIEffects.h"

namespace br {

struct ShopRig {
    explicit ShopRig(std::filesystem::path dataDir = {}, const std::string& prefab = "prefabs/Shop")
        : world({.assets = TestWorld::Fixture("shop"), .dataDir = dataDir}) {
        user = GameObject::Create("Game Manager")->AddComponent<User>();
        effects = GameObject::Create("Effects")->AddComponent<UIEffects>();
        auto loaded = Assets::Get().Load<Prefab>(prefab);
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
        if (!loaded.ok()) return;
        shop = Instantiate(*loaded.value())->GetComponent<UIShop>();
        shop->currencyInterface = user;
    }

    void Load(int stage = 0) { shop->PreloadAllCategories(stage); }

    // The runtime copy shown for `name`; the test fails when no active slot shows it.
    UIShopItem& Item(const std::string& name) {
        Ref<UIShopSlot> slot = shop->GetItemSlot(name);
        EXPECT_TRUE(slot) << name;
        return *slot->item;
    }
    Ref<UIShopSlot> Slot(const std::string& name) { return shop->GetItemSlot(name); }

    TestWorld world;
    User* user = nullptr;
    UIEffects* effects = nullptr;
    UIShop* shop = nullptr;
};

}  // namespace br
