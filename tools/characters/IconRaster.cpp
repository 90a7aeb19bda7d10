/*
 * Draws a model into a square PNG on the CPU. PaintIcon drives the run: Rasterise fits the model
 * into a target three times as fine as the picture, each 3x3 block of samples is averaged into one
 * pixel, an outline is grown from that coverage, Over stacks shape, outline and, for Picture, the
 * badge, and Encode writes the bytes. The outline has to wait until the whole shape is averaged,
 * because it reads neighbours on every side.
 */
#include "IconRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace chargen {
// Named, not anonymous: the unity build puts these files in one batch with the others.
namespace icon_raster {

constexpr int kSamples = 3;              // per pixel and axis
constexpr float kMargin = 0.12f;         // of the picture on each side
// The model's longer side takes 1 - 2 * 0.24 = 0.52 of the picture, so even a square shape has its
// corners 0.52 * sqrt(2) = 0.74 from the middle in Badge's units, short of the ring, which starts
// at 0.84.
constexpr float kPictureMargin = 0.24f;  // inside the badge
constexpr float kOutline = 2.5f;         // pixels
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.45f, 0.75f, -0.5f));
const glm::vec3 kOutlineColour = Hex(0x1B1F3A);
const glm::vec3 kSilhouette = Hex(0x3A3F5E);

// One entry a sample, row by row; depth and colour mean nothing until covered is set.
struct Target {
    int size;
    std::vector<float> depth;
    std::vector<glm::vec3> colour;
    std::vector<bool> covered;
};

float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Dividing the edge values by the signed area makes the weights positive inside for either
// winding, so a mirroring view needs no special case and no face is culled. Smaller z is nearer;
// on a tie the triangle drawn first stays.
void DrawTriangle(Target& t, const std::array<glm::vec3, 3>& v, glm::vec3 colour) {
    const glm::vec2 a(v[0]), b(v[1]), c(v[2]);
    const float area = Edge(a, b, c);
    if (std::abs(area) < 1e-9f) return;
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(t.size - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(t.size - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area,
                        w2 = Edge(a, b, p) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * v[0].z + w1 * v[1].z + w2 * v[2].z;
            const size_t i = size_t(y) * size_t(t.size) + size_t(x);
            if (t.covered[i] && z >= t.depth[i]) continue;
            t.depth[i] = z;
            t.colour[i] = colour;
            t.covered[i] = true;
        }
}

// The model fitted into the supersampled target, rows downwards.
Target Rasterise(const SkinModel& model, const glm::mat3& view, int size, float margin) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const SkinPiece& p : model.pieces)
        for (glm::vec3 v : p.geometry.positions) {
            const glm::vec3 w = view * v;
            lo = glm::min(lo, glm::vec2(w));
            hi = glm::max(hi, glm::vec2(w));
        }
    Target t{size * kSamples, {}, {}, {}};
    const size_t n = size_t(t.size) * size_t(t.size);
    t.depth.assign(n, 0);
    t.colour.assign(n, glm::vec3(0));
    t.covered.assign(n, false);
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    // One scale for both axes keeps the proportions: at size 100 and margin 0.12 the longer side
    // spans 300 * 0.76 = 228 samples, or 76 pixels. The model needs some extent in x or y, as span
    // is the divisor.
    const float scale = float(t.size) * (1 - 2 * margin) / span;
    const glm::vec2 centre = (lo + hi) / 2.0f;
    const auto place = [&](glm::vec3 v) {
        const glm::vec3 w = view * v;
        return glm::vec3((w.x - centre.x) * scale + float(t.size) / 2,
                         float(t.size) / 2 - (w.y - centre.y) * scale, w.z);
    };
    for (const SkinPiece& p : model.pieces) {
        const Geometry& g = p.geometry;
        for (size_t k = 0; k + 2 < g.indices.size(); k += 3) {
            const std::array<uint32_t, 3> id{g.indices[k], g.indices[k + 1], g.indices[k + 2]};
            const std::array v{place(g.positions[id[0]]), place(g.positions[id[1]]),
                               place(g.positions[id[2]])};
            glm::vec3 normal = view * (g.normals[id[0]] + g.normals[id[1]] + g.normals[id[2]]);
            // Corner normals that cancel out cannot be normalised, so such a triangle counts as
            // facing the viewer.
            normal = glm::length(normal) > 0 ? glm::normalize(normal) : glm::vec3(0, 0, -1);
            glm::vec3 colour = p.material.color;
            if (!p.material.unlit) {
                // The viewer is towards -Z, and the light partly so. A face square to the viewer
                // gets 0.42 + 0.5 * 0.50 + 0.12 = 0.79 of its colour; one turned from both keeps
                // 0.42.
                const float lit = std::max(0.0f, glm::dot(normal, kLight));
                const float facing = std::max(0.0f, -normal.z);
                colour *= 0.42f + 0.5f * lit + 0.12f * facing;
            }
            DrawTriangle(t, v, glm::min(colour, glm::vec3(1)));
        }
    }
    return t;
}

