/*
 * Carries quads from element space through canvas space to output space, drops those out of view
 * and appends the rest to the draw list. BeginLayer must come first, then BeginElement, whose
 * matrix and mask build on the layer's, and then the quads. Rect cuts upright rectangles itself
 * and passes turned ones to Quad; both end in Emit, which applies the group alpha.
 */
#include "platform/ui/UIMeshWriter.h"

#include <cmath>

#include "platform/ui/ElementFrame.h"

namespace br {
namespace {

UIRect BoundsOf(const glm::vec2 p[4]) {
    glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
    glm::vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
    return UIRect::MinMax(lo, hi);
}

UIRect MapBounds(const Affine2D& map, const UIRect& r) {
    // All four corners are mapped, since after a rotation any of them can be the outermost.
    const glm::vec2 p[4] = {map(r.min()), map({r.xMax(), r.y}), map(r.max()), map({r.x, r.yMax()})};
    return BoundsOf(p);
}

}  // namespace

void UIMeshWriter::BeginLayer(bool screenSpace, const Affine2D& canvasToOut,
                              const glm::mat4& canvasToWorld, const UIRect& visible,
                              float pixelScale, bool pixelPerfect) {
    state_ = DrawCommand2D{};
    state_.worldSpace = !screenSpace;
    state_.canvasToWorld = screenSpace ? glm::mat4(1) : canvasToWorld;
    canvasToOut_ = canvasToOut;
    visible_ = visible;
    pixelScale_ = pixelScale;
    // Rounding makes sense only on screen, where one output unit is one pixel.
    pixelPerfect_ = pixelPerfect && screenSpace;
}

void UIMeshWriter::BeginElement(const ElementFrame& element) {
    toOut_ = canvasToOut_ * element.toCanvas;
    alpha_ = element.groups.alpha;
    clipped_ = element.clipped;
    if (clipped_) clip_ = MapBounds(canvasToOut_, element.clip);
}

void UIMeshWriter::Rect(const UIRect& r, glm::vec2 uvMin, glm::vec2 uvMax, Color color,
                        const UITexture& tex) {
    if (!toOut_.AxisAligned()) {
        const glm::vec2 corners[4] = {{r.x, r.yMax()}, r.max(), {r.xMax(), r.y}, r.min()};
        const glm::vec2 uvs[4] = {{uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}, uvMin};
        Quad(corners, uvs, color, tex);
        return;
    }
    // Along the axes: work on the output rectangle, with the uv at each of its edges.
    glm::vec2 a = toOut_(r.min()), b = toOut_(r.max());
    glm::vec2 uvA = uvMin, uvB = uvMax;
    // On screen y turns over, so the bottom edge can land at 600 and the top at 500. Swapping the
    // texture coordinates along with the edges keeps each with its own edge.
    for (int i = 0; i < 2; ++i)
        if (a[i] > b[i]) {
            std::swap(a[i], b[i]);
            std::swap(uvA[i], uvB[i]);
        }
    if (pixelPerfect_) {
        // Both edges are rounded, not position and size, so neighbours that share an edge still
        // meet.
        a = glm::round(a);
        b = glm::round(b);
    }
    UIRect out = UIRect::MinMax(a, b);
    // Empty rectangles leave here, which also keeps the divisions by the size below from dividing
    // by zero.
    if (out.width <= 0 || out.height <= 0 || !out.Overlaps(visible_)) return;
    if (clipped_ && !out.Inside(clip_)) {
        if (!out.Overlaps(clip_)) return;
        const UIRect cut = out.Intersect(clip_);
        const glm::vec2 uvSpan = uvB - uvA;
        // The cut as fractions of the rectangle: if 100 to 200 is cut to 150 to 200, lo is 0.5 and
        // hi is 1, so coordinates 0 to 0.4 become 0.2 to 0.4.
        const glm::vec2 lo = (cut.min() - out.min()) / out.size();
        const glm::vec2 hi = (cut.max() - out.min()) / out.size();
        // Set before uvA, because it needs the uncut uvA.
        uvB = uvA + uvSpan * hi;
        uvA = uvA + uvSpan * lo;
        out = cut;
    }
    const glm::vec2 corners[4] = {out.min(), {out.xMax(), out.y}, out.max(), {out.x, out.yMax()}};
    const glm::vec2 uvs[4] = {uvA, {uvB.x, uvA.y}, uvB, {uvA.x, uvB.y}};
    Emit(corners, uvs, color, tex);
}

void UIMeshWriter::Quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], Color color,
                        const UITexture& tex) {
    glm::vec2 out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = toOut_(corners[i]);
    const UIRect bounds = BoundsOf(out);
    if (!bounds.Overlaps(visible_)) return;
    if (clipped_ && !bounds.Overlaps(clip_)) return;
    const bool scissor = clipped_ && !state_.worldSpace && !bounds.Inside(clip_);
    if (scissor) {
        // Widened to whole pixels, so 10.2 to 20.7 becomes 10 to 21.
        const glm::ivec2 lo(glm::floor(clip_.min())), hi(glm::ceil(clip_.max()));
        state_.clip = glm::ivec4(lo, glm::max(hi - lo, glm::ivec2(1)));
    }
    Emit(out, uvs, color, tex);
    // Reset so that the next quad does not inherit this scissor.
    state_.clip = glm::ivec4(0);
}

void UIMeshWriter::Emit(const glm::vec2 out[4], const glm::vec2 uvs[4], Color color,
                        const UITexture& tex) {
    color.a *= alpha_;
    if (color.a <= 0) return;
    state_.alphaOnlyTexture = tex.alphaOnly;
    list_.AddQuad(out, uvs, color, tex.texture, state_);
}

bool UIMeshWriter::Visible(const UIRect& local) const {
    // For a turned element this is the enclosing box, so it may report true when nothing shows,
    // but not the reverse.
    const UIRect out = MapBounds(toOut_, local);
    return out.Overlaps(visible_) && (!clipped_ || out.Overlaps(clip_));
}

glm::vec2 UIMeshWriter::PixelSnap(glm::vec2 local) const {
    if (state_.worldSpace || !toOut_.AxisAligned()) return glm::vec2(0);
    const glm::vec2 scale(toOut_.m[0][0], toOut_.m[1][1]);
    // Glyphs are rasterised at pixelScale_; an element scaled differently has no one-to-one pixels
    // to snap to.
    if (std::abs(std::abs(scale.x) - pixelScale_) > 1e-3f ||
        std::abs(std::abs(scale.y) - pixelScale_) > 1e-3f)
        return glm::vec2(0);
    const glm::vec2 out = toOut_(local);
    // Dividing by the signed scale brings the offset back to element space: at a y scale of -2, an
    // output of 579.6 needs +0.4, which is -0.2 here.
    return (glm::round(out) - out) / scale;
}

}  // namespace br
