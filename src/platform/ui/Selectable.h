#pragma once
// The base of what a finger presses: buttons, toggles, sliders, input fields. It tracks the
// pointer over it and pressed on it and shows that on its target graphic: a colour tint
// (normal, highlighted under the mouse, pressed, disabled) faded over fadeDuration, and/or a
// scale punch (it shrinks to pressedScale while held and springs back past its size on release).
// Both run on unscaled time, so a pause menu's buttons respond while the game is frozen.
//
// It is interactable when its own flag is on and every canvas group above it allows it.

#include <array>
#include <glm/glm.hpp>

#include "platform/content/FieldCodec.h"
#include "platform/object/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBehaviour.h"

namespace br {

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    BR_TYPE(Selectable)

public:
    enum class Transition { None, ColorTint, Scale, ColorTintAndScale };

    bool interactable = true;
    Transition transition = Transition::ColorTintAndScale;
    Ref<Graphic> targetGraphic;  // null: the graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{1, 1, 1, 1};  // a phone has no hover: the same as normal by default
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;
    float pressedScale = 0.94f;

    bool IsInteractable() const;
    // Held down by the pointer, and the pointer still over it.
    bool IsPressed() const { return pointerDown_ && pointerInside_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    Graphic* graphicShown() const;

private:
    Color TargetTint() const;
    void StepTint(float dt);
    void StepScale(float dt);

    bool pointerDown_ = false;
    bool pointerInside_ = false;
    Color tint_{1, 1, 1, 1}, tintFrom_{1, 1, 1, 1}, tintTo_{1, 1, 1, 1};
    float tintElapsed_ = 0;
    float scale_ = 1, scaleSpeed_ = 0;
    glm::vec3 restScale_{1};
};

template <>
struct EnumNames<Selectable::Transition> {
    static constexpr std::array names{"none", "colorTint", "scale", "colorTintAndScale"};
};

}  // namespace br
