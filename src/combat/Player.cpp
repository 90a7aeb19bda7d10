/*
 * Registers the body, name and fever fields that the fighter and the enemies share, so that
 * content can set them.
 */
#include "combat/Player.h"

#include "combat/Ragdoll.h"
#include "platform/anim/Animator.h"
#include "platform/object/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace br {

// Cutscene and dead are left out of the table: they are run state and start from their defaults in
// the class.
BR_REGISTER_COMPONENT(Player, .fields = FieldTable::Of<Player>()
                                            .Add("rg", &Player::rg)
                                            .Add("anim", &Player::anim)
                                            .Add("mesh", &Player::mesh)
                                            .Add("ragdoll", &Player::ragdoll)
                                            .Add("feverModeTime", &Player::feverModeTime)
                                            .Add("nickname", &Player::nickname)
                                            .Add("feverMode", &Player::feverMode))

}  // namespace br
