#pragma once
// One upgrade of the upgrades screen, bought in levels; its value grows with its level. The
// weapon handler reads the value of "Attack_speed" to shorten the wait between throws. The
// grades and prices are still to come: the value is the one before any level is bought.

#include "platform/content/Asset.h"

namespace br {

class Upgrade final : public DataAsset {
    BR_TYPE(Upgrade)
public:
    int currentLevel = 0;  // levels bought so far
    float baseValue = 1;   // the value at level 0

    float GetUpgradeValue() const;
};

}  // namespace br
