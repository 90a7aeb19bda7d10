/*
 * Switches a row of tabs. Button clicks and the initial selection both go through SwitchToggle,
 * which checks the index, swaps the looks and then tells listeners.
 */
#include "progression/UIToggles.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(UIToggles,
                      .fields = FieldTable::Of<UIToggles>()
                                    .Add("activeToggle", &UIToggles::activeToggle)
                                    .Add("notActiveToggle", &UIToggles::notActiveToggle)
                                    .Add("buttons", &UIToggles::buttons)
                                    .Add("current", &UIToggles::current)
                                    .Add("togglesNotifications", &UIToggles::togglesNotifications))

void UIToggles::Awake() {
    // The index is captured by value, so each button keeps its own number. An index beyond the tab
    // lists is turned away in SwitchToggle.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->onClick.SubscribeFor(this, [this, i] { SwitchToggle(int(i)); });
}

void UIToggles::Start() {
    // The first tab is chosen whatever was authored in current, and this raises OnSwitch too.
    SwitchToggle(0);
    for (const Ref<RectTransform>& badge : togglesNotifications) {
        if (!badge) continue;
        Tweens::AnchorPos(*badge, {badge->anchoredPosition.x, 5}, 0.3f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(this);
        Tweens::Scale(*badge->transform(), 1.1f, 0.3f).SetLoops(-1, LoopType::Yoyo).SetLink(this);
    }
}

void UIToggles::SwitchToggle(int index) {
    // The shorter list sets the limit because both are indexed below: with 4 on looks and 3 off
    // looks, index 3 is refused.
    const size_t tabs = std::min(activeToggle.size(), notActiveToggle.size());
    if (index < 0 || size_t(index) >= tabs) {
        Log::Line("{}: no tab {} (it has {})", gameObject()->name, index, tabs);
        return;
    }
    current = index;
    // Resetting every tab first means the previous selection need not be known.
    for (const Ref<GameObject>& on : activeToggle)
        if (on) on->SetActive(false);
    for (const Ref<GameObject>& off : notActiveToggle)
        if (off) off->SetActive(true);
    if (activeToggle[index]) activeToggle[index]->SetActive(true);
    if (notActiveToggle[index]) notActiveToggle[index]->SetActive(false);
    // Raised last, so listeners find current and the looks already changed.
    OnSwitch.Raise(index);
}

}  // namespace br
