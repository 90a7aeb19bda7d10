#include "traps/TrapsManager.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(TrapsManager)

void TrapsManager::Awake() {
    instance = this;
}

// A reloaded scene's hub has set itself by now when it awoke before this one went; only the
// hub that is still the instance clears it.
void TrapsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace br
