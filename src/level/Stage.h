#pragma once
// Marks the root of a stage template, so the stage manager can find what it instantiated, and
// builds the stage's navigation mesh: the build starts on a worker while the rest of the scene
// wakes, and the stage waits for it before its first frame, so enemies find their paths from
// the start and a run with a seed is the same every time.

#include "platform/object/Component.h"

namespace br {

class Stage final : public Component {
    BR_TYPE(Stage)
public:
    void Awake() override;
    void Start() override;
};

}  // namespace br
