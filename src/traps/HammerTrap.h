#pragma once
// A swinging trap: the hammer swings out and back on either side.

#include <array>

#include "traps/SwingingTrap.h"

namespace br {

class HammerTrap final : public SwingingTrap {
    BR_TYPE(HammerTrap)
public:
    enum class Side { Right, Left };

    Side side = Side::Right;

protected:
    Swing SideSwing() const override;
};

template <>
struct EnumNames<HammerTrap::Side> {
    static constexpr std::array names{"Right", "Left"};
};

}  // namespace br
