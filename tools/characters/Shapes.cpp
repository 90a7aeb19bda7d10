/*
 * Builds closed meshes by sampling a position function on a grid that wraps around, then repairing
 * the result. A primitive hands its function to the grid builder, directly or through the surface
 * of revolution, and the raw mesh then loses its collapsed triangles, gains normals, and has its
 * triangles turned to agree with them. That order matters, since the winding step reads the
 * normals. Skin weights and blend shapes are added afterwards by the geometry's own methods, which
 * keep their arrays parallel to the positions.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace chargen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The shapes are authored at twice the detail they are made with: a phone shows a blob a few
// hundred pixels tall at most, and a scene of thirty of them must stay cheap to draw.
constexpr int kDetailDivisor = 2;

// A grid of (rings + 1) x (segments + 1) vertices, closed around its segments, turned into
// triangles; `at(v, u)` gives the position for v in 0..1 (pole to pole) and u in 0..1 (around).
Geometry Grid(int rings, int segments, const std::function<glm::vec3(float, float)>& at) {
    // Halves the count, rounding up, but stops at 2 rings or 6 segments unless the caller asked
    // for fewer: 24 rings become 12, 10 segments become 6 rather than 5, and 5 segments stay 5.
    rings = std::max(std::min(rings, 2), (rings + kDetailDivisor - 1) / kDetailDivisor);
    segments = std::max(std::min(segments, 6), (segments + kDetailDivisor - 1) / kDetailDivisor);
    Geometry g;
    // Both ends of the range are sampled, so the last column repeats the first at u = 1. These
    // twin vertices are joined later by position, in SmoothNormals.
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j)
            g.positions.push_back(at(float(i) / float(rings), float(j) / float(segments)));
    // Vertices are stored row by row, so a row is segments + 1 long, not segments.
    const auto index = [&](int i, int j) { return uint32_t(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1),
                           d = index(i, j + 1);
            g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
        }
    return g;
}

// Smooth normals: face normals weighted by area, shared by every vertex at the same place, so
// the seams and poles of a grid do not show.
void SmoothNormals(Geometry& g) {
    // Keys are positions rounded to 1/10000 of a unit, so the seam's twins meet even when sine and
    // cosine leave them a few bits apart. Details finer than that share one normal.
    std::map<std::tuple<long, long, long>, glm::vec3> sums;
    const auto key = [](glm::vec3 p) {
        return std::tuple{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                          std::lround(p.z * 1e4f)};
    };
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const glm::vec3 a = g.positions[g.indices[t]], b = g.positions[g.indices[t + 1]],
                        c = g.positions[g.indices[t + 2]];
        // Left unnormalised on purpose: its length is twice the triangle's area, which is what
        // gives larger faces more say.
        const glm::vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            sums[key(g.positions[g.indices[t + size_t(k)]])] += n;
    }
    g.normals.clear();
    for (glm::vec3 p : g.positions) {
        const glm::vec3 n = sums[key(p)];
        // A vertex no remaining triangle uses has a zero sum, and normalising that would give NaN,
        // so it gets straight up instead.
        g.normals.push_back(glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0));
    }
}

// Turns every triangle to face the way its vertices' normals point.
void FaceOutward(Geometry& g) {
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        uint32_t* tri = &g.indices[t];
        const glm::vec3 a = g.positions[tri[0]], b = g.positions[tri[1]], c = g.positions[tri[2]];
        const glm::vec3 n = g.normals[tri[0]] + g.normals[tri[1]] + g.normals[tri[2]];
        // Swapping two corners reverses the winding without touching the vertices or their
        // normals.
        if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(tri[1], tri[2]);
    }
}

// Drops the triangles that collapse at a pole, which draw nothing and only skew normals.
void DropDegenerate(Geometry& g) {
    // Vertices stay in place even when nothing refers to them any more, so the surviving indices
    // need no renumbering.
    std::vector<uint32_t> kept;
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const glm::vec3 a = g.positions[g.indices[t]], b = g.positions[g.indices[t + 1]],
                        c = g.positions[g.indices[t + 2]];
        if (glm::length(glm::cross(b - a, c - a)) > 1e-10f)
            kept.insert(kept.end(), {g.indices[t], g.indices[t + 1], g.indices[t + 2]});
    }
    g.indices = std::move(kept);
}

// Shared last step for surfaces with a clear interior. The normals vote as a whole: the sum of
// their dot products with the direction away from `inside` decides whether all are flipped or
// none, so a concave patch does not get turned by itself.
Geometry Finish(Geometry g, glm::vec3 inside) {
    DropDegenerate(g);
    SmoothNormals(g);
    // A closed surface around `inside`: normals that point at it are turned round first.
    float outward = 0;
    for (size_t i = 0; i < g.size(); ++i)
        outward += glm::dot(g.normals[i], g.positions[i] - inside);
    if (outward < 0)
        for (glm::vec3& n : g.normals)
            n = -n;
    FaceOutward(g);
    return g;
}

// A fractional power of a negative number is NaN, so the power is taken of the magnitude and the
// sign put back: -0.25 with e = 0.5 gives -0.5.
float SignedPow(float v, float e) {
    return std::copysign(std::pow(std::abs(v), e), v);
}

}  // namespace

// Joints and weights are joined without padding, so either both geometries are bound or neither
// is; otherwise they stop lining up with the positions.
void Geometry::Append(const Geometry& other) {
    // Taken before the insert, as it is both the shift for the incoming indices and the length of
    // the old part of a shape.
    const auto base = uint32_t(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    joints.insert(joints.end(), other.joints.begin(), other.joints.end());
    weights.insert(weights.end(), other.weights.begin(), other.weights.end());
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
    const size_t shapes = std::max(shapeDeltas.size(), other.shapeDeltas.size());
    shapeDeltas.resize(shapes);
    for (size_t s = 0; s < shapes; ++s) {
        // Pads a shape that one side lacks. With 100 vertices and no shapes here, and 50 vertices
        // with one shape there, the result is 100 zeros followed by the 50 deltas.
        shapeDeltas[s].resize(base, glm::vec3(0));
        if (s < other.shapeDeltas.size())
            shapeDeltas[s].insert(shapeDeltas[s].end(), other.shapeDeltas[s].begin(),
                                  other.shapeDeltas[s].end());
        shapeDeltas[s].resize(positions.size(), glm::vec3(0));
    }
}

// Replaces any earlier binding. The rule sees positions as they are at the time of the call, so a
// later Transform does not change which bones were chosen.
void Geometry::Bind(const std::function<std::vector<Influence>(glm::vec3)>& rule) {
    joints.clear();
    weights.clear();
    for (glm::vec3 p : positions) {
        std::vector<Influence> in = rule(p);
        std::sort(in.begin(), in.end(),
                  [](const Influence& a, const Influence& b) { return a.weight > b.weight; });
        // Sorted heaviest first, so the cut to four loses the least; the rest is rescaled to sum
        // to 1. Weights 3 and 1 become 0.75 and 0.25.
        in.resize(std::min<size_t>(in.size(), 4));
        float sum = 0;
        for (const Influence& i : in)
            sum += i.weight;
        // A slot that carries no weight names joint 0: a bone listed with nothing to move
        // reads to a viewer as a binding that lost its weight.
        glm::uvec4 j(0);
        glm::vec4 w(0);
        // With nothing to divide by, the vertex goes wholly to the first bone listed, or to joint
        // 0 when the rule gave none.
        if (sum <= 0) {
            j[0] = in.empty() ? 0 : unsigned(in[0].bone);
            w[0] = 1;
        } else {
            for (size_t k = 0; k < in.size() && in[k].weight > 0; ++k) {
                j[int(k)] = unsigned(in[k].bone);
                w[int(k)] = in[k].weight / sum;
            }
        }
        joints.push_back(j);
        weights.push_back(w);
    }
}

void Geometry::BindAll(int bone) {
    Bind([bone](glm::vec3) { return std::vector<Influence>{{bone, 1}}; });
}

// Scales first, then turns, then moves, so `offset` is in the final space. Shape deltas are not
// touched, so set shapes once the geometry is in place.
Geometry& Geometry::Transform(glm::vec3 offset, glm::quat rotation, glm::vec3 scale) {
    for (glm::vec3& p : positions)
        p = offset + rotation * (p * scale);
    // Normals divide by the scale to stay perpendicular to a stretched surface, so no component of
    // `scale` may be zero.
    for (glm::vec3& n : normals)
        n = glm::normalize(rotation * (n / scale));
    return *this;
}

void Geometry::EnsureShapes(size_t count) {
    if (shapeDeltas.size() < count) shapeDeltas.resize(count);
    for (auto& d : shapeDeltas)
        d.resize(positions.size(), glm::vec3(0));
}

// Needs normals to be filled in. Setting shape 2 on a geometry without shapes also creates shapes
// 0 and 1, with zero deltas.
void Geometry::SetShape(size_t index, const std::function<glm::vec3(glm::vec3, glm::vec3)>& delta) {
    EnsureShapes(index + 1);
    for (size_t i = 0; i < positions.size(); ++i)
        shapeDeltas[index][i] = delta(positions[i], normals[i]);
}

Geometry Ellipsoid(glm::vec3 r, int rings, int segments) {
    Geometry g = Grid(rings, segments, [r](float v, float u) {
        const float theta = v * kPi, phi = u * 2 * kPi;
        return glm::vec3(std::sin(theta) * std::cos(phi), -std::cos(theta),
                         std::sin(theta) * std::sin(phi)) *
               r;
    });
    return Finish(std::move(g), glm::vec3(0));
}

// Built upright with `a` at the origin and `b` at height `length`, then turned and moved into
// place. Equal points give a zero-length side, with the two caps meeting.
Geometry Capsule(glm::vec3 a, glm::vec3 b, float ra, float rb, int rings, int segments) {
    const float length = glm::length(b - a);
    // Bottom cap, side and top cap each take a third of the rings.
    Geometry g = Revolve(
        [=](float t) {
            if (t < 1.0f / 3) {
                const float angle = (t * 3 - 1) * kPi / 2;  // -90..0 degrees
                return glm::vec2(ra * std::cos(angle), ra * std::sin(angle));
            }
            if (t < 2.0f / 3) {
                const float s = t * 3 - 1;
                return glm::vec2(ra + (rb - ra) * s, length * s);
            }
            const float angle = (t * 3 - 2) * kPi / 2;  // 0..90 degrees
            return glm::vec2(rb * std::cos(angle), length + rb * std::sin(angle));
        },
        1, rings * 3, segments);
    const glm::vec3 axis = length > 0 ? (b - a) / length : glm::vec3(0, 1, 0);
    glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), axis);
    // Between opposite directions the turning axis is undefined, so within about 0.8 degrees of
    // straight down a fixed half turn about X is used.
    if (glm::dot(axis, glm::vec3(0, 1, 0)) < -0.9999f)
        turn = glm::angleAxis(kPi, glm::vec3(1, 0, 0));
    return g.Transform(a, turn);
}

Geometry RoundedBox(glm::vec3 h, float roundness, int rings, int segments) {
    // The exponent pulls sines and cosines towards 1, which fills out the corners: at 60 degrees
    // the cosine 0.5 becomes about 0.78 for e = 0.35. The lower bound keeps it off zero, where the
    // rounding would vanish.
    const float e = std::clamp(roundness, 0.05f, 1.0f);
    Geometry g = Grid(rings, segments, [=](float v, float u) {
        const float theta = v * kPi - kPi / 2, phi = u * 2 * kPi;
        return glm::vec3(SignedPow(std::cos(theta), e) * SignedPow(std::cos(phi), e),
                         SignedPow(std::sin(theta), e),
                         SignedPow(std::cos(theta), e) * SignedPow(std::sin(phi), e)) *
               h;
    });
    return Finish(std::move(g), glm::vec3(0));
}

Geometry Revolve(const std::function<glm::vec2(float)>& profile, float depth, int rings,
                 int segments) {
    Geometry g = Grid(rings, segments, [&](float v, float u) {
        const glm::vec2 rh = profile(v);
        const float phi = u * 2 * kPi;
        return glm::vec3(rh.x * std::cos(phi), rh.y, rh.x * std::sin(phi) * depth);
    });
    // The axis point at the profile's halfway height serves as the inside point, so a profile
    // should have its middle within the body. For Cone this is 0.375 of the height.
    const glm::vec2 mid = profile(0.5f);
    return Finish(std::move(g), glm::vec3(0, mid.y, 0));
}

// Here `rings` counts steps around the ring and `segments` steps around the tube, so both
// directions close on themselves and there are no poles.
Geometry Torus(float R, float r, int rings, int segments) {
    Geometry g = Grid(rings, segments, [=](float v, float u) {
        const float a = v * 2 * kPi, b = u * 2 * kPi;
        return glm::vec3((R + r * std::cos(b)) * std::cos(a), r * std::sin(b),
                         (R + r * std::cos(b)) * std::sin(a));
    });
    DropDegenerate(g);
    SmoothNormals(g);
    // Outward is away from the tube's centre line, not from the ring's centre.
    for (size_t i = 0; i < g.size(); ++i) {
        const glm::vec3 p = g.positions[i];
        // Nearest point of the centre line. A vertex on the Y axis has no nearest direction, so
        // the origin stands in and avoids normalising zero.
        const glm::vec3 core = glm::length(glm::vec2(p.x, p.z)) > 0
                                   ? glm::normalize(glm::vec3(p.x, 0, p.z)) * R
                                   : glm::vec3(0);
        if (glm::dot(g.normals[i], p - core) < 0) g.normals[i] = -g.normals[i];
    }
    FaceOutward(g);
    return g;
}

Geometry Cone(float radius, float height, int segments) {
    Geometry g = Revolve(
        [=](float t) {
            // The first fifth of the profile is the base disc. Ten rings are halved to five, so a
            // row falls exactly on t = 0.2 and the rim keeps its full radius.
            if (t < 0.2f) return glm::vec2(radius * t / 0.2f, 0);
            return glm::vec2(radius * (1 - (t - 0.2f) / 0.8f), height * (t - 0.2f) / 0.8f);
        },
        1, 10, segments);
    return g;
}

glm::quat Euler(float x, float y, float z) {
    const glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
    // Read right to left when applied to a vector: roll, then pitch, then yaw.
    return qy * qx * qz;
}

// A quarter turn about X takes +Y to +Z and +Z to -Y. It is filled by a function call at start-up,
// so static initialisers in other files cannot count on it being ready.
const glm::quat kAlongZ = Euler(90, 0, 0);

// Plain division with no gamma conversion, ignoring bits above the low 24: 0xFF8A1F gives about
// (1, 0.54, 0.12).
glm::vec3 Hex(unsigned rgb) {
    return glm::vec3(float((rgb >> 16) & 0xFF), float((rgb >> 8) & 0xFF), float(rgb & 0xFF)) /
           255.0f;
}

}  // namespace chargen
