#include "ui/UICounterManager.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UICounterManager,
                      .fields = FieldTable::Of<UICounterManager>().Inherit<UIScreen>())

void UICounterManager::InitializeTimer() {
    NotYetBuilt::Report("UICounterManager.InitializeTimer");
}

}  // namespace br
