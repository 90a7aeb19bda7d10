#pragma once
// Low-poly solids for the props (the traps and their buttons). Unlike the smooth shapes the
// characters are made of, every face here carries its own corners and its plane's normal, so
// the game's lit shader shades each face in one tone and a prop reads as a machined part
// from across the arena. Faces wind so that the cross product of their first two edges
// points out of the solid, as in Shapes.h; the solids are in the engine's space.

#include <array>
#include <span>

#include "Shapes.h"

namespace chargen {

// A solid built face by face.
class Faceted {
public:
    // A convex polygon given by its corners in order (either way round); it is turned to
    // face away from `inside`, a point behind its plane. Repeated corners are dropped, so a
    // quad with two corners at one place comes out as a triangle.
    void Face(std::span<const glm::vec3> corners, glm::vec3 inside);
    const Geometry& geometry() const { return g_; }

private:
    Geometry g_;
};

// A box between two opposite corners.
Geometry FlatBox(glm::vec3 lo, glm::vec3 hi);
// A six-faced cell: corners 0-3 go round its bottom, 4-7 round its top in the same order, so
// 0 and 4 are joined by an edge. Any convex cell will do: a slanted stripe, a wedge, a tile.
Geometry FlatCell(const std::array<glm::vec3, 8>& corners);
// A solid of revolution about +Y with `sides` flat sides: `profile` gives (radius, y) points
// from the bottom up along the outside; an end with a radius above 0 gets a flat cap unless
// `caps` is off (the end is hidden inside another part). The first side starts at `phase`
// degrees from +X, turning towards +Z.
Geometry FlatLathe(std::span<const glm::vec2> profile, int sides, float phase = 0,
                   bool caps = true);
// A prism about +Y from y0 to y1.
Geometry FlatCylinder(float radius, float y0, float y1, int sides, float phase = 0);
// A cone standing on its base at y = 0, tip up.
Geometry FlatCone(float radius, float height, int sides, float phase = 0);
// A ball of `rings` bands around the origin.
Geometry FlatBall(float radius, int rings, int sides);

// A plate cut to a convex outline in the XZ plane, `thickness` thick across Y and centred on
// y = 0, with its rim bevelled to an edge `bevel` wide: a blade, a fin, a blade of a fan.
struct Slab {
    Geometry faces;  // the two flat sides
    Geometry edge;   // the bevelled rim, to be drawn as a whetted edge
};
Slab FlatSlab(std::span<const glm::vec2> outline, float thickness, float bevel);

}  // namespace chargen
