#pragma once
// A piece of the finish platform that turns without end. On creative bonus stages the fighter
// aims at it once the waves are over.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Transform;

class FinishCarousel final : public Component {
    BR_TYPE(FinishCarousel)
public:
    static inline FinishCarousel* instance = nullptr;

    Ref<Transform> main;  // the node that turns

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace br
