/*
 * Turns an image into quads for the canvas each time Populate runs. The shadow goes out first,
 * then the picture: a sprite, a shape generated by ShapeSprites, or a plain rectangle when there
 * is neither. Generated shapes are sprites too, so they share the sliced and filled drawing with
 * the assigned ones. Linear fills take both the rectangle and the texture part from FillFractions,
 * so the picture is uncovered rather than squashed.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Register.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/UIMeshWriter.h"

namespace br {

// fillAmount is bound to the field itself, past the clamp in SetFillAmount, which is why the
// drawing code clamps it again.
BR_REGISTER_COMPONENT(Image,
                      .fields = FieldTable::Of<Image>()
                                    .Inherit<Graphic>()
                                    .Add("sprite", &Image::sprite)
                                    .Add("type", &Image::imageType)
                                    .Add("preserveAspect", &Image::preserveAspect)
                                    .Add("fillCenter", &Image::fillCenter)
                                    .Add("fillMethod", &Image::fillMethod)
                                    .Add("fillAmount", &Image::fillAmount_)
                                    .Add("fillOrigin", &Image::fillOrigin)
                                    .Add("fillClockwise", &Image::fillClockwise)
                                    .Add("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
                                    .Add("shape", &Image::shape)
                                    .Add("cornerRadius", &Image::cornerRadius)
                                    .Add("outlineWidth", &Image::outlineWidth)
                                    .Add("shadowColor", &Image::shadowColor)
                                    .Add("shadowOffset", &Image::shadowOffset)
                                    .Add("shadowSoftness", &Image::shadowSoftness))

namespace {

UITexture TextureOf(const Sprite* s) {
    return s ? UITexture{s->texture, s->alphaOnly} : UITexture{};
}

// Without a sprite the fractions serve as texture coordinates unchanged.
glm::vec2 UVOf(const Sprite* s, glm::vec2 fraction) {
    return s ? s->UV(fraction) : fraction;
}

// Cuts a rectangle and its texture coordinates down to `cut`; false when nothing is left.
bool Cut(UIRect& r, glm::vec2& uvMin, glm::vec2& uvMax, const UIRect& cut) {
    // Texture coordinates shrink in proportion: cutting 0..100 down to 25..100 moves uvMin a
    // quarter of the way along the span. The rectangle must have a size above zero, since it is
    // divided by; DrawSliced skips empty cells before coming here.
    if (!r.Overlaps(cut)) return false;
    const UIRect in = r.Intersect(cut);
    const glm::vec2 span = uvMax - uvMin;
    const glm::vec2 lo = (in.min() - r.min()) / r.size(), hi = (in.max() - r.min()) / r.size();
    // uvMax goes first because both lines start from the old uvMin.
    uvMax = uvMin + span * hi;
    uvMin = uvMin + span * lo;
    r = in;
    return true;
}

// Signed distance from a point, relative to the centre, to the edge of a rounded box: negative
// inside, zero on the edge. For half size (50, 20) and radius 10, the point (50, 0) gives q = (10,
// -10) and 10 + 0 - 10 = 0.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float radius) {
    glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

float Image::ShapeRadius(const UIRect& rect) const {
    // Half the shorter side is the largest radius that fits, so a circle in an oblong rectangle
    // becomes a capsule. The floor of 0 keeps the clamp below valid for a negative size.
    const float half = std::max(0.0f, std::min(rect.width, rect.height) * 0.5f);
    switch (shape) {
        case Shape::Circle:
            return half;
        case Shape::RoundedRect:
            return std::clamp(cornerRadius, 0.0f, half);
        case Shape::Rectangle:
            break;
    }
    return 0;
}

void Image::Populate(UIMeshWriter& out, const UIRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const Color c = drawColor();
    // Sent before the picture so that it lies behind it.
    if (shadowColor.a > 0) DrawShadow(out, rect);
    const float fill = std::clamp(fillAmount_, 0.0f, 1.0f);
    if (sprite) {
        // The small floor avoids dividing by zero below.
        const float ppu = std::max(sprite->pixelsPerUnit * pixelsPerUnitMultiplier, 1e-6f);
        switch (imageType) {
            case Type::Simple:
                return DrawSimple(out, rect, sprite.get(), c);
            case Type::Sliced: {
                // A sliced image fills by cutting its slices, so a rounded bar keeps its end.
                const UIRect cut = FillPart(rect);
                // A radial fill cannot be expressed as one cut rectangle, so a sliced image with
                // that method is drawn whole.
                const bool cuts = fill < 1 && fillMethod != FillMethod::Radial360;
                return DrawSliced(out, rect, *sprite, sprite->border / ppu, c, fillCenter,
                                  cuts ? &cut : nullptr);
            }
            case Type::Filled:
                return DrawFilled(out, rect, sprite.get(), c);
        }
    }
    if (shape == Shape::Rectangle && outlineWidth <= 0)
        return imageType == Type::Filled ? DrawFilled(out, rect, nullptr, c)
                                         : DrawSimple(out, rect, nullptr, c);

    // A generated shape, made at the size it shows at; big ones are made smaller and stretched.
    const float ps = out.pixelScale();
    // From canvas units to pixels: a radius of 12 at a scale of 2.5 is 30 pixels.
    const int radius = int(std::lround(ShapeRadius(rect) * ps));
    const int made = std::min(radius, ShapeSprites::kMaxRadius);
    auto shapeSprite =
        outlineWidth > 0
            ? ShapeSprites::RoundedOutline(made, std::max(1, int(std::lround(outlineWidth * ps))))
            : ShapeSprites::RoundedRect(made);
    // Without a generated sprite a plain rectangle is drawn instead.
    if (!shapeSprite) return DrawSimple(out, rect, nullptr, c);
    if (imageType == Type::Filled) return DrawFilled(out, rect, shapeSprite.get(), c);
    // Makes up for the limit on the made radius: if the wanted radius is twice the made one, the
    // border doubles and the corners still cover the full radius. Dividing by the scale brings the
    // border back to canvas units.
    const float stretch = made > 0 ? float(radius) / float(made) : 1;
    DrawSliced(out, rect, *shapeSprite, shapeSprite->border * stretch / ps, c, true, nullptr);
}

void Image::DrawShadow(UIMeshWriter& out, const UIRect& rect) {
    const float ps = out.pixelScale();
    // At least one pixel, even when the softness is 0.
    const int soft = std::max(1, int(std::lround(shadowSoftness * ps)));
    const int radius = std::min(int(std::lround(ShapeRadius(rect) * ps)), ShapeSprites::kMaxRadius);
    auto shadow = ShapeSprites::SoftShadow(radius, soft);
    if (!shadow) return;
    // Grows the rectangle by the softness on each side, giving the blur room outside the shape;
    // the offset then moves the whole.
    UIRect r = rect.Expanded(float(soft) / ps);
    r.x += shadowOffset.x;
    r.y += shadowOffset.y;
    // Multiplied by the image's own alpha, so that the shadow fades together with it.
    const Color c = shadowColor.WithAlpha(shadowColor.a * drawColor().a);
    DrawSliced(out, r, *shadow, shadow->border / ps, c, true, nullptr);
}

void Image::DrawSimple(UIMeshWriter& out, const UIRect& rect, const Sprite* s, Color c) {
    UIRect r = rect;
    if (preserveAspect && s) {
        const glm::vec2 natural = s->size();
        if (natural.x > 0 && natural.y > 0) {
            // The smaller ratio fits the whole sprite inside: 200 by 100 in a 100 by 100 rectangle
            // gives 0.5, so 100 by 50, centred.
            const float k = std::min(rect.width / natural.x, rect.height / natural.y);
            const glm::vec2 size = natural * k;
            r = {rect.center().x - size.x * 0.5f, rect.center().y - size.y * 0.5f, size.x, size.y};
        }
    }
    out.Rect(r, UVOf(s, {0, 0}), UVOf(s, {1, 1}), c, TextureOf(s));
}

void Image::DrawSliced(UIMeshWriter& out, const UIRect& rect, const Sprite& s, glm::vec4 border,
                       Color c, bool center, const UIRect* cut) {
    // border: left, bottom, right, top in canvas units; squeezed when the rectangle is smaller.
    const float sx = border.x + border.z > rect.width ? rect.width / (border.x + border.z) : 1;
    const float sy = border.y + border.w > rect.height ? rect.height / (border.y + border.w) : 1;
    // The four slice lines on each axis. In a width of 40, borders of 30 and 30 are scaled by 40 /
    // 60 to 20 each; the middle column is then empty and skipped.
    const float xs[4] = {rect.x, rect.x + border.x * sx, rect.xMax() - border.z * sx, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + border.y * sy, rect.yMax() - border.w * sy, rect.yMax()};
    const glm::vec4 px = s.pixelRect();
    const glm::vec4 b = s.border;
    // Texture coordinates of the slice lines, found once.
    glm::vec2 uv[4];
    // These use the sprite's own border in its pixels, not the `border` argument: 10 of 40 pixels
    // is 0.25. A squeezed corner therefore still shows its whole texture.
    const float fx[4] = {0, b.x / px.z, 1 - b.z / px.z, 1};
    const float fy[4] = {0, b.y / px.w, 1 - b.w / px.w, 1};
    // Four points on the diagonal are enough: a cell takes x from its column's entry and y from
    // its row's.
    for (int k = 0; k < 4; ++k)
        uv[k] = s.UV({fx[k], fy[k]});
    const UITexture tex = TextureOf(&s);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!center && i == 1 && j == 1) continue;
            UIRect cell = UIRect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]});
            if (cell.width <= 0 || cell.height <= 0) continue;
            glm::vec2 uvMin(uv[i].x, uv[j].y), uvMax(uv[i + 1].x, uv[j + 1].y);
            if (cut && !Cut(cell, uvMin, uvMax, *cut)) continue;
            out.Rect(cell, uvMin, uvMax, c, tex);
        }
}

void Image::FillFractions(glm::vec2& lo, glm::vec2& hi) const {
    const float f = std::clamp(fillAmount_, 0.0f, 1.0f);
    const int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
    lo = glm::vec2(0);
    hi = glm::vec2(1);
    // Origin 1 fills from the far end, right or top; other values fill from the near one. An
    // amount of 0.3 gives 0.7..1 or 0..0.3 along the axis, and the other axis stays whole.
    if (fillOrigin == 1)
        lo[axis] = 1 - f;
    else
        hi[axis] = f;
}

UIRect Image::FillPart(const UIRect& rect) const {
    glm::vec2 lo, hi;
    FillFractions(lo, hi);
    return UIRect::MinMax(rect.min() + lo * rect.size(), rect.min() + hi * rect.size());
}

void Image::DrawFilled(UIMeshWriter& out, const UIRect& rect, const Sprite* s, Color c) {
    if (fillAmount_ <= 0) return;
    // Radial fills leave before FillFractions, which would treat them as horizontal.
    if (fillMethod == FillMethod::Radial360) return DrawRadial(out, rect, s, c);
    glm::vec2 lo, hi;
    FillFractions(lo, hi);
    out.Rect(FillPart(rect), UVOf(s, lo), UVOf(s, hi), c, TextureOf(s));
}

void Image::DrawRadial(UIMeshWriter& out, const UIRect& rect, const Sprite* s, Color c) {
    const float f = std::clamp(fillAmount_, 0.0f, 1.0f);
    if (f >= 1) return DrawSimple(out, rect, s, c);
    // Starting directions from the centre, y up: bottom, right, top, left. They point at the
    // middles of the sides, which the corner step below relies on.
    static constexpr glm::vec2 kOrigins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const glm::vec2 start = kOrigins[std::clamp(fillOrigin, 0, 3)];
    // With y up, a positive angle turns anticlockwise.
    const float turn = fillClockwise ? -1.0f : 1.0f;
    // The point of the rectangle's edge (as fractions) in the direction `degrees` from the origin.
    auto edge = [&](float degrees) {
        const float a = turn * degrees * 3.14159265f / 180;
        const glm::vec2 d(start.x * std::cos(a) - start.y * std::sin(a),
                          start.x * std::sin(a) + start.y * std::cos(a));
        // Stretches the direction until its larger part reaches half the rectangle. From the
        // bottom, 45 degrees clockwise is (-0.707, -0.707), which lands on (0, 0), the lower left
        // corner.
        return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
    };
    const float end = f * 360;
    // Each quarter around the centre is a quad: the centre, two edge points, and the corner
    // between them when the fill reaches past it.
    for (int k = 0; k < 4; ++k) {
        // An amount of 0.3 ends at 108 degrees: the first quarter is full, the second runs from 90
        // to 108, and the third stops the loop.
        const float a0 = float(k) * 90, a1 = std::min(float(k + 1) * 90, end);
        if (a1 <= a0) break;
        // The end point appears twice, so a quarter that stops before its corner collapses to a
        // triangle.
        glm::vec2 p[4] = {glm::vec2(0.5f), edge(a0), edge(a1), edge(a1)};
        // Starting from the middle of a side, each quarter has its corner halfway, at 45 degrees.
        if (a1 > a0 + 45) p[2] = edge(a0 + 45);
        glm::vec2 corners[4], uvs[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = rect.min() + p[i] * rect.size();
            uvs[i] = UVOf(s, p[i]);
        }
        out.Quad(corners, uvs, c, TextureOf(s));
    }
}

UIRect Image::DrawBounds(const UIRect& rect) const {
    if (shadowColor.a <= 0) return rect;
    // Grows all sides alike by the larger offset: softness 8 with offset (2, -4) adds 12 to each.
    return rect.Expanded(shadowSoftness +
                         std::max(std::abs(shadowOffset.x), std::abs(shadowOffset.y)));
}

bool Image::HitTest(glm::vec2 local, const UIRect& rect) const {
    if (sprite || shape == Shape::Rectangle) return true;
    // A generated shape is hit by its outline, so the cut-off corners let presses through, with
    // half a unit of tolerance. Sprites and plain rectangles are hit anywhere inside.
    return RoundedBoxDistance(local - rect.center(), rect.size() * 0.5f, ShapeRadius(rect)) <= 0.5f;
}

float Image::preferredWidth() const {
    // A larger multiplier makes the image smaller: a sprite 100 wide with multiplier 2 prefers 50.
    // With no sprite there is no preference beyond 0.
    return sprite ? sprite->size().x / std::max(pixelsPerUnitMultiplier, 1e-6f) : 0;
}

float Image::preferredHeight() const {
    return sprite ? sprite->size().y / std::max(pixelsPerUnitMultiplier, 1e-6f) : 0;
}

}  // namespace br
