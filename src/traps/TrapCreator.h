#pragma once
// What the stage generator chose for one trap set: the object that holds the traps, the traps
// themselves, and their kind. Data only: nothing in play reads it.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "traps/Trap.h"

namespace br {

class GameObject;

class TrapCreator final : public Component {
    BR_TYPE(TrapCreator)
public:
    Ref<GameObject> parentTrap;
    std::vector<Ref<GameObject>> traps;
    Trap::TypeTrap typeTrap = Trap::TypeTrap::Spike;
};

}  // namespace br
