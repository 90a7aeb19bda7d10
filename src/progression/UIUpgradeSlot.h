#pragma once
// One upgrade's card on the upgrades screen: its buy button (an attention button that plays
// while the level is offered for an ad), the coin-price look or the ad look, the price or
// "MAX", the level, and a badge that pulses while the level can be bought.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Button;
class RectTransform;
class Text;
class UIPerfectButton;

class UIUpgradeSlot final : public Component {
    BR_TYPE(UIUpgradeSlot)
public:
    Ref<RectTransform> notifications;  // the attention badge
    Ref<UIPerfectButton> perfectButton;
    Ref<RectTransform> normalGroup;  // the coin-price look
    Ref<RectTransform> adGroup;      // the advertisement look
    Ref<Text> upgradeValue;          // the price or "MAX"
    Ref<Text> levelText;

    // The buy button the attention animation drives.
    Button& button() const;
    bool isAdLookActive() const;
    // Back to the coin-price look, the attention animation stopped.
    void ShowNormalLook();
    void ShowAdLook();
};

}  // namespace br
