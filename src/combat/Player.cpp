/*
 * Registers Player with the fields that content can set; its behaviour is in the header's inline
 * methods, which derived classes may override.
 */
#include "combat/Player.h"

#include "combat/Ragdoll.h"
#include "platform/anim/Animator.h"
#include "platform/object/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace br {

// Cutscene and dead are left out of the table: they are state of a running game, not something
// content sets.
BR_REGISTER_COMPONENT(Player, .fields = FieldTable::Of<Player>()
                                            .Optional("rg", &Player::rg)
                                            .Optional("anim", &Player::anim)
                                            .Optional("mesh", &Player::mesh)
                                            .Optional("ragdoll", &Player::ragdoll)
                                            .Add("feverModeTime", &Player::feverModeTime)
                                            .Add("nickname", &Player::nickname)
                                            .Add("feverMode", &Player::feverMode))

}  // namespace br
