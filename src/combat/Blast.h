#pragma once
// What every explosion shares, the barrel's and the charge's: the enemies it reaches, and the
// show around it (the "explosion" sound, the camera shake, the blast effect and the moment of
// slow motion).

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Ref.h"

namespace br {

class Enemy;
class Prefab;

class Blast {
public:
    static constexpr float kEffectSeconds = 5;

    // The enemies owning the colliders of `mask` within `radius` of `at`, each once, in the
    // order their first collider was made.
    static std::vector<Ref<Enemy>> EnemiesAround(glm::vec3 at, float radius, uint32_t mask);

    static void PlaySoundAndShake();
    // The effect at `at`, gone after kEffectSeconds; none when the content gives none.
    static void ShowEffect(const std::shared_ptr<Prefab>& effect, glm::vec3 at);
    static void SlowTime();
};

}  // namespace br
