/*
 * Supplies the hammer's half-turns, which cancel out: Right goes 0, 90, 0 and Left 0, -90, 0.
 */
#include "traps/HammerTrap.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(
    HammerTrap,
    .fields = FieldTable::Of<HammerTrap>().Inherit<SwingingTrap>().Add("side", &HammerTrap::side))

SwingingTrap::Swing HammerTrap::SideSwing() const {
    return side == Side::Right ? Swing{90, -90} : Swing{-90, 90};
}

}  // namespace br
