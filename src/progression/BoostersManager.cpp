#include "progression/BoostersManager.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(BoostersManager)

void BoostersManager::PreloadBoostersTimers() {
    NotYetBuilt::Report("BoostersManager.PreloadBoostersTimers");
}

void BoostersManager::Initialize() {
    NotYetBuilt::Report("BoostersManager.Initialize");
}

}  // namespace br
