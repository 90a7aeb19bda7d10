#pragma once
// Short floating texts over the play area, such as the "+1" of a ruby picked up. The game
// manager asks for one when rubies arrive with a popup. The texts are still to come: the
// calls leave a line in the log and show nothing.

#include "platform/object/Component.h"

namespace br {

class UIPopups final : public Component {
    BR_TYPE(UIPopups)
public:
    void CountRuby();
};

}  // namespace br
