/*
 * Shows the state of one pickable item on two images, both of which may be unset: a highlight
 * whose alpha changes, and a back plate that is switched on and off. Selecting leaves the
 * highlight opaque, unselecting leaves it transparent, and a flash goes up and back down to
 * transparent. All three stop what runs on the highlight before they touch it, so the latest call
 * decides its look.
 */
#include "progression/UISelectableItem.h"

#include "core/AudioHandler.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace br {

BR_REGISTER_COMPONENT(UISelectableItem,
                      .fields = FieldTable::Of<UISelectableItem>()
                                    .Add("selected", &UISelectableItem::selected)
                                    .Add("clickSound", &UISelectableItem::clickSound)
                                    .Optional("icon", &UISelectableItem::icon)
                                    .Optional("background", &UISelectableItem::background)
                                    .Optional("highlight", &UISelectableItem::highlight)
                                    .Optional("selectedBack", &UISelectableItem::selectedBack)
                                    .Optional("lockedImage", &UISelectableItem::lockedImage)
                                    .Optional("itemNameText", &UISelectableItem::itemNameText))

void UISelectableItem::HighlightSlot() {
    HighlightSlot(true);
}

// A short flash of the highlight, on unscaled time so it plays over a paused game too.
void UISelectableItem::HighlightSlot(bool sound) {
    // Played before the image is looked up, so an item with no highlight still makes its sound.
    if (sound && AudioHandler::instance && !clickSound.empty())
        AudioHandler::instance->PlayClip(clickSound);
    Image* h = highlight.get();
    if (!h) return;
    Tweens::Kill(*h);
    Tweens::NewSequence()
        .Append(Tweens::Fade(*h, 1, 0.1f))
        .Append(Tweens::Fade(*h, 0, 0.4f))
        .SetTarget(h)
        .SetUpdate(true);
}

void UISelectableItem::Select() {
    if (selectedBack) selectedBack->gameObject()->SetActive(true);
    selected = true;
    if (Image* h = highlight.get()) {
        // A fade still running would go on writing its own alpha over the colour set next.
        Tweens::Kill(*h);
        h->SetColor(Color::white());
    }
}

void UISelectableItem::Unselect() {
    if (Image* h = highlight.get()) {
        Tweens::Kill(*h);
        h->SetColor(Color::white().WithAlpha(0));
    }
    if (selectedBack) selectedBack->gameObject()->SetActive(false);
    selected = false;
}

// An empty default: a press changes nothing unless a derived item overrides this.
void UISelectableItem::OnPointerDown(PointerEventData& e) {
    (void)e;
}

}  // namespace br
