#pragma once
// A shop blaster in the hands. The default hands draw their own blaster on a weapon bone of
// their model, so the recoil, the run and the take animation carry it; a blaster skin's gun,
// put under the hands by the weapon handler, moves onto that bone when it wakes and hides the
// hands' own blaster while it is held. When the last skin gun goes, the hands' blaster shows
// again. Outside the hands (the shop's preview) the gun stays where it was put.
//
//     {"prefab": {"name": "Comet", "components": [{"type": "GunSkin"}], "children": [...]}}

#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class GameObject;
class Transform;

class GunSkin final : public Component {
    BR_TYPE(GunSkin)
public:
    // The bone of the hands' model that holds their gun.
    static constexpr std::string_view kWeaponBone = "Weapon";

    void Awake() override;
    void OnDestroy() override;

private:
    Transform* FindBone() const;

    Ref<Transform> bone_;
    std::vector<Ref<GameObject>> hidden_;  // the hands' own gun, shown again when this goes
};

}  // namespace br
