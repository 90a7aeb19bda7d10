#pragma once
// A trap button. The beam's first hit while it is idle lights it (`endMaterial`), pops it,
// spins it and fires every ready trap under `parentTraps`; when every reusable trap has ended
// its motion, the spin stops at the end of its turn and the button goes dark, ready again.
// It also holds the once-per-press effects the traps ask for: one shake or slow motion, one
// loop clip, one fade of the loop, one pitch bend.
//
// Callers: the laser through IDamageable every physics step it rests on the button; the traps
// it fired through CheckReadyTraps and the effect operations.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/IDamageable.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class GameObject;
class IShell;
class Material;
class MeshRenderer;
class Trap;

class TrapActivator final : public Component, public IDamageable {
    BR_TYPE(TrapActivator)
public:
    Ref<MeshRenderer> button;    // the pressable part: material, scale and spin
    Ref<Transform> parentTraps;  // its direct children are the traps
    std::shared_ptr<Material> endMaterial;
    Ref<Transform> levelArm;  // the lever, moved when pushLevelArm is set
    std::shared_ptr<Material> startMaterial;
    bool canRepeat = true;
    bool pushLevelArm = false;
    float speedRotate = 2;  // degrees per second of the pressed button's spin
    glm::vec3 startScale{1};
    std::vector<Ref<Trap>> traps;        // every trap to fire, in child order
    std::vector<Ref<Trap>> repeatTraps;  // those of `traps` that are not onlyOneUse
    bool isPressed = false;
    bool enabledPich = false;       // UsePitch's once-per-press guard
    bool enabledSoundFade = false;  // FadeSoundOut's
    bool isPlayClip = false;        // PlayTrapClip's
    bool enableEffect = false;      // shared by StartShake and StartSlowmotion
    Tween TWrotate;
    bool TWKill = false;  // stop the spin at the end of its current turn

    void Awake() override;

    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override;
    void TakeHitBuster(Transform* targetHit, GameObject* shellObj, IShell* shell);
    void EnableButton();
    void DisableButton();
    void GetSettings();
    void GetTraps();
    void ActivateTraps();
    void RotateTarget(bool disable);
    void CheckReadyTraps();

    void StartShake(float strenght, float time, int vibro, float delay);
    void StartSlowmotion(float endValue, float duration, bool pingPong, float delay);
    void PlayTrapClip(const std::string& clip);
    void FadeSoundOut(float duration, float delay);
    void UsePitch(float value, float delay);

private:
    bool Usable();
    void ClearGuards();
    void OnSpinTurn();

    bool broken_ = false;  // no button or no parentTraps: said once, then inert
};

}  // namespace br
