#pragma once
// A picture or a shape filling its rectangle:
//
//   simple  the sprite stretched over the rectangle (preserveAspect fits it inside instead)
//   sliced  9-sliced: the sprite's borders keep their size, the middle stretches
//   filled  only `fillAmount` of it, cut horizontally, vertically or radially (a timer ring)
//
// Without a sprite it draws its shape: a plain rectangle, a rounded rectangle (`cornerRadius`
// in canvas units) or a circle (corners of half the shorter side), generated at the pixel size
// it is shown at, optionally as a ring `outlineWidth` wide. A soft drop shadow can go under it.
// Tweens::ColorTo, Fade and FillAmount animate it.

#include <array>
#include <memory>

#include "platform/content/FieldCodec.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Sprite.h"

namespace br {

class Image final : public Graphic, public ILayoutElement {
    BR_TYPE(Image)

public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class Shape { Rectangle, RoundedRect, Circle };

    std::shared_ptr<Sprite> sprite;
    Type imageType = Type::Simple;  // "type" in content files
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
    // 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1;
    Shape shape = Shape::Rectangle;
    float cornerRadius = 0;
    float outlineWidth = 0;
    Color shadowColor{0, 0, 0, 0};  // clear: no shadow
    glm::vec2 shadowOffset{0, -4};
    float shadowSoftness = 8;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Populate(UIMeshWriter& out, const UIRect& rect) override;
    bool HitTest(glm::vec2 local, const UIRect& rect) const override;
    UIRect DrawBounds(const UIRect& rect) const override;

    // Its sprite's natural size, for layout.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

private:
    float ShapeRadius(const UIRect& rect) const;
    // The filled part of a horizontal or vertical fill, as fractions and as a rectangle.
    void FillFractions(glm::vec2& lo, glm::vec2& hi) const;
    UIRect FillPart(const UIRect& rect) const;
    void DrawShadow(UIMeshWriter& out, const UIRect& rect);
    void DrawSimple(UIMeshWriter& out, const UIRect& rect, const Sprite* s, Color c);
    void DrawSliced(UIMeshWriter& out, const UIRect& rect, const Sprite& s, glm::vec4 border,
                    Color c, bool center, const UIRect* cut);
    void DrawFilled(UIMeshWriter& out, const UIRect& rect, const Sprite* s, Color c);
    void DrawRadial(UIMeshWriter& out, const UIRect& rect, const Sprite* s, Color c);

    float fillAmount_ = 1;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::array names{"simple", "sliced", "filled"};
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::array names{"horizontal", "vertical", "radial360"};
};
template <>
struct EnumNames<Image::Shape> {
    static constexpr std::array names{"rectangle", "roundedRect", "circle"};
};

}  // namespace br
