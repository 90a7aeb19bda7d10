#pragma once
// A swinging trap: the knife lies in its slot and turns on by half a turn on either side.

#include <array>

#include "traps/SwingingTrap.h"

namespace br {

class KnifeTrap final : public SwingingTrap {
    BR_TYPE(KnifeTrap)
public:
    enum class Side { Right, Left };

    Side side = Side::Right;

protected:
    Swing SideSwing() const override;
};

template <>
struct EnumNames<KnifeTrap::Side> {
    static constexpr std::array names{"Right", "Left"};
};

}  // namespace br
