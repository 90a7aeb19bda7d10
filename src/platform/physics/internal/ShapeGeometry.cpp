/*
 * Computes nearest points, first contacts of a moving sphere, and triangle lists for simple convex
 * shapes, keeping no state between calls. A sphere cast adds the sphere's radius to the target and
 * follows the centre as a ray: the box cast starts with EnterBox and turns to capsule casts near
 * edges and corners, and the capsule cast uses sphere casts for its ends. For surfaces, a profile
 * of radii and heights goes through AppendRevolved, and both it and AppendBox pass their triangles
 * to AppendOutward for winding.
 */
#include "platform/physics/internal/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/util/Mathf.h"

namespace br {
namespace {
// Coarse on purpose: these feed the navigation mesh and debug views, not rendering.
constexpr int kRings = 8;  // from pole to pole; even, so a capsule splits at its equator
// One vertex every 30 degrees round a ring.
constexpr int kSegments = 12;
}  // namespace

// Projects p on the line and clamps to the ends. From (0,0,0) to (4,0,0), p = (6,3,0) gives 24 /
// 16 = 1.5, clamped to 1, so the answer is b. A segment of no length gives a, which avoids
// dividing by zero.
glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 <= 1e-12f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // By the Voronoi regions of the triangle's corners, edges and face.
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    // Each pair of dot products measures p from one corner along ab and ac; the signs tell which
    // corner, edge or face is nearest.
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of c, b and a; one at or below zero puts p on or
    // beyond the opposite edge.
    float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a
    // to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = va + vb + vc;
    if (std::abs(denom) < 1e-20f) return a;  // a degenerate triangle
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.25,1), va is 0.5 and vb and vc are
    // 0.25, which gives (0.25,0.25,0).
    return a + ab * (vb / denom) + ac * (vc / denom);
}

// Solves for the distance at which the centres are r + radius apart, with d of unit length so the
// quadratic has no leading factor. Starting 10 away and heading straight in with radii 1 and 2: b
// = -10, c = 91, disc = 9, so t = 10 - 3 = 7.
bool CastSphereAtSphere(glm::vec3 o, glm::vec3 d, float r, glm::vec3 center, float radius,
                        float maxT, float& t) {
    const float reach = r + radius;
    glm::vec3 m = o - center;
    float b = glm::dot(m, d);
    float c = glm::dot(m, m) - reach * reach;
    if (c <= 0) {
        t = 0;
        return true;
    }
    if (b > 0) return false;  // outside and moving away
    float disc = b * b - c;
    if (disc < 0) return false;
    // t is written even when it exceeds maxT, so it means something only when the result is true.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return t <= maxT;
}

bool CastSphereAtCapsule(glm::vec3 o, glm::vec3 d, float r, glm::vec3 a, glm::vec3 b, float radius,
                         float maxT, float& t) {
    const float reach = r + radius;
    glm::vec3 ab = b - a;
    float abab = glm::dot(ab, ab);
    float best = INFINITY, ts = 0;
    if (abab > 1e-12f) {
        // The straight part: the cylinder about the axis, between the two caps.
        glm::vec3 ao = o - a;
        // Taking out the part along the axis leaves a ray against a circle, seen down the capsule.
        glm::vec3 dPerp = d - ab * (glm::dot(d, ab) / abab);
        glm::vec3 oPerp = ao - ab * (glm::dot(ao, ab) / abab);
        float qa = glm::dot(dPerp, dPerp), qb = 2 * glm::dot(oPerp, dPerp);
        float qc = glm::dot(oPerp, oPerp) - reach * reach;
        float disc = qb * qb - 4 * qa * qc;
        // A cast parallel to the axis has no perpendicular motion to solve for; only the caps can
        // stop it.
        if (qa > 1e-12f && disc >= 0) {
            float tc = std::max(0.0f, (-qb - std::sqrt(disc)) / (2 * qa));
            // s is the contact's place along the axis, 0 at a and 1 at b; outside that range the
            // caps answer.
            float s = glm::dot(ao + d * tc, ab) / abab;
            if (tc <= maxT && s >= 0 && s <= 1) best = tc;
        }
    }
    if (CastSphereAtSphere(o, d, r, a, radius, maxT, ts)) best = std::min(best, ts);
    if (CastSphereAtSphere(o, d, r, b, radius, maxT, ts)) best = std::min(best, ts);
    // maxT must be finite: a miss leaves best at infinity and is known only by exceeding it.
    if (best > maxT) return false;
    t = best;
    return true;
}

