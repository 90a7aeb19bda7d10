/*
 * Beam hits add up in shapeValue, which is shown as blend shape 0 until it passes kFullShape.
 * TakeHit then hands over to DestroyPrison, which spawns the burst and the splat as objects of
 * their own, so that they outlast the bubble. A missing effect in Settings is logged and skipped,
 * and the listeners of onDestroyed are still told.
 */
#include "enemies/BlobPrison.h"

#include "core/AudioHandler.h"
#include "core/Settings.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(BlobPrison, .fields = FieldTable::Of<BlobPrison>()
                                                .Optional("mesh", &BlobPrison::mesh)
                                                .Add("fxColor", &BlobPrison::fxColor)
                                                .Add("destroyed", &BlobPrison::destroyed)
                                                .Add("shapeValue", &BlobPrison::shapeValue))

namespace {
constexpr int kBurstParticles = 3;
}

// The damage argument plays no part: a hit adds inflationValue times the physics step. With a
// value of 100 and a step of 0.02 that is 2 a hit, so hit 50 brings an empty bubble to exactly 100
// and hit 51 bursts it.
void BlobPrison::TakeHit(Transform*, Laser*, glm::vec3, Collider*, float) {
    if (shapeValue > kFullShape) return;
    shapeValue += Settings::GetSettings().inflationValue * Time::fixedDeltaTime;
    if (mesh) mesh->SetBlendShapeWeight(0, shapeValue);
    if (shapeValue > kFullShape) DestroyPrison();
}

void BlobPrison::DestroyPrison() {
    // DestroyPrison is public and can be called before the bubble is full, so this flag keeps a
    // second call from repeating the effects and the event.
    if (destroyed) return;
    destroyed = true;
    if (AudioHandler::instance) AudioHandler::instance->PlayClip("hit_enemy_1");

    const Settings& settings = Settings::GetSettings();
    const glm::vec3 at = transform()->position() + glm::vec3(0, 1, 0);
    if (settings.hitParticles.size() > kBurstParticles && settings.hitParticles[kBurstParticles]) {
        GameObject* burst =
            Instantiate(*settings.hitParticles[kBurstParticles], at, glm::quat(1, 0, 0, 0));
        for (ParticleSystem* ps : burst->GetComponentsInChildren<ParticleSystem>()) {
            ps->startColor = fxColor;
            ps->startColor2 = fxColor;
        }
    } else {
        Log::Warning("prison burst: the tuning asset has no hit particles {}", kBurstParticles);
    }
    Haptics::MediumImpact();
    if (settings.deathSplat) {
        GameObject* splat = Instantiate(*settings.deathSplat, at + glm::vec3(0, 4, 0),
                                        glm::quat(glm::radians(glm::vec3(90, 0, 0))));
        if (auto* projector = splat->GetComponentInChildren<Projector>()) {
            // A copy of its own, so that one splat's colour and fade leave the others alone.
            auto material = projector->material ? std::make_shared<Material>(*projector->material)
                                                : std::make_shared<Material>();
            // The splat starts transparent, fades in over 0.15 seconds, fades out after a delay of
            // 5 and is then switched off.
            material->color = fxColor.WithAlpha(0);
            projector->material = material;
            Ref<GameObject> kept = splat;
            auto alpha = [material] { return material->color.a; };
            auto setAlpha = [material](float a) { material->color.a = a; };
            Tweens::To(alpha, setAlpha, 1, 0.15f).SetTarget(splat);
            Tweens::To(alpha, setAlpha, 0, 1).SetDelay(5).SetTarget(splat).OnComplete([kept] {
                if (kept) kept->SetActive(false);
            });
        }
    } else {
        Log::Warning("prison burst: the tuning asset has no death splat");
    }
    // Listeners are told before the object is given up for destruction, while the prison can still
    // be read.
    onDestroyed.Raise();
    Destroy(gameObject());
}

}  // namespace br
