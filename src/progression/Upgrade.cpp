#include "progression/Upgrade.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_ASSET(Upgrade, .fields = FieldTable::Of<Upgrade>()
                                         .Add("currentLevel", &Upgrade::currentLevel)
                                         .Add("baseValue", &Upgrade::baseValue))

float Upgrade::GetUpgradeValue() const {
    NotYetBuilt::Report("Upgrade.GetUpgradeValue");
    return baseValue;
}

}  // namespace br
