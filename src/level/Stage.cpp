#include "level/Stage.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Stage)

}  // namespace br
