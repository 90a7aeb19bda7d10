/*
 * Supplies the knife's half-turns, which add up: from 0, Right reaches -90 then -180, Left 90 then
 * 180.
 */
#include "traps/KnifeTrap.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(KnifeTrap, .fields = FieldTable::Of<KnifeTrap>().Inherit<SwingingTrap>().Add(
                                     "side", &KnifeTrap::side))

SwingingTrap::Swing KnifeTrap::SideSwing() const {
    return side == Side::Right ? Swing{-90, -90} : Swing{90, 90};
}

}  // namespace br
