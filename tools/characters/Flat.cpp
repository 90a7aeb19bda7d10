/*
 * Builds hard-edged solids by cutting them into convex polygons, each with its own vertices and
 * one normal. The cell, the lathe and the slab hand their polygons to Faceted::Face with a point
 * behind each one, and Face alone settles the winding, so they need not care which way round the
 * corners run. The box is a cell, and the cylinder, cone and ball only draw a profile for the
 * lathe. The lathe relies on its profile's direction to tell outside from inside.
 */
#include "Flat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace chargen {
namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;

}  // namespace

void Faceted::Face(std::span<const glm::vec3> corners, glm::vec3 inside) {
    std::vector<glm::vec3> loop;
    for (glm::vec3 c : corners)
        if (loop.empty() || glm::distance(loop.back(), c) > 1e-6f) loop.push_back(c);
    // The loop above compares neighbours only, so a last corner lying on the first is dropped
    // here. A quad at a cone's tip has two equal corners and is left with three.
    while (loop.size() > 1 && glm::distance(loop.back(), loop.front()) <= 1e-6f)
        loop.pop_back();
    if (loop.size() < 3) return;

    // Newell's normal holds for any planar loop, whichever corner it starts at.
    glm::vec3 normal(0), centre(0);
    for (size_t i = 0; i < loop.size(); ++i) {
        const glm::vec3 a = loop[i], b = loop[(i + 1) % loop.size()];
        normal += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                            (a.x - b.x) * (a.y + b.y));
        centre += a;
    }
    centre /= float(loop.size());
    // A loop without area, such as corners on one line, has no direction, and normalizing it would
    // divide by zero.
    if (glm::length(normal) < 1e-12f) return;
    normal = glm::normalize(normal);
    // Only the side on which `inside` lies matters, not its distance. A point in the polygon's own
    // plane gives no such side, and the normal would stay as the corner order made it.
    if (glm::dot(normal, centre - inside) < 0) normal = -normal;
    // The fan is convex, so every triangle turns the same way; each is checked against
    // `normal` all the same, since a triangle faces where its first two edges' cross points.
    const auto base = uint32_t(g_.positions.size());
    for (glm::vec3 c : loop) {
        g_.positions.push_back(c);
        g_.normals.push_back(normal);
    }
    // Four corners give the triangles 0-1-2 and 0-2-3, counted from `base`.
    for (uint32_t i = 1; i + 1 < uint32_t(loop.size()); ++i) {
        const glm::vec3 a = loop[0], b = loop[i], c = loop[i + 1];
        if (glm::dot(glm::cross(b - a, c - a), normal) >= 0)
            g_.indices.insert(g_.indices.end(), {base, base + i, base + i + 1});
        else
            g_.indices.insert(g_.indices.end(), {base, base + i + 1, base + i});
    }
}

Geometry FlatBox(glm::vec3 lo, glm::vec3 hi) {
    return FlatCell({glm::vec3(lo.x, lo.y, lo.z), glm::vec3(hi.x, lo.y, lo.z),
                     glm::vec3(hi.x, lo.y, hi.z), glm::vec3(lo.x, lo.y, hi.z),
                     glm::vec3(lo.x, hi.y, lo.z), glm::vec3(hi.x, hi.y, lo.z),
                     glm::vec3(hi.x, hi.y, hi.z), glm::vec3(lo.x, hi.y, hi.z)});
}

Geometry FlatCell(const std::array<glm::vec3, 8>& c) {
    // The mean of the corners of a convex cell with volume lies within it, so it is behind all six
    // faces.
    glm::vec3 inside(0);
    for (glm::vec3 p : c)
        inside += p / 8.0f;
    Faceted f;
    f.Face(std::array{c[0], c[1], c[2], c[3]}, inside);
    f.Face(std::array{c[4], c[5], c[6], c[7]}, inside);
    for (size_t i = 0; i < 4; ++i) {
        const size_t j = (i + 1) % 4;
        // The last side wraps round: i = 3 gives j = 0 and the corners 3, 0, 4 and 7.
        f.Face(std::array{c[i], c[j], c[j + 4], c[i + 4]}, inside);
    }
    return f.geometry();
}

