#include "combat/ExplosionShell.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(ExplosionShell,
                      .fields = FieldTable::Of<ExplosionShell>()
                                    .Add("explosionRadius", &ExplosionShell::explosionRadius)
                                    .Add("explosionDelay", &ExplosionShell::explosionDelay))

void ExplosionShell::Start() {
    StartRoutine(GoOffLater());
}

Routine ExplosionShell::GoOffLater() {
    co_await Wait::Seconds(explosionDelay);
    OnExplosionItem();
}

void ExplosionShell::OnExplosionItem() {
    NotYetBuilt::Report("ExplosionShell.OnExplosionItem");
}

}  // namespace br
