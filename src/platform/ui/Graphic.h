#pragma once
// The base of everything an interface draws: a colour, whether the pointer can hit it, and the
// quads it hands the canvas each frame. The tint is the colour a Selectable lays over it for its
// pressed and disabled looks; it multiplies the colour and is not saved. Tweens::ColorTo and
// Tweens::Fade work on color().

#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIRect.h"
#include "platform/util/Color.h"

namespace br {

class Canvas;
class UIMeshWriter;

class Graphic : public UIBehaviour {
    BR_TYPE(Graphic)

public:
    // Hit by the pointer: it catches presses (for its own handlers or its parents'), and stops
    // them reaching what is behind it.
    bool raycastTarget = true;

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // The canvas it is drawn in; null outside one.
    Canvas* canvas() const;

    void OnEnable() override;
    void OnDisable() override;

    // Quads in its own space for this frame, into the writer.
    virtual void Populate(UIMeshWriter& out, const UIRect& rect) = 0;
    // How far its quads may reach, in its own space: its rectangle, or more with a shadow or
    // text running over. What lies wholly off screen or outside its mask is not populated.
    virtual UIRect DrawBounds(const UIRect& rect) const { return rect; }
    // Whether a point of its own space, inside its rectangle, counts as a hit.
    virtual bool HitTest(glm::vec2 local, const UIRect& rect) const {
        (void)local;
        (void)rect;
        return true;
    }

protected:
    Graphic() = default;
    Color drawColor() const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    }

    Color color_ = Color::white();

private:
    Color tint_ = Color::white();
};

}  // namespace br
