/*
 * Turns a hit on a button into one round of trap firing and back into an idle button. Both hit
 * methods end in EnableButton, which raises isPressed, starts the spin and launches the traps'
 * routines. A reset only sets TWKill: the spin's step callback sees it at the end of a turn, and
 * the turn back then clears isPressed. Awake has to record the resting look and collect the traps
 * before the first press.
 */
#include "traps/TrapActivator.h"

#include "core/AudioHandler.h"
#include "core/User.h"
#include "level/Follow.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Haptics.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"
#include "traps/Trap.h"
#include "ui/UIManager.h"

namespace br {

BR_REGISTER_COMPONENT(TrapActivator,
                      .fields = FieldTable::Of<TrapActivator>()
                                    .Optional("button", &TrapActivator::button)
                                    .Optional("parentTraps", &TrapActivator::parentTraps)
                                    .Add("endMaterial", &TrapActivator::endMaterial)
                                    .Optional("levelArm", &TrapActivator::levelArm)
                                    .Add("canRepeat", &TrapActivator::canRepeat)
                                    .Add("pushLevelArm", &TrapActivator::pushLevelArm)
                                    .Add("speedRotate", &TrapActivator::speedRotate))

namespace {
constexpr float kPopScale = 1.3f;
constexpr float kPopSeconds = 0.2f;
constexpr float kLeverSeconds = 1;
constexpr glm::vec3 kLeverRest{-90, 0, 0};
constexpr float kReturnSeconds = 0.1f;
constexpr const char* kPitchParameter = "masterPitch";
}  // namespace

// ---- set-up -------------------------------------------------------------------------------

void TrapActivator::Awake() {
    // GetSettings and GetTraps dereference these two, so a missing one ends the set-up here. With
    // both missing the log names only the button.
    if (!button || !parentTraps) {
        broken_ = true;
        Log::Line("trap button {}: no {}, it does nothing", name(),
                  !button ? "button" : "parentTraps");
        return;
    }
    GetSettings();
    GetTraps();
}

void TrapActivator::GetSettings() {
    startMaterial = button->sharedMaterial();
    // The pop grows from this size and returns to it, so it is read at rest: a start of 2 grows to
    // 2.6 and comes back to 2.
    startScale = button->transform()->localScale();
}

// Takes direct children that are active now; one activated later is not fired until this runs
// again. With three traps, one of them onlyOneUse, traps holds three and repeatTraps two, and
// CheckReadyTraps waits for those two.
void TrapActivator::GetTraps() {
    traps.clear();
    repeatTraps.clear();
    for (Transform* child : parentTraps->children()) {
        Trap* trap = child->gameObject()->GetComponent<Trap>();
        if (!trap || !child->gameObject()->activeSelf()) continue;
        traps.push_back(trap);
        if (!trap->onlyOneUse) repeatTraps.push_back(trap);
    }
}

// ---- the press ----------------------------------------------------------------------------

void TrapActivator::TakeHit(Transform*, Laser*, glm::vec3, Collider*, float) {
    Haptics::MediumImpact();
    EnableButton();
}

void TrapActivator::TakeHitBuster(Transform*, GameObject*, IShell*) {
    Haptics::MediumImpact();
    EnableButton();
}

void TrapActivator::EnableButton() {
    // isPressed stays up until the button has turned back, so a beam resting on it fires the traps
    // once per press.
    if (isPressed || broken_) return;
    if (AudioHandler::instance) AudioHandler::instance->PlayClip("click_button");
    isPressed = true;
    button->SetSharedMaterial(endMaterial);
    // Goes before ActivateTraps because it lowers TWKill; the other way round would wipe a reset
    // asked for while the traps are being launched.
    RotateTarget(false);
    ActivateTraps();
}

void TrapActivator::ActivateTraps() {
    for (const Ref<Trap>& trap : traps) {
        if (!trap || !trap->isReady) continue;
        trap->trapActivator = this;
        StartRoutine(trap->ActivateTrap());
    }
}

// ---- the button's pop, spin and reset -----------------------------------------------------

void TrapActivator::RotateTarget(bool disable) {
    if (disable) {
        TWKill = true;
        return;
    }
    // OnSpinTurn leaves the flag set, so the last reset still stands here and would end the new
    // spin after one turn.
    TWKill = false;
    Transform& face = *button->transform();
    if (pushLevelArm && levelArm)
        Tweens::LocalRotate(*levelArm, glm::vec3(0), kLeverSeconds).SetLink(this);
    Tweens::Scale(face, startScale * kPopScale, kPopSeconds)
        .SetEase(Ease::InOutBounce)
        .SetLink(this)
        .OnComplete([this] {
            if (!button) return;
            Tweens::Scale(*button->transform(), startScale, kPopSeconds)
                .SetEase(Ease::InOutBounce)
                .SetLink(this);
        });
    TWrotate.Kill();
    // Being speed-based, the tween takes speedRotate as degrees per second: at 180 a turn lasts
    // 360 / 180 = 2 seconds, and a reset can wait that long for OnSpinTurn.
    TWrotate =
        Tweens::LocalRotate(face, glm::vec3(0, 0, 360), speedRotate, RotateMode::FastBeyond360)
            .SetSpeedBased()
            .SetEase(Ease::OutSine)
            .SetUpdate(true)
            .SetLoops(-1, LoopType::Restart)
            .SetLink(this)
            .OnStepComplete([this] { OnSpinTurn(); });
}

void TrapActivator::OnSpinTurn() {
    if (!TWKill) return;
    // The endless spin has to stop first, since the turn back to zero drives the same local
    // rotation.
    TWrotate.Kill();
    if (pushLevelArm && levelArm)
        Tweens::LocalRotate(*levelArm, kLeverRest, kLeverSeconds).SetLink(this);
    Tweens::LocalRotate(*button->transform(), glm::vec3(0), kReturnSeconds, RotateMode::Fast)
        .SetLink(this)
        .OnComplete([this] {
            button->SetSharedMaterial(startMaterial);
            // Cleared last, so hits during the turn back are still ignored.
            isPressed = false;
        });
}

// ---- readiness and reset ------------------------------------------------------------------

void TrapActivator::CheckReadyTraps() {
    if (!canRepeat) return;
    size_t ready = 0;
    for (const Ref<Trap>& trap : repeatTraps)
        if (trap && trap->isReady) ++ready;
    // When every trap is onlyOneUse, repeatTraps is empty, 0 equals 0, and the first call during a
    // press resets the button.
    if (ready == repeatTraps.size() && isPressed) {
        ClearGuards();
        TWKill = true;
    }
}

// Resets a pressed button without asking canRepeat or waiting for the traps.
void TrapActivator::DisableButton() {
    if (!isPressed) return;
    ClearGuards();
    TWKill = true;
}

void TrapActivator::ClearGuards() {
    enabledPich = false;
    enabledSoundFade = false;
    isPlayClip = false;
    enableEffect = false;
}

// ---- once-per-press effects ---------------------------------------------------------------

void TrapActivator::StartShake(float strenght, float time, int vibro, float delay) {
    if (enableEffect) return;
    // Raised before the camera is looked for, so a press logs a missing camera at most once; a
    // slow motion asked for later in the press is dropped too.
    enableEffect = true;
    if (UIManager::instance && UIManager::instance->userCamera)
        UIManager::instance->userCamera->Shake(strenght, time, vibro, delay);
    else
        Log::Line("trap button {}: no camera to shake", name());
}

void TrapActivator::StartSlowmotion(float endValue, float duration, bool pingPong, float delay) {
    if (enableEffect) return;
    enableEffect = true;
    if (User::instance)
        User::instance->Slowmotion(endValue, duration, pingPong, delay, false);
    else
        Log::Line("trap button {}: no game manager to slow time", name());
}

void TrapActivator::PlayTrapClip(const std::string& clip) {
    if (isPlayClip) return;
    isPlayClip = true;
    if (AudioHandler::instance) AudioHandler::instance->PlayClipLoop(clip);
}

void TrapActivator::FadeSoundOut(float duration, float delay) {
    if (enabledSoundFade) return;
    enabledSoundFade = true;
    if (!AudioHandler::instance || !AudioHandler::instance->soundLoopSource) return;
    Ref<AudioSource> source = AudioHandler::instance->soundLoopSource;
    // The callback holds the source and not this button, so it does not depend on the button still
    // existing. The volume goes back to 1 after Stop, or the next loop would start silent.
    Tweens::Volume(*source, 0, duration).SetDelay(delay).OnComplete([source] {
        if (!source) return;
        source->Stop();
        source->SetVolume(1);
    });
}

void TrapActivator::UsePitch(float value, float delay) {
    if (enabledPich) return;
    enabledPich = true;
    if (!AudioHandler::instance || !AudioHandler::instance->master) {
        Log::Line("trap button {}: no mixer to bend the pitch of", name());
        return;
    }
    std::shared_ptr<AudioMixer> mixer = AudioHandler::instance->master;
    auto get = [mixer] {
        float v = 1;
        mixer->GetFloat(kPitchParameter, v);
        return v;
    };
    auto set = [mixer](float v) { mixer->SetFloat(kPitchParameter, v); };
    Tweens::To(get, set, value, 0.15f);
    // With a delay of 1 the pitch reaches value at 0.15 seconds and returns to 1 between 1.0 and
    // 1.2. A delay under 0.15 makes the two tweens overlap on one parameter.
    Tweens::To(get, set, 1.0f, 0.2f).SetDelay(delay);
}

}  // namespace br
