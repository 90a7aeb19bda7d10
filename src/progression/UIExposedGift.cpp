/*
 * Gives a gift screen whose prize is visible before the ad is watched, as a preview model when one
 * can be built and as an icon otherwise. It only overrides steps of UIGift: the base opens the
 * screen, runs the ad and times the reveal, and calls back here for the reset, the skin settings
 * and the grant. The opened flag is set by the grant and cleared by the close.
 */
#include "progression/UIExposedGift.h"

#include "core/AudioHandler.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(UIExposedGift, .fields = FieldTable::Of<UIExposedGift>().Inherit<UIGift>())

void UIExposedGift::Reset() {
    UIGift::Reset();
    treasureIcon->gameObject()->SetActive(true);
    RubiesIcon->gameObject()->SetActive(false);
    treasureCanvas->SetAlpha(1);
    treasureCanvas->transform()->SetLocalScale(glm::vec3(1));
    if (rubiesCountGroup) rubiesCountGroup->SetAlpha(0);
}

void UIExposedGift::SetSkinSettings() {
    AudioHandler::Play("UI_Exposed_gift_open");
    if (!bestTreasure) {
        Log::Line("UIExposedGift: a gift with no skin to show");
        return;
    }
    treasureNameText->text = bestTreasure->GetName();
    // A true result means a model now stands in the holder, so the flat icon is hidden and gets no
    // sprite.
    if (InstantiatePreview()) {
        treasureIcon->gameObject()->SetActive(false);
        if (bestTreasure->GetAdditionalData<int>(-1) == 1) header->text = "New skin";
        return;
    }
    treasureIcon->sprite = bestTreasure->GetIcon();
}

void UIExposedGift::GiveSkinLogic() {
    AudioHandler::Play("UI_exposed_gift_get");
    if (bestTreasure) GrantSkin();
    opened = true;
    if (temporalTreasurePreview && treasurePreviewHolder) {
        Transform& holder = *treasurePreviewHolder;
        // Both target scales are read while the sequence is built, before it moves anything, so a
        // holder at 1 goes to 1.5 and returns to 1.
        Tweens::NewSequence()
            .Append(Tweens::Scale(holder, holder.localScale() + glm::vec3(0.5f), 0.3f)
                        .SetEase(Ease::OutSine))
            .Append(Tweens::Scale(holder, holder.localScale(), 0.5f).SetEase(Ease::InOutSine))
            .SetLink(this);
        Tweens::Scale(holder, 0.0f, 0.3f).SetDelay(2.5f).SetLink(this);
    }
    FadeRaysAndWaves();
}

void UIExposedGift::FadeRaysAndWaves() {
    Log::Line("yes");
    for (Image* part : itemFX->GetComponentsInChildren<Image>(true)) {
        const std::string& name = part->gameObject()->name;
        if (name != "CircleL" && name != "Glow" && name != "Bokeh") continue;
        Log::Line(name);
        Tweens::Fade(*part, 0, 0.3f).SetLink(this);
    }
    Tweens::Fade(*rays, 0, 0.3f).SetLink(this);
}

void UIExposedGift::Close() {
    // UIGift::Close sets the closing flag, so this test has to come before that call.
    if (closing()) return;
    UIGift::Close();
    if (opened) {
        itemFX->SetActive(false);
        opened = false;
    }
}

}  // namespace br