// Intersects the spans of t in which the ray is between each pair of faces. The box is taken as
// given, so a caller with a radius grows it first. From x = -5 along +x, a box from -1 to 1 is
// entered at 4 and left at 6, so t = 4; a start inside gives 0, and a miss leaves t alone.
bool EnterBox(glm::vec3 o, glm::vec3 d, glm::vec3 lo, glm::vec3 hi, float maxT, float& t) {
    float t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            // Parallel to these faces, the ray is between them for its whole length or not at all.
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float inv = 1 / d[i];
        float ta = (lo[i] - o[i]) * inv, tb = (hi[i] - o[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    t = t0;
    return true;
}

bool CastSphereAtBox(glm::vec3 o, glm::vec3 d, float r, glm::vec3 half, float maxT, float& t,
                     glm::vec3& normal) {
    // The sphere's centre against the box grown by r; where it enters beside an edge or a
    // corner, the grown box is round there: the edges' capsules decide.
    float enter = 0;
    if (!EnterBox(o, d, -half - glm::vec3(r), half + glm::vec3(r), maxT, enter)) return false;
    glm::vec3 p = o + d * enter;
    // Scaled with the box and the sphere, so rounding at a face does not count as lying outside
    // it.
    const float slack = 1e-5f * std::max({half.x, half.y, half.z, r}) + 1e-7f;
    int outside = 0;
    glm::vec3 corner;
    for (int i = 0; i < 3; ++i) {
        bool low = p[i]<-half[i] - slack, high = p[i]> half[i] + slack;
        outside += (low || high) ? 1 : 0;
        corner[i] = p[i] < 0 ? -half[i] : half[i];
    }
    // For a box of half size 1 and r = 0.5, an entry at (1.5, 0.2, 0) is outside on x alone, where
    // the grown surface is flat.
    if (outside <= 1) {
        // A face: the one whose slab was entered last.
        int axis = 0;
        float most = -1;
        for (int i = 0; i < 3; ++i) {
            float over = std::abs(p[i]) - half[i];
            if (over > most) {
                most = over;
                axis = i;
            }
        }
        normal = glm::vec3(0);
        normal[axis] = p[axis] < 0 ? -1.0f : 1.0f;
        t = enter;
        return true;
    }
    float best = INFINITY, te = 0;
    glm::vec3 bestA(0), bestB(0);
    for (int i = 0; i < 3; ++i) {
        // Edge region: only the edge along the axis it is inside of. Corner: all three.
        bool inside = std::abs(p[i]) <= half[i] + slack;
        if (outside == 2 && !inside) continue;
        glm::vec3 other = corner;
        other[i] = -corner[i];
        // The edge is a capsule of radius 0, since r already carries the sphere's size.
        if (CastSphereAtCapsule(o, d, r, corner, other, 0, maxT, te) && te < best) {
            best = te;
            bestA = corner;
            bestB = other;
        }
    }
    // The ray can cut the square corner of the grown box yet miss the rounded one: with half size
    // 1 and r = 1, (2,2) is 1.41 from the edge at (1,1).
    if (best > maxT) return false;
    t = best;
    glm::vec3 hit = o + d * t;
    glm::vec3 out = hit - ClosestPointOnSegment(hit, bestA, bestB);
    // A centre lying on the edge itself has no outward direction, so the normal opposes the cast.
    normal = glm::length(out) > 1e-9f ? glm::normalize(out) : -d;
    return true;
}

// Compares the triangle's normal with the direction from `inside` to its centroid and swaps two
// corners if they disagree. `inside` must be in the same space as the vertices.
void AppendOutward(const std::vector<glm::vec3>& vertices, std::vector<int>& indices, int a, int b,
                   int c, glm::vec3 inside) {
    glm::vec3 va = vertices[size_t(a)], vb = vertices[size_t(b)], vc = vertices[size_t(c)];
    glm::vec3 n = glm::cross(vb - va, vc - va);
    if (glm::dot(n, (va + vb + vc) / 3.0f - inside) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void AppendBox(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 halfSize,
               std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
    const int base = int(vertices.size());
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner =
            center + halfSize * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        vertices.push_back(glm::vec3(toWorld * glm::vec4(corner, 1)));
    }
    // Winding is settled in world space, so a mirroring matrix still yields outward fronts.
    const glm::vec3 inside = glm::vec3(toWorld * glm::vec4(center, 1));
    // Corner i has x from bit 0, y from bit 1, z from bit 2; each face goes round its quad.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        AppendOutward(vertices, indices, base + f[0], base + f[1], base + f[2], inside);
        AppendOutward(vertices, indices, base + f[0], base + f[2], base + f[3], inside);
    }
}

void AppendRevolved(const std::vector<std::pair<float, float>>& profile, glm::vec3 center,
                    const glm::quat& rotation, int axis, std::vector<glm::vec3>& vertices,
                    std::vector<int>& indices) {
    // The other two axes follow in cyclic order: for axis 1, u is z and v is x.
    glm::vec3 along(0), u(0), v(0);
    along[axis] = 1;
    u[(axis + 1) % 3] = 1;
    v[(axis + 2) % 3] = 1;
    std::vector<int> ringStart;  // first vertex of each profile point; poles have one vertex
    for (auto [radius, height] : profile) {
        ringStart.push_back(int(vertices.size()));
        int count = radius > 0 ? kSegments : 1;
        for (int s = 0; s < count; ++s) {
            float phi = 2 * Mathf::PI * float(s) / kSegments;
            glm::vec3 local = along * height + (u * std::cos(phi) + v * std::sin(phi)) * radius;
            vertices.push_back(center + rotation * local);
        }
    }
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        bool poleA = profile[k].first <= 0, poleB = profile[k + 1].first <= 0;
        for (int s = 0; s < kSegments; ++s) {
            // The last segment wraps to vertex 0 and closes the ring.
            int s1 = (s + 1) % kSegments;
            int a0 = ringStart[k] + (poleA ? 0 : s), a1 = ringStart[k] + (poleA ? 0 : s1);
            int b0 = ringStart[k + 1] + (poleB ? 0 : s), b1 = ringStart[k + 1] + (poleB ? 0 : s1);
            // Beside a pole one triangle of each quad would have two equal corners, so it is left
            // out.
            if (!poleA) AppendOutward(vertices, indices, a0, a1, b1, center);
            if (!poleB) AppendOutward(vertices, indices, a0, b1, b0, center);
        }
    }
}

std::vector<std::pair<float, float>> BallProfile(float radius) {
    std::vector<std::pair<float, float>> profile;
    for (int k = 0; k <= kRings; ++k) {
        float theta = Mathf::PI * float(k) / kRings;
        // The pole radius is set to exact zero because sin of a rounded pi is not, and
        // AppendRevolved tells poles by radius.
        profile.emplace_back(k == 0 || k == kRings ? 0.0f : radius * std::sin(theta),
                             radius * std::cos(theta));
    }
    return profile;
}

// With radius 1 and halfCylinder 2 the ten points start at (0, 3), pass (1, 2) and (1, -2), and
// end at (0, -3). Without a straight part the doubled equator would make flat triangles, so the
// ball's profile serves instead.
std::vector<std::pair<float, float>> CapsuleProfile(float radius, float halfCylinder) {
    if (halfCylinder <= 1e-6f) return BallProfile(radius);
    std::vector<std::pair<float, float>> profile;
    for (int k = 0; k <= kRings; ++k) {
        // The equator ring appears twice, once for each cap: the straight part between them.
        float theta = Mathf::PI * float(k) / kRings;
        float r = k == 0 || k == kRings ? 0.0f : radius * std::sin(theta);
        float h = radius * std::cos(theta);
        if (k < kRings / 2) {
            profile.emplace_back(r, h + halfCylinder);
        } else if (k == kRings / 2) {
            profile.emplace_back(r, halfCylinder);
            profile.emplace_back(r, -halfCylinder);
        } else {
            profile.emplace_back(r, h - halfCylinder);
        }
    }
    return profile;
}

}  // namespace br
