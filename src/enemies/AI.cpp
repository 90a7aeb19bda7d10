#include "enemies/AI.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(AI, .fields = FieldTable::Of<AI>()
                                        .Add("findHostage", &AI::findHostage)
                                        .Add("chaoticRun", &AI::chaoticRun))

}  // namespace br
