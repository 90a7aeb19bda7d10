#include "level/Arrows.h"

#include <algorithm>

#include "platform/object/Register.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"

namespace br {

BR_REGISTER_COMPONENT(Arrows, .fields = FieldTable::Of<Arrows>().Add("arrows", &Arrows::arrows))

namespace {
constexpr float kStagger = 0.1f;  // between two arrows lighting up
constexpr float kFlash = 0.2f;    // one way of an arrow's flash
}  // namespace

void Arrows::Start() {
    std::reverse(arrows.begin(), arrows.end());
    // An empty sequence would loop with no length at all.
    if (arrows.empty()) return;
    sequence_ = Tweens::NewSequence();
    for (size_t i = 0; i < arrows.size(); ++i) {
        MeshRenderer* arrow = arrows[i].get();
        if (!arrow) continue;
        Material* own = arrow->material();
        if (!own) continue;
        sequence_.Insert(float(i) * kStagger, Tweens::MaterialFade(*own, "color", 1, kFlash)
                                                  .SetEase(Ease::Linear)
                                                  .SetLoops(2, LoopType::Yoyo));
    }
    sequence_.SetLoops(-1).SetLink(this);
}

}  // namespace br
