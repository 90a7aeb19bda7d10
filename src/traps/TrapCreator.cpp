/*
 * Registers TrapCreator with the component system so that its three fields can be filled from
 * authored data; parentTrap may be left out.
 */
#include "traps/TrapCreator.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(TrapCreator, .fields = FieldTable::Of<TrapCreator>()
                                                 .Optional("parentTrap", &TrapCreator::parentTrap)
                                                 .Add("traps", &TrapCreator::traps)
                                                 .Add("typeTrap", &TrapCreator::typeTrap))

}  // namespace br
