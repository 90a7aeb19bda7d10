#pragma once
// Clips everything below it to its own rectangle, as the viewport of a scroll view does. The
// clip is the rectangle's bounds in canvas space, so a rotated mask clips to its bounding box.

#include "platform/ui/UIBehaviour.h"

namespace br {

class RectMask2D final : public UIBehaviour {
    BR_TYPE(RectMask2D)

public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace br
