/*
 * Switches one upgrade card between its coin-price and ad looks by activating one group object and
 * deactivating the other. No separate flag is kept: isAdLookActive reads the ad group's own active
 * state, and UpgradesUI asks it before switching a card back. The button is looked up on each
 * call.
 */
#include "progression/UIUpgradeSlot.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIPerfectButton.h"

namespace br {

BR_REGISTER_COMPONENT(
    UIUpgradeSlot,
    .fields = FieldTable::Of<UIUpgradeSlot>()
                  .Required("notifications", &UIUpgradeSlot::notifications)
                  .Required("perfectButton", &UIUpgradeSlot::perfectButton)
                  .Required("normalGroup", &UIUpgradeSlot::normalGroup)
                  .Required("adGroup", &UIUpgradeSlot::adGroup)
                  .Required("upgradeValue", &UIUpgradeSlot::upgradeValue)
                  .Required("levelText", &UIUpgradeSlot::levelText)
                  .Check("perfectButton", [](const UIUpgradeSlot& s) -> std::optional<std::string> {
                      const GameObject* o = s.perfectButton->gameObject();
                      // button() dereferences the result of this same lookup, so the object has to
                      // carry a Button.
                      if (o->GetComponent<Button>()) return std::nullopt;
                      return "an attention button on an object with a "
                             "Button";
                  }))

Button& UIUpgradeSlot::button() const {
    return *perfectButton->gameObject()->GetComponent<Button>();
}

bool UIUpgradeSlot::isAdLookActive() const {
    return adGroup->gameObject()->activeSelf();
}

void UIUpgradeSlot::ShowNormalLook() {
    adGroup->gameObject()->SetActive(false);
    normalGroup->gameObject()->SetActive(true);
    perfectButton->StopAnimation(false);
}

void UIUpgradeSlot::ShowAdLook() {
    // The animation is at rest when the ad look appears; UpgradesUI starts it later through a
    // delayed call.
    perfectButton->StopAnimation(false);
    normalGroup->gameObject()->SetActive(false);
    adGroup->gameObject()->SetActive(true);
}

}  // namespace br
