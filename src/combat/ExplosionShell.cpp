/*
 * Kills the enemies around a point after a delay. Start launches a routine that waits
 * explosionDelay and then calls OnExplosionItem, which takes its targets from Blast, plays the
 * blast effects and destroys its own object. OnExplosionItem is public too, and a direct call
 * skips the delay.
 */
#include "combat/ExplosionShell.h"

#include <algorithm>

#include "combat/Blast.h"
#include "enemies/Enemy.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(ExplosionShell,
                      .fields = FieldTable::Of<ExplosionShell>()
                                    .Add("explosionEff", &ExplosionShell::explosionEff)
                                    .Add("enemyMask", &ExplosionShell::enemyMask)
                                    .Add("explosionRadius", &ExplosionShell::explosionRadius)
                                    .Add("explosionForce", &ExplosionShell::explosionForce)
                                    .Add("explosionDelay", &ExplosionShell::explosionDelay))

void ExplosionShell::Start() {
    StartRoutine(GoOffLater());
}

Routine ExplosionShell::GoOffLater() {
    co_await Wait::Seconds(explosionDelay);
    OnExplosionItem();
}

void ExplosionShell::OnExplosionItem() {
    Log::Line("explosion");
    const glm::vec3 at = transform()->position();
    std::vector<Ref<Enemy>> enemies = Blast::EnemiesAround(at, explosionRadius, enemyMask);
    if (!enemies.empty()) {
        // Empty refs and enemies already dead are dropped, so Dead() is not called again on one
        // that is still in the radius.
        std::erase_if(enemies, [](const Ref<Enemy>& e) { return !e || e->dead; });
        Haptics::MediumImpact();
        Log::Line("Medium");
        // The ref is tested again because an earlier Dead() in this loop may have removed a later
        // entry's enemy.
        for (const Ref<Enemy>& enemy : enemies)
            if (enemy) enemy->Dead();
    }
    Blast::PlaySoundAndShake();
    Blast::ShowEffect(explosionEff, at);
    Blast::SlowTime();
    Destroy(gameObject());
}

}  // namespace br
