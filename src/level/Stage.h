#pragma once
// Marks the root of a stage template, so the stage manager can find what it instantiated.

#include "platform/object/Component.h"

namespace br {

class Stage final : public Component {
    BR_TYPE(Stage)
};

}  // namespace br
