#include "enemies/Helicopter.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"

namespace br {

BR_REGISTER_COMPONENT(Helicopter, .fields = FieldTable::Of<Helicopter>()
                                                .Add("parentTpPoints", &Helicopter::parentTpPoints)
                                                .Add("parentHsPoints", &Helicopter::parentHsPoints))

void Helicopter::Awake() {
    instance = this;
}

void Helicopter::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Helicopter::Land() {
    NotYetBuilt("Helicopter.Land");
}

void Helicopter::Fly() {
    NotYetBuilt("Helicopter.Fly");
}

void Helicopter::MoveDoor(bool open) {
    NotYetBuilt(open ? "Helicopter.MoveDoor(true)" : "Helicopter.MoveDoor(false)");
}

}  // namespace br
