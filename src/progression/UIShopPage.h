#pragma once
// One page of a shop category on screen: a fixed set of slots, side by side with the other
// pages of the category in the shop's scrolling strip.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/util/Color.h"

namespace br {

class Image;
class Text;
class UIShopSlot;

class UIShopPage final : public Component {
    BR_TYPE(UIShopPage)
public:
    float pagePosition = 0;  // the strip's x that shows this page
    Ref<Text> pageName;
    Ref<Image> pageImage;
    Color pageColor;
    std::vector<Ref<UIShopSlot>> slots;  // authored in the page template, in slot order

    // The slots pop in one after another.
    void OnEnable() override;
};

}  // namespace br
