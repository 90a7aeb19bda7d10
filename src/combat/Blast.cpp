/*
 * Finds the enemies a blast reaches and runs its show, as static helpers that keep no state
 * between calls. The enemy search only reports who was in range, and each helper stands alone, so
 * the caller picks the order.
 */
#include "combat/Blast.h"

#include <algorithm>

#include "core/AudioHandler.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/Follow.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Log.h"
#include "ui/UIManager.h"

namespace br {

std::vector<Ref<Enemy>> Blast::EnemiesAround(glm::vec3 at, float radius, uint32_t mask) {
    std::vector<Ref<Enemy>> enemies;
    for (Collider* collider : Physics::OverlapSphere(at, radius, mask)) {
        Enemy* enemy = collider->gameObject()->GetComponentInParent<Enemy>(true);
        if (!enemy) continue;
        // One enemy can own several colliders in the sphere; with hits A, B, A the list stays A,
        // B, so a caller acts on A once.
        if (std::find(enemies.begin(), enemies.end(), Ref<Enemy>(enemy)) == enemies.end())
            enemies.emplace_back(enemy);
    }
    return enemies;
}

void Blast::PlaySoundAndShake() {
    if (AudioHandler::instance) AudioHandler::instance->PlayClip("explosion");
    if (UIManager::instance && UIManager::instance->userCamera)
        UIManager::instance->userCamera->Shake(0.4f, 0.4f, 10, 0);
    else
        Log::Line("explosion: no camera to shake");
}

void Blast::ShowEffect(const std::shared_ptr<Prefab>& effect, glm::vec3 at) {
    if (!effect) return;
    // The quaternion is given w first, so this is no rotation.
    Destroy(Instantiate(*effect, at, glm::quat(1, 0, 0, 0)), kEffectSeconds);
}

void Blast::SlowTime() {
    if (User::instance) User::instance->Slowmotion(0.3f, 0.7f, true, 0, false);
}

}  // namespace br
