#pragma once
// A helmet or a shield an enemy wears. The beam wears it down one point a physics step; while
// strength is left each hit flashes it, and when it runs out it shatters: the intact model goes
// (and with it the collider that stopped the beam), the fragments fly off and dissolve, and the
// enemy's withHelmet or withShield is cleared. A broken piece ignores every later hit.
//
// The fragments leave the enemy when the piece breaks and carry their own dissolve and removal,
// so they finish even when the enemy (and this component) is switched off right after: a kill
// deactivates it 0.12 s later. They lie on the "Debris" layer, which the beam does not see.
//
// Callers: the enemy sets `strength` and activates the piece when it starts (EnableArmor); the
// laser hits it through IDamageable (the model's collider sits below this component).

#include <array>
#include <memory>
#include <vector>

#include "combat/IDamageable.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/util/Color.h"

namespace br {

class Enemy;
class GameObject;
class Material;
class Renderer;
class Rigidbody;

enum class ArmorKind { Shield, Helmet };
template <>
struct EnumNames<ArmorKind> {
    static constexpr std::array names{"Shield", "Helmet"};
};

class Armor final : public Component, public IDamageable {
    BR_TYPE(Armor)
public:
    using armorType = ArmorKind;

    static constexpr float kShowSeconds = 2;
    static constexpr float kHideDelay = 2;
    static constexpr float kHideSeconds = 2;
    static constexpr float kGlassAlpha = 0.8f;

    int strength = 0;
    std::vector<Ref<Rigidbody>> breakParts;
    Ref<GameObject> model;
    Ref<GameObject> breakObject;
    std::shared_ptr<Material> twinkMat;
    std::shared_ptr<Material> mainMat;  // the model's own material, taken at start
    bool withGlass = false;
    bool showGlass = false;
    std::shared_ptr<Material> glass;  // this shield's own copy of its second material
    Color color = Color::white();
    armorType ArmorType = armorType::Shield;

    void Awake() override;
    void Start() override;
    void Update() override;

    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override;
    void ShowArmor();
    Routine TwinkArmor();
    void Break();
    void HideArmor();

    bool broken() const { return broken_; }

    // One fragment's dissolve with its own copy of `material`, and its removal when done. It
    // holds nothing of the armour, so it runs whatever has become of the piece.
    static void HideFragment(Rigidbody& fragment, const Material& material);

private:
    // The renderer that flashes and dissolves in: the model's for a helmet; for a shield its
    // own, or the model's when the shield object draws nothing itself.
    Renderer* ShownRenderer() const;
    void ShowGlass(Renderer& renderer);

    Ref<Enemy> enemy_;
    std::shared_ptr<Material> flash_;  // this piece's own copy of twinkMat
    bool broken_ = false;
};

}  // namespace br
