#pragma once
// A skin the player can unlock (a weapon or a shell). The shop's items implement it; the
// finish screen, the skin progress bar and the gift screen pass it along.

#include <string>

namespace br {

class ISkin {
public:
    virtual ~ISkin() = default;
    virtual std::string GetName() const = 0;
    // Extra integer data of the item; index -1 is the index of the item's shop category.
    virtual int GetAdditionalIntData(int dataIndex) const = 0;
};

}  // namespace br
