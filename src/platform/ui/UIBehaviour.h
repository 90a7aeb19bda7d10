#pragma once
// The base of the interface's components: each lives on an object with a RectTransform, and
// adds one when its object has none yet, so a label or a button made in code needs no setup.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class RectTransform;

class UIBehaviour : public Component {
public:
    // This object's RectTransform, made when missing.
    RectTransform* rectTransform() const;

    // A component that takes part in layout (an ILayoutElement) tells its RectTransform here;
    // overrides call these first.
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Awake() override;
    // The RectTransform if it is still there, without making one (for OnDisable during teardown).
    RectTransform* existingRect() const { return rect_.get(); }

private:
    mutable Ref<RectTransform> rect_;
};

}  // namespace br
