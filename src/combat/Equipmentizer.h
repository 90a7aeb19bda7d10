#pragma once
// A piece of skinned clothing or equipment with its own mesh (a strap, a chest plate) that is
// worn on another character: Equip binds the piece's bones to the bones of the same names in
// the wearer's skeleton, so the piece moves with the wearer's animation.

#include "platform/object/Component.h"

namespace br {

class SkinnedMeshRenderer;

class Equipmentizer final : public Component {
    BR_TYPE(Equipmentizer)
public:
    // The piece's skinned mesh is the one on this object or, for a piece placed as a model, the
    // first one below it. A bone the wearer lacks stops the
    // binding there with a line in the log; that entry and the rest stay empty.
    void Equip(const SkinnedMeshRenderer& TargetMeshRenderer);
};

}  // namespace br
