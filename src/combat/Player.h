#pragma once
// What the fighter and the enemies share: their body (physics, animator, ragdoll, skinned
// mesh), a name, the freeze of a pause of everyone (`Cutscene`) and death. The level pauses
// every Player at once through SetPause.

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Animator;
class Ragdoll;
class Rigidbody;
class SkinnedMeshRenderer;

class Player : public Component {
    BR_TYPE(Player)
public:
    Ref<Rigidbody> rg;   // the main physics body
    Ref<Animator> anim;  // the body animator
    Ref<Ragdoll> ragdoll;
    Ref<SkinnedMeshRenderer> mesh;
    float feverModeTime = 0;
    std::string nickname;
    bool feverMode = false;
    bool Cutscene = false;  // frozen by a pause of everyone: no targeting, firing or dying
    bool dead = false;

    virtual void SetPause(bool state) { Cutscene = state; }
    virtual void Dead() {}
};

}  // namespace br
