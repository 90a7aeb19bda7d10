#include "combat/Player.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Player, .fields = FieldTable::Of<Player>()
                                            .Add("feverModeTime", &Player::feverModeTime)
                                            .Add("nickname", &Player::nickname)
                                            .Add("feverMode", &Player::feverMode))

}  // namespace br
