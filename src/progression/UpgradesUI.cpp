#include "progression/UpgradesUI.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"
#include "progression/Upgrade.h"

namespace br {

BR_REGISTER_COMPONENT(UpgradesUI,
                      .fields = FieldTable::Of<UpgradesUI>().Inherit<UIScreen>().Optional(
                          "upgradesEnterButton", &UpgradesUI::upgradesEnterButton))

void UpgradesUI::Initialize() {
    NotYetBuilt::Report("UpgradesUI.Initialize");
}

std::shared_ptr<Upgrade> UpgradesUI::GetUpgrade(std::string_view upgradeName) {
    (void)upgradeName;
    NotYetBuilt::Report("UpgradesUI.GetUpgrade");
    return nullptr;
}

}  // namespace br
