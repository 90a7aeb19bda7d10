#pragma once
// The description of one weapon: which mode the hands work in, the gun or throwable and the
// shell it uses, the hand animations and how fast they play, and how the weapon sits in the
// hand. Boosters lend one for a few levels; the weapon skins of the shop carry one too. The
// weapon handler reads the weapon fields; the boosters screen reads the name and the pictures.

#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "combat/WeaponHandler.h"
#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"

namespace br {

class AnimatorController;
class Prefab;
class Sprite;

class Booster final : public DataAsset {
    BR_TYPE(Booster)
public:
    enum class BoosterType { Upgrade, Weapon };

    BoosterType boosterType = BoosterType::Weapon;
    WeaponHandler::WeaponMode weaponMode = WeaponHandler::WeaponMode::default_throw;
    float animationAttackSpeed = 1;
    float animationRunSpeed = 1;
    glm::vec3 weaponPosition{0};
    glm::vec3 weaponEuler{0};
    std::shared_ptr<AnimatorController> animations;
    std::shared_ptr<Prefab> weaponPrefab;
    std::shared_ptr<Prefab> shellPrefab;
    bool available = true;
    std::string boosterName;
    std::shared_ptr<Sprite> boosterIcon;
    std::shared_ptr<Sprite> boosterBackground;
};

template <>
struct EnumNames<Booster::BoosterType> {
    static constexpr std::array names{"Upgrade", "Weapon"};
};

}  // namespace br
