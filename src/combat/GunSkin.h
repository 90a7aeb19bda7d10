#pragma once
// A shop blaster in the hands. The default hands draw their own blaster on a weapon bone of
// their model, so the recoil, the run and the take animation carry it; a blaster skin's gun,
// put under the hands by the weapon handler, moves onto that bone when it wakes (the weapon
// handler hides the hands' own blaster while a gun of its own is held). Outside the hands (the
// shop's preview) the gun stays where it was put.
//
//     {"prefab": {"name": "Comet", "components": [{"type": "GunSkin"}], "children": [...]}}

#include <string_view>

#include "platform/object/Component.h"

namespace br {

class Transform;

class GunSkin final : public Component {
    BR_TYPE(GunSkin)
public:
    // The bone of the hands' model that holds their gun.
    static constexpr std::string_view kWeaponBone = "Weapon";

    void Awake() override;

private:
    Transform* FindBone() const;
};

}  // namespace br
