/*
 * Sends a burst of coins from its own image to the coin counter, then has the money text updated;
 * without a counter or an effects object it logs a line and does neither.
 */
#include "ui/UIFlyCoin.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"

namespace br {

BR_REGISTER_COMPONENT(UIFlyCoin,
                      .fields = FieldTable::Of<UIFlyCoin>().Required("image", &UIFlyCoin::image))

void UIFlyCoin::FlyCoins(int coins) {
    UIManager* ui = UIManager::instance;
    UIEffects* effects = UIEffects::instance;
    if (!ui || !ui->coinsIcon || !effects) {
        Log::Line("UIFlyCoin: no coin counter or effects in this scene to fly coins to");
        return;
    }
    effects->FlyCoins(RectTransform::On(*image->gameObject()),
                      RectTransform::On(*ui->coinsIcon->gameObject()), coins, 1, image->sprite,
                      0.1f, std::nullopt, 0, 0);
    // At 0.85 s the update comes before the first icon ends its 1.10 s flight. UIManager is looked
    // up again because it may be gone by then.
    Tweens::DelayedCall(0.85f, [] {
        if (UIManager* m = UIManager::instance) m->UpdateMoneyText(true, false, -1, 1);
    }).SetLink(this);
}

}  // namespace br