Geometry FlatLathe(std::span<const glm::vec2> profile, int sides, float phase, bool caps) {
    const auto at = [&](size_t k, int j) {
        const float a = (phase + 360.0f * float(j) / float(sides)) * kDegree;
        return glm::vec3(profile[k].x * std::cos(a), profile[k].y, profile[k].x * std::sin(a));
    };
    Faceted f;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        // The band's outward side, from the profile running up its outside: its tangent
        // turned a quarter towards the axis' far side.
        const glm::vec2 d = profile[k + 1] - profile[k];
        // For a wall running up, d = (0, h) gives (h, 0), away from the axis. A profile given from
        // the top down would turn the walls inwards.
        const glm::vec2 out(d.y, -d.x);
        for (int j = 0; j < sides; ++j) {
            const std::array quad{at(k, j), at(k, j + 1), at(k + 1, j + 1), at(k + 1, j)};
            // The normal is taken at the middle of the flat side, halfway between its two corner
            // angles.
            const float mid = (phase + 360.0f * (float(j) + 0.5f) / float(sides)) * kDegree;
            const glm::vec3 normal(out.x * std::cos(mid), out.y, out.x * std::sin(mid));
            const glm::vec3 centre = (quad[0] + quad[1] + quad[2] + quad[3]) / 4.0f;
            f.Face(quad, centre - normal);
        }
    }
    // A closed profile (a ring's cross-section) has no ends to cap.
    const bool closed = glm::distance(profile.front(), profile.back()) < 1e-6f;
    for (size_t k : {size_t(0), profile.size() - 1}) {
        // An end on the axis is already closed by its band's triangles.
        if (!caps || closed || profile[k].x <= 0) continue;
        std::vector<glm::vec3> cap;
        for (int j = 0; j < sides; ++j)
            cap.push_back(at(k, j));
        // The first end is the bottom, so a point above it is inside; for the last end it is a
        // point below.
        const float inward = k == 0 ? 1.0f : -1.0f;
        f.Face(cap, glm::vec3(0, profile[k].y + inward, 0));
    }
    return f.geometry();
}

Geometry FlatCylinder(float radius, float y0, float y1, int sides, float phase) {
    // y0 must be the lower one, or walls and caps face inwards.
    const std::array profile{glm::vec2(radius, y0), glm::vec2(radius, y1)};
    return FlatLathe(profile, sides, phase);
}

Geometry FlatCone(float radius, float height, int sides, float phase) {
    const std::array profile{glm::vec2(radius, 0), glm::vec2(0, height)};
    return FlatLathe(profile, sides, phase);
}

Geometry FlatBall(float radius, int rings, int sides) {
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= rings; ++k) {
        const float a = 180.0f * float(k) / float(rings) * kDegree;
        // The poles are set to exactly 0, since the float sine of 180 degrees may miss it
        // slightly. With radius 1 and 4 rings the heights are -1, -0.71, 0, 0.71 and 1.
        profile.emplace_back(k == 0 || k == rings ? 0 : radius * std::sin(a),
                             -radius * std::cos(a));
    }
    return FlatLathe(profile, sides);
}

Slab FlatSlab(std::span<const glm::vec2> outline, float thickness, float bevel) {
    std::vector<glm::vec2> rim(outline.begin(), outline.end());
    float area = 0;
    glm::vec2 centre(0);
    for (size_t i = 0; i < rim.size(); ++i) {
        const glm::vec2 a = rim[i], b = rim[(i + 1) % rim.size()];
        area += a.x * b.y - b.x * a.y;
        centre += a / float(rim.size());
    }
    // `area` is twice the signed area. The inward normals below are the edges turned a quarter
    // left, which points inwards only for a positive area.
    if (area < 0) std::reverse(rim.begin(), rim.end());
    // Each corner moved in so that both of its edges lie `bevel` further in.
    const size_t n = rim.size();
    std::vector<glm::vec2> inner(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 prev = rim[(i + n - 1) % n], here = rim[i], next = rim[(i + 1) % n];
        const glm::vec2 d1 = glm::normalize(here - prev), d2 = glm::normalize(next - here);
        const glm::vec2 n1(-d1.y, d1.x), n2(-d2.y, d2.x);
        // At a square corner with d1 = (1, 0) and d2 = (0, 1) the corner moves by bevel * (-1, 1),
        // so both edges shift by `bevel`. Neighbouring corners must differ, or the normalize above
        // has no direction to give, and a bevel too wide for the outline makes the inner corners
        // cross.
        inner[i] = here + bevel * (n1 + n2) / (1 + glm::dot(n1, n2));
    }
    const float h = thickness / 2;
    const auto lift = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
    const glm::vec3 inside = lift(centre, 0);

    Faceted faces, edge;
    std::vector<glm::vec3> top, bottom;
    for (glm::vec2 p : inner) {
        top.push_back(lift(p, h));
        bottom.push_back(lift(p, -h));
    }
    faces.Face(top, inside);
    faces.Face(bottom, inside);
    // The rim lies at y = 0 and the inner outline at h and -h, so each side slopes to a sharp
    // middle line.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        edge.Face(
            std::array{lift(inner[i], h), lift(inner[j], h), lift(rim[j], 0), lift(rim[i], 0)},
            inside);
        edge.Face(
            std::array{lift(rim[i], 0), lift(rim[j], 0), lift(inner[j], -h), lift(inner[i], -h)},
            inside);
    }
    return {faces.geometry(), edge.geometry()};
}

}  // namespace chargen
