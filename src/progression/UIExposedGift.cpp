#include "progression/UIExposedGift.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIExposedGift, .fields = FieldTable::Of<UIExposedGift>().Inherit<UIScreen>())

void UIExposedGift::EnableGift(Ref<ISkin> skin) {
    (void)skin;
    NotYetBuilt::Report("UIExposedGift.EnableGift");
    onGiftClose.Raise();
}

}  // namespace br
