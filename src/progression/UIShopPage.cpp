/*
 * Registers the page component with its authored fields and restarts the entrance animation of its
 * slots whenever the page is enabled.
 */
#include "progression/UIShopPage.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/UIShopSlot.h"

namespace br {

BR_REGISTER_COMPONENT(UIShopPage, .fields = FieldTable::Of<UIShopPage>()
                                                .Add("pagePosition", &UIShopPage::pagePosition)
                                                .Optional("pageName", &UIShopPage::pageName)
                                                .Optional("pageImage", &UIShopPage::pageImage)
                                                .Add("pageColor", &UIShopPage::pageColor)
                                                .Add("slots", &UIShopPage::slots))

// Each time the page comes up its slots pop in one after another, on unscaled time.
void UIShopPage::OnEnable() {
    for (size_t i = 0; i < slots.size(); ++i) {
        UIShopSlot* slot = slots[i].get();
        if (!slot) continue;
        Transform& t = *slot->transform();
        // Ends a tween left from an earlier showing, which would otherwise go on changing the same
        // scale.
        Tweens::Kill(t);
        t.SetLocalScale(glm::vec3(0));
        // The delay follows the index, so an empty entry leaves a gap in the rhythm. The ninth
        // slot starts at 8 * 0.05 = 0.4 s and is done at 0.85 s.
        Tweens::Scale(t, 1.0f, 0.45f)
            .SetEase(Ease::OutBack)
            .SetDelay(float(i) * 0.05f)
            .SetUpdate(true);
    }
}

}  // namespace br
