/*
 * Draws rounded shapes as coverage bitmaps and hands them out as 9-sliced sprites. The public
 * makers differ only in the kind and the extra width they pass to Make, which looks in its cache
 * first, then computes each pixel from its distance to the shape's edge, writes the result to the
 * shared atlas and wraps it in a Sprite. Repeated requests for one shape therefore share one
 * sprite and one place in the atlas.
 */
#include "platform/ui/ShapeSprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/ui/UIAtlas.h"
#include "platform/util/Log.h"

namespace br {
namespace {

enum class Kind { Fill, Outline, Shadow };

// Signed distance from a rounded box centred at the origin: negative inside.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float radius) {
    // Folds the point into one quadrant and measures from the corner arc's centre; q is positive
    // only beyond that centre.
    glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Coverage(Kind kind, float distance, int extra) {
    switch (kind) {
        case Kind::Fill:
            // A pixel centred on the edge gets 0.5, and one half a pixel inside gets 1.
            return std::clamp(0.5f - distance, 0.0f, 1.0f);
        case Kind::Outline:
            // The full shape minus the same shape moved inwards by the thickness. At thickness 2,
            // distance -1 gives 1 - 0 and distance -3 gives 1 - 1.
            return std::clamp(0.5f - distance, 0.0f, 1.0f) -
                   std::clamp(0.5f - (distance + float(extra)), 0.0f, 1.0f);
        case Kind::Shadow:
            break;
    }
    // Sigma is half the softness, so the shadow is at 0.5 on the shape's edge and down to about
    // 0.02 at `extra` pixels outside it.
    const float sigma = std::max(float(extra) * 0.5f, 0.5f);
    return 0.5f * std::erfc(distance / (sigma * std::sqrt(2.0f)));
}

std::shared_ptr<Sprite> Make(Kind kind, int radius, int extra) {
    using Key = std::tuple<Kind, int, int>;
    static std::map<Key, std::shared_ptr<Sprite>> made;
    // Clamped before the key is built, so radius 300 and radius 256 share an entry.
    radius = std::clamp(radius, 0, ShapeSprites::kMaxRadius);
    extra = std::clamp(extra, 0, ShapeSprites::kMaxRadius);
    const Key key{kind, radius, extra};
    if (auto it = made.find(key); it != made.end()) return it->second;

    // The corner on each side and a pixel of middle to stretch, and for a shadow the blur
    // around it all. The straight edges are whole pixels; the arcs are smoothed by distance.
    const int pad = kind == Kind::Shadow ? extra : 0;
    // An outline thicker than its radius needs the wider border, or its straight sides would fall
    // in the stretched middle. A shadow of radius 8 and softness 6 has border 14 and size 29.
    const int border = pad + (kind == Kind::Outline ? std::max(radius, extra) : radius);
    const int size = 2 * border + 1;
    std::vector<uint8_t> coverage(size_t(size) * size_t(size));
    const glm::vec2 half(float(size) * 0.5f - float(pad));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec2 p(float(x) + 0.5f - float(size) * 0.5f, float(y) + 0.5f - float(size) * 0.5f);
            float c = Coverage(kind, RoundedBoxDistance(p, half, float(radius)), extra);
            coverage[size_t(y) * size_t(size) + size_t(x)] = uint8_t(std::lround(c * 255));
        }
    UIAtlas& atlas = ShapeSprites::atlas();
    auto at = atlas.Reserve(size, size);
    if (!at) {
        Log::Warning("interface shapes: the shape atlas is full; a {}-pixel shape is drawn plain",
                     size);
        // The failure is not cached, so a later request tries the atlas again.
        return nullptr;
    }
    atlas.Write(*at, size, size, coverage.data(), size);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = atlas.texture();
    sprite->rect = glm::vec4(float(at->x), float(at->y), float(size), float(size));
    sprite->border = glm::vec4(float(border));
    sprite->alphaOnly = true;
    made[key] = sprite;
    return sprite;
}

}  // namespace

UIAtlas& ShapeSprites::atlas() {
    static UIAtlas shapes(256, 256, 4096);
    return shapes;
}

std::shared_ptr<Sprite> ShapeSprites::RoundedRect(int radius) {
    return Make(Kind::Fill, radius, 0);
}

std::shared_ptr<Sprite> ShapeSprites::RoundedOutline(int radius, int thickness) {
    // At least 1, since a thickness of 0 would subtract the shape from itself and leave nothing.
    return Make(Kind::Outline, radius, std::max(thickness, 1));
}

std::shared_ptr<Sprite> ShapeSprites::SoftShadow(int radius, int softness) {
    return Make(Kind::Shadow, radius, std::max(softness, 1));
}

}  // namespace br
