#pragma once
// What the fighter and the enemies share: a name, the freeze of a pause of everyone
// (`Cutscene`) and death. The level pauses every Player at once through SetPause.

#include <string>

#include "platform/object/Component.h"

namespace br {

class Player : public Component {
    BR_TYPE(Player)
public:
    float feverModeTime = 0;
    std::string nickname;
    bool feverMode = false;
    bool Cutscene = false;  // frozen by a pause of everyone: no targeting, firing or dying
    bool dead = false;

    virtual void SetPause(bool state) { Cutscene = state; }
    virtual void Dead() {}
};

}  // namespace br
