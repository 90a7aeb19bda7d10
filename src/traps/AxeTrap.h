#pragma once
// A swinging trap: the axe swings out and back on its right; on its left it turns on by half a
// turn, as both its second halves turn back the same way.

#include <array>

#include "traps/SwingingTrap.h"

namespace br {

class AxeTrap final : public SwingingTrap {
    BR_TYPE(AxeTrap)
public:
    enum class Side { Right, Left };

    Side side = Side::Right;

protected:
    Swing SideSwing() const override;
};

template <>
struct EnumNames<AxeTrap::Side> {
    static constexpr std::array names{"Right", "Left"};
};

}  // namespace br
