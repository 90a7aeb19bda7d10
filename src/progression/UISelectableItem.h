#pragma once
// An item of a list the player picks from: a shop slot, a booster of the boosters screen. It
// highlights (a short flash, with the selection sound), shows that it is selected, and hears a
// press on itself. The random pick animation highlights a list of them in turn.

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace br {

class Image;
class Text;

class UISelectableItem : public Component, public IPointerDownHandler {
    BR_TYPE(UISelectableItem)
public:
    bool selected = false;
    std::string clickSound;
    Ref<Image> icon;
    Ref<Image> background;
    Ref<Image> highlight;
    Ref<Image> selectedBack;
    Ref<Image> lockedImage;
    Ref<Text> itemNameText;

    virtual void HighlightSlot();
    virtual void HighlightSlot(bool sound);
    virtual void Select();
    virtual void Unselect();
    void OnPointerDown(PointerEventData& e) override;
};

}  // namespace br
