#pragma once
// The offer of one continue per level for a rewarded ad, with a six-second countdown; declined
// or timed out, the level is lost.

#include <functional>

#include "platform/object/Component.h"

namespace br {

class UIReviveScreen final : public Component {
    BR_TYPE(UIReviveScreen)
public:
    std::function<void()> onReviveFailed;
    bool reviveSucceded = false;
    int revivesCount = 0;

    void ShowReviveScreen();
    bool isReviveReady() const;
};

}  // namespace br
