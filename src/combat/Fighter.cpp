#include "combat/Fighter.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Fighter, .fields = FieldTable::Of<Fighter>().Inherit<Player>())

void Fighter::InitializeFighter() {
    NotYetBuilt("Fighter.InitializeFighter");
}

}  // namespace br
