/*
 * Supplies the axe's two half-turns: from 0, Right reaches 90 then 0, Left reaches -90 then -180.
 */
#include "traps/AxeTrap.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(AxeTrap, .fields = FieldTable::Of<AxeTrap>().Inherit<SwingingTrap>().Add(
                                   "side", &AxeTrap::side))

SwingingTrap::Swing AxeTrap::SideSwing() const {
    return side == Side::Right ? Swing{90, -90} : Swing{-90, -90};
}

}  // namespace br
