#pragma once
// Alpha and input switches for a whole part of an interface: the alpha multiplies down the
// hierarchy into every element's colour; `interactable` off makes every selectable below stop
// responding (but still catch the pointer, so nothing behind reacts either); `blocksRaycasts`
// off lets the pointer pass through to whatever is behind. A group that ignores its parents
// starts the three afresh. Screens fade in and out with Tweens::Fade on it.

#include "platform/ui/UIBehaviour.h"

namespace br {

class GameObject;

class CanvasGroup final : public UIBehaviour {
    BR_TYPE(CanvasGroup)

public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);

    void OnEnable() override;
    void OnDisable() override;

    // What the groups above an object (and on it) add up to.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        void Apply(const CanvasGroup& group);
    };
    static State Resolve(const GameObject& object);

private:
    float alpha_ = 1;
};

}  // namespace br
