#include "progression/BoostersManager.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(BoostersManager)

void BoostersManager::PreloadBoostersTimers() {
    NotYetBuilt("BoostersManager.PreloadBoostersTimers");
}

void BoostersManager::Initialize() {
    NotYetBuilt("BoostersManager.Initialize");
}

}  // namespace br
