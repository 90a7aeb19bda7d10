#pragma once
// Helpers for playing whole levels in tests. TestEnemyKiller stands in for the player's aim: it
// beats the enemies of the waypoint the fighter is waiting at, each through its own death (which
// counts it with the level and tells the route), so a level can be played through without a finger.

#include "platform/object/Component.h"

namespace br {

class TestEnemyKiller final : public Component {
    BR_TYPE(TestEnemyKiller)
public:
    void Update() override;
};

}  // namespace br