struct Pixel {
    glm::vec3 colour{0};
    float alpha = 0;
};

// Half-opaque over half-opaque gives alpha 0.75, with the top colour weighing 0.5 / 0.75, two
// thirds. The division brings the sum back to straight alpha, and the early return keeps it from
// dividing by zero.
Pixel Over(Pixel top, Pixel under) {
    const float a = top.alpha + under.alpha * (1 - top.alpha);
    if (a <= 0) return {};
    return {(top.colour * top.alpha + under.colour * under.alpha * (1 - top.alpha)) / a, a};
}

std::vector<unsigned char> Encode(const std::vector<Pixel>& pixels, int size) {
    std::vector<unsigned char> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const glm::vec3 c = glm::clamp(pixels[i].colour, 0.0f, 1.0f);
        rgba[i * 4 + 0] = (unsigned char)std::lround(c.r * 255);
        rgba[i * 4 + 1] = (unsigned char)std::lround(c.g * 255);
        rgba[i * 4 + 2] = (unsigned char)std::lround(c.b * 255);
        rgba[i * 4 + 3] = (unsigned char)std::lround(std::clamp(pixels[i].alpha, 0.0f, 1.0f) * 255);
    }
    std::vector<unsigned char> png;
    stbi_write_png_to_func(
        [](void* out, void* data, int bytes) {
            auto* v = static_cast<std::vector<unsigned char>*>(out);
            const auto* d = static_cast<const unsigned char*>(data);
            v->insert(v->end(), d, d + bytes);
        },
        &png, size, size, 4, rgba.data(), size * 4);
    return png;
}

// A round badge behind a level item's picture: a soft glow in a gold ring.
Pixel Badge(glm::vec2 q) {
    const float r = glm::length(q);
    // Both edges are ramps 1/60 wide in q, one pixel at size 120: the disc fades out from 0.923 to
    // 0.94, the gold fades in from 0.84 to 0.857.
    const float inside = std::clamp((0.94f - r) * 60, 0.0f, 1.0f);
    const float ring = std::clamp((r - 0.84f) * 60, 0.0f, 1.0f) * inside;
    const glm::vec3 centre = Hex(0x7B5CFF), edge = Hex(0x2A1B6B), gold = Hex(0xFFC93C);
    const glm::vec3 face = glm::mix(centre, edge, std::clamp(r / 0.9f, 0.0f, 1.0f));
    return {glm::mix(face, gold, ring), inside};
}

}  // namespace icon_raster

using namespace icon_raster;

std::vector<unsigned char> PaintIcon(const SkinModel& model, const glm::mat3& view, IconLook look,
                                     int size) {
    const Target t =
        Rasterise(model, view, size, look == IconLook::Picture ? kPictureMargin : kMargin);
    std::vector<Pixel> shape(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Pixel p;
            int count = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const size_t i =
                        size_t(y * kSamples + sy) * size_t(t.size) + size_t(x * kSamples + sx);
                    if (!t.covered[i]) continue;
                    p.colour += t.colour[i];
                    ++count;
                }
            // Averaging over covered samples alone keeps the empty background out of the colour:
            // with 3 of 9 covered the pixel has the model's full colour at alpha 1/3.
            if (count) p.colour /= float(count);
            p.alpha = float(count) / float(kSamples * kSamples);
            if (look == IconLook::Locked) p.colour = kSilhouette;
            shape[size_t(y) * size_t(size) + size_t(x)] = p;
        }
    // The outline: the shape's coverage grown by a few pixels, under the shape.
    const int reach = int(std::ceil(kOutline));
    std::vector<Pixel> out(shape.size());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float grown = 0;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= size || sy >= size) continue;
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    // Full strength up to 2 pixels away, about 0.76 at distance sqrt(5), nothing
                    // from 3 on, so a reach of 3 is enough. Taking the largest value, not the sum,
                    // keeps grown within 0 and 1. The pixel itself counts at distance 0, so the
                    // shape's soft edge has outline colour beneath it.
                    const float weight = std::clamp(kOutline + 0.5f - d, 0.0f, 1.0f);
                    grown = std::max(grown, weight * shape[size_t(sy * size + sx)].alpha);
                }
            Pixel under{kOutlineColour, grown};
            if (look == IconLook::Picture) {
                const glm::vec2 q((float(x) + 0.5f) / float(size) * 2 - 1,
                                  1 - (float(y) + 0.5f) / float(size) * 2);
                under = Over(under, Badge(q));
            }
            out[size_t(y * size + x)] = Over(shape[size_t(y * size + x)], under);
        }
    return Encode(out, size);
}

}  // namespace chargen
