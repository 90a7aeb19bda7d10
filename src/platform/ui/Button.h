#pragma once
// A button: onClick is raised when a press on it is released over it, with no drag in between,
// while it is interactable.

#include "platform/event/Event.h"
#include "platform/ui/Selectable.h"

namespace br {

class Button final : public Selectable, public IPointerClickHandler {
    BR_TYPE(Button)

public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace br
