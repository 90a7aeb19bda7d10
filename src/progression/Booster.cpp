/*
 * Registers the weapon description as an asset, binding field names to members, and attaches three
 * checks to the same table. A check receives the booster and returns nothing when its field is
 * acceptable, or a phrase naming what was expected. Two of the checks depend on the weapon mode,
 * so one badly filled asset can fail on more than one field.
 */
#include "progression/Booster.h"

#include "platform/anim/AnimatorController.h"
#include "platform/content/Prefab.h"
#include "platform/object/Register.h"
#include "platform/ui/Sprite.h"

namespace br {

namespace {
using Mode = WeaponHandler::WeaponMode;

// A mode that builds a weapon is useless without its model, and one that throws the booster's
// own object without that object; refusing them at load beats an empty hand in a level.
std::optional<std::string> ExpectWeapon(const Booster& b) {
    // hands_shot is tested both here and in ExpectShell, so that mode needs both templates, while
    // weapon_shot needs only the weapon and weapon_throw only the shell. The name is looked up by
    // the enumerator's value, so the names must stay in enumerator order.
    if ((b.weaponMode == Mode::weapon_shot || b.weaponMode == Mode::hands_shot) && !b.weaponPrefab)
        return "a weapon template for mode " +
               std::string(EnumNames<Mode>::names[size_t(b.weaponMode)]);
    return std::nullopt;
}
std::optional<std::string> ExpectShell(const Booster& b) {
    if ((b.weaponMode == Mode::weapon_throw || b.weaponMode == Mode::hands_shot) && !b.shellPrefab)
        return "a shell template for mode " +
               std::string(EnumNames<Mode>::names[size_t(b.weaponMode)]);
    return std::nullopt;
}
std::optional<std::string> ExpectAnimations(const Booster& b) {
    // The mode is not consulted: a booster without animations is refused even in default_throw,
    // which needs neither template.
    if (!b.animations) return std::string("the hand animations of the weapon");
    return std::nullopt;
}
}  // namespace

BR_REGISTER_ASSET(Booster,
                  .fields = FieldTable::Of<Booster>()
                                .Add("boosterType", &Booster::boosterType)
                                .Add("weaponMode", &Booster::weaponMode)
                                .Add("animationAttackSpeed", &Booster::animationAttackSpeed)
                                .Add("animationRunSpeed", &Booster::animationRunSpeed)
                                .Add("weaponPosition", &Booster::weaponPosition)
                                .Add("weaponEuler", &Booster::weaponEuler)
                                .Add("animations", &Booster::animations)
                                .Add("weaponPrefab", &Booster::weaponPrefab)
                                .Add("shellPrefab", &Booster::shellPrefab)
                                .Add("available", &Booster::available)
                                .Add("boosterName", &Booster::boosterName)
                                .Add("boosterIcon", &Booster::boosterIcon)
                                .Add("boosterBackground", &Booster::boosterBackground)
                                .Check("animations", ExpectAnimations)
                                .Check("weaponPrefab", ExpectWeapon)
                                .Check("shellPrefab", ExpectShell))

}  // namespace br
