/*
 * Plays the finish helicopter as a set of tweens: rotors that turn from Start on, a landing, a
 * sliding door and a take-off. Land lowers the whole object and, once it is down, sets landed_ and
 * opens the door. Fly sets flying_ at once and ends in TakeOff, for the space transport only after
 * a chain of hatch and engine steps. The descent, the climb and MoveDoor are relative, so they
 * count from wherever the object or door stands when they begin. Calling Land before Fly is left
 * to the caller.
 */
#include "enemies/Helicopter.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(Helicopter,
                      .fields = FieldTable::Of<Helicopter>()
                                    .Optional("body", &Helicopter::body)
                                    .Add("vanesUp", &Helicopter::vanesUp)
                                    .Optional("vaneBack", &Helicopter::vaneBack)
                                    .Optional("parentTpPoints", &Helicopter::parentTpPoints)
                                    .Optional("parentHsPoints", &Helicopter::parentHsPoints)
                                    .Add("height", &Helicopter::height)
                                    .Add("timeUp", &Helicopter::timeUp)
                                    .Add("timeFly", &Helicopter::timeFly)
                                    .Add("timeRotate", &Helicopter::timeRotate)
                                    .Add("rotation", &Helicopter::rotation)
                                    .Optional("door", &Helicopter::door)
                                    .Add("fireFXs", &Helicopter::fireFXs)
                                    .Add("transportType", &Helicopter::transportType))

void Helicopter::Awake() {
    instance = this;
}

void Helicopter::Start() {
    for (const Ref<GameObject>& vane : vanesUp) {
        if (!vane) continue;
        // Each loop adds 360 degrees about the rotor's own axis; linear easing keeps the speed
        // even where one loop meets the next, and -1 repeats without end.
        Tweens::LocalRotate(*vane->transform(), glm::vec3(0, 360, 0), kRotorTurn,
                            RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart)
            .SetLink(this);
    }
    if (vaneBack) {
        Tweens::LocalRotate(*vaneBack->transform(), glm::vec3(360, 0, 0), kRotorTurn,
                            RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental)
            .SetDelay(0.1f)
            .SetLink(this);
    }
}

void Helicopter::OnDestroy() {
    // A newer helicopter may have taken over instance in its Awake, so only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void Helicopter::Land() {
    if (body) body->SetActive(true);
    Tweens::Move(*transform(), glm::vec3(0, -kLandDrop, 0), 4)
        .SetRelative()
        .SetEase(Ease::OutCubic)
        .SetLink(this)
        .OnComplete([this] {
            // landed_ stays false through the 4-second descent, and the door starts to open in the
            // step that sets it.
            landed_ = true;
            MoveDoor(true);
        });
}

void Helicopter::MoveDoor(bool open) {
    if (!door) {
        Log::Line("Helicopter: no door to {}", open ? "open" : "close");
        return;
    }
    // The travel is relative, so opening and closing must alternate: from z 0, opening ends at
    // -0.95 and closing returns to 0, while a second opening would end at -1.9.
    Tweens::LocalMoveZ(*door->transform(), open ? -kDoorTravel : kDoorTravel, 0.5f)
        .SetRelative()
        .SetLink(this);
}

void Helicopter::Fly() {
    if (flying_) return;  // it leaves once; nothing brings it back within a level
    flying_ = true;
    if (transportType == TransportType::default_) {
        TakeOff(1.1f);
        return;
    }
    // The space transport seals its hatch and lights its engines before it rises.
    if (!door) {
        Log::Line("Helicopter: the space transport has no door; it takes off as it is");
        TakeOff(1.1f);
        return;
    }
    // Unlike MoveDoor, this step goes to an absolute local height of 0. The chain takes 0.7 + 0.2
    // + 0.3 + 1.1 = 2.3 seconds from Fly to the start of the climb.
    Transform& hatch = *door->transform();
    Tweens::LocalMoveY(hatch, 0, 0.2f)
        .SetEase(Ease::Linear)
        .SetDelay(0.7f)
        .SetLink(this)
        .OnComplete([this] {
            if (!door) return;
            Tweens::LocalMoveX(*door->transform(), -0.05f, 0.3f)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetLink(this)
                .OnComplete([this] {
                    for (const Ref<ParticleSystem>& fx : fireFXs)
                        if (fx) fx->Play();
                    TakeOff(1.1f);
                });
        });
}

void Helicopter::TakeOff(float delay) {
    Tweens::Move(*transform(), glm::vec3(0, kTakeOffRise, 0), 2)
        .SetRelative()
        .SetEase(Ease::InQuad)
        .SetDelay(delay)
        .SetLink(this);
}

}  // namespace br
