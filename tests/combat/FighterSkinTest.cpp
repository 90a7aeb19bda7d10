// The fighter wears the shop's selection: a weapon skin's Booster goes into the hands, a shell
// skin's template becomes the thrown shell, and the default weapon stays until the shop
// announces a selection.

#include <gtest/gtest.h>

#include <memory>

#include "combat/Fighter.h"
#include "combat/WeaponRig.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "ui/UIManager.h"

namespace br {
namespace {

class FighterSkinTest : public WeaponRig {
protected:
    UIShop* shop = nullptr;
    Fighter* fighter = nullptr;

    void SetUp() override {
        GameObject* ui = GameObject::Create("UI");
        ui->SetActive(false);
        UIManager* manager = ui->AddComponent<UIManager>();
        shop = GameObject::Create("Shop", ui->transform())->AddComponent<UIShop>();
        manager->shop = shop;
        ui->SetActive(true);

        GameObject* body = GameObject::Create("Fighter");
        body->SetActive(false);
        fighter = body->AddComponent<Fighter>();
        fighter->weaponHandler = weapons;
        fighter->defaultSkinWeapon = LoadBooster("Plain");
        fighter->InitializeFighter();
    }

    // A skin of the shop as its runtime copies are: the Booster at additional data 1.
    static std::shared_ptr<UIShopItem> Skin(std::shared_ptr<Booster> weapon,
                                            std::shared_ptr<Prefab> shell) {
        auto item = std::make_shared<UIShopItem>();
        item->additionalData = {nullptr, weapon};
        item->skinPrefab = std::move(shell);
        return item;
    }
};

TEST_F(FighterSkinTest, AWeaponSkinArmsTheHandsAndAShellSkinBecomesTheThrownShell) {
    EXPECT_EQ(weapons->currentWeaponMode, WeaponHandler::WeaponMode::default_throw)
        << "the default weapon while nothing is selected";

    auto rifle = Skin(LoadBooster("Rifle"), nullptr);
    shop->onItemSelected.Raise(Ref<ISkin>(rifle.get()), 0);
    world.Step();
    EXPECT_EQ(weapons->currentWeaponMode, WeaponHandler::WeaponMode::weapon_shot);

    auto knife = Load<Prefab>("Knife.json");
    auto shell = Skin(nullptr, knife);
    shop->onItemSelected.Raise(Ref<ISkin>(shell.get()), 1);
    EXPECT_EQ(weapons->currentBoosterShell, knife);
    EXPECT_EQ(weapons->currentWeaponMode, WeaponHandler::WeaponMode::weapon_shot)
        << "a shell leaves the weapon alone";

    // A weapon skin without its Booster leaves the hands as they are.
    auto bare = Skin(nullptr, nullptr);
    shop->onItemSelected.Raise(Ref<ISkin>(bare.get()), 0);
    EXPECT_EQ(weapons->currentWeaponMode, WeaponHandler::WeaponMode::weapon_shot);
}

}  // namespace
}  // namespace br
