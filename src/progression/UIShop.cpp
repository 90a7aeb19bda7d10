#include "progression/UIShop.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIShop, .fields = FieldTable::Of<UIShop>().Inherit<UIScreen>())

void UIShop::PreloadAllCategories(int stage) {
    (void)stage;
    NotYetBuilt::Report("UIShop.PreloadAllCategories");
}

std::optional<UIShop::LevelItemProgressInfo> UIShop::GetProgressInfoForCurrentLockedItem(
    int currentStage) {
    (void)currentStage;
    NotYetBuilt::Report("UIShop.GetProgressInfoForCurrentLockedItem");
    return std::nullopt;
}

}  // namespace br
