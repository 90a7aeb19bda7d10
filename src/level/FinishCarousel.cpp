/*
 * Turns main by a full circle every 3.5 seconds, endlessly, and publishes the component through
 * instance from Awake until it is destroyed.
 */
#include "level/FinishCarousel.h"

#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace br {

BR_REGISTER_COMPONENT(FinishCarousel,
                      .fields = FieldTable::Of<FinishCarousel>().Optional("main",
                                                                          &FinishCarousel::main))

void FinishCarousel::Awake() {
    instance = this;
}

void FinishCarousel::Start() {
    if (!main) return;
    Tweens::LocalRotate(*main, glm::vec3(0, -360, 0), 3.5f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetLink(this);
}

void FinishCarousel::OnDestroy() {
    // A later carousel's Awake may have taken over instance, so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

}  // namespace br
