#pragma once
// A cannon at the arena's edge: it fires a ball across the path and its barrel recoils. The
// kills are made by its TrapTrigger volumes along the line of fire while the shot lasts; the
// ball is a heavy physics body that rolls on through whatever it meets. An explosive cannon's
// ball is a charge (its template carries an ExplosionShell) and fires without slow motion.
//
// The button starts it (Trap); a spent onlyOneUse cannon stays not ready for the level.

#include <array>
#include <memory>

#include "platform/content/FieldCodec.h"
#include "platform/object/Ref.h"
#include "traps/Trap.h"

namespace br {

class ParticleSystem;
class Prefab;
class Transform;

class CannonTrap final : public Trap {
    BR_TYPE(CannonTrap)
public:
    enum class TypeShell { Default = 0, Explossion = 1 };

    // A ball still in the scene this long after the shot has rolled out of play.
    static constexpr float kShellLifetime = 6;
    static constexpr float kShellShrinkSeconds = 0.3f;

    TypeShell typeShell = TypeShell::Default;
    std::shared_ptr<Prefab> shell;
    Ref<Transform> shellPos;
    Ref<Transform> cannon;
    Ref<ParticleSystem> fireFX;
    int power = 0;  // metres per second along the trap's forward

    void GetSettings() override {}
    void ActivateTrapLogics() override;
    void TriggerEffect(GameObject* target) override;

private:
    void FireShell();
    void Recoil();
    // A spent onlyOneUse cannon keeps its volumes live and is never fired again.
    void EndShot();
};

template <>
struct EnumNames<CannonTrap::TypeShell> {
    static constexpr std::array names{"Default", "Explossion"};
};

}  // namespace br
