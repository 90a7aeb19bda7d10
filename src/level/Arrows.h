#pragma once
// A row of arrows on the floor that light up one after the other, from the far end back, in
// an endless loop: the way to go at the start of the first levels. Each arrow's material is
// its own copy, so lighting one leaves the others (and every other user of the file) alone.

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Sequence.h"

namespace br {

class MeshRenderer;

class Arrows final : public Component {
    BR_TYPE(Arrows)
public:
    std::vector<Ref<MeshRenderer>> arrows;  // authored in the order they are walked

    void Start() override;

    // The endless light-up loop; inactive when there is nothing to light.
    const Sequence& sequence() const { return sequence_; }

private:
    Sequence sequence_;
};

}  // namespace br
