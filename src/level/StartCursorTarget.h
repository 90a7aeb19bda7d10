#pragma once
// The tap hint of a level's start screen: a spinning, pulsing target mark over the first enemy
// to shoot, a hand cursor pressing in a loop, and the group holding both, which fades in. The
// whole hint fades out and switches itself off once the level runs. The tutorial stops the
// press loop (`sequence`) and hides the mark when it takes over.
//
// It can also walk the cursor over the body points of a target, one leg a second with a
// second's rest, in a cycle that goes on from level to level (Settings::randomLoop).

#include <glm/glm.hpp>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Sequence.h"

namespace br {

class CanvasGroup;
class Image;
class RectTransform;
class Transform;

class StartCursorTarget final : public Component {
    BR_TYPE(StartCursorTarget)
public:
    static inline StartCursorTarget* instance = nullptr;

    Ref<CanvasGroup> clickAnimationGroup;  // the hint group; its node is shrunk into the world
    Ref<Image> targetToHead;               // the target mark
    Ref<RectTransform> cursorGuide;        // the pressing hand
    float targetScaleValue = 1.2f;
    float cursorScaleValue = 0.8f;
    glm::vec3 targetStartScale{1};
    glm::vec3 cursorStartScale{1};
    Ref<Transform> head, rHand, lHand, spine, rLeg, lLeg;  // spine is not walked over
    std::vector<Ref<Transform>> points;
    std::vector<Ref<Transform>> random;  // the walk; grows by one step of the cycle per call
    Sequence sequence;

    // One step of the demonstration cycle, then the walk (if it is not already going).
    void AddPosition();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool walking() const { return walking_; }

private:
    Routine Walk();

    bool walking_ = false;
};

}  // namespace br
