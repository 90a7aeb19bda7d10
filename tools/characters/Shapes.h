#pragma once
// Smooth, closed primitives for soft toy-like characters, in the engine's space, with the
// per-vertex data a skinned, swelling mesh needs. Triangles wind so that the cross product of
// their first two edges points out of the surface.

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <vector>

namespace chargen {

struct Influence {
    int bone = 0;
    float weight = 1;
};

struct Geometry {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::uvec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<uint32_t> indices;
    std::vector<std::vector<glm::vec3>> shapeDeltas;  // per blend shape, per vertex

    size_t size() const { return positions.size(); }
    void Append(const Geometry& other);
    // Binds every vertex to the (at most four) bones `rule` gives for its rest position.
    void Bind(const std::function<std::vector<Influence>(glm::vec3)>& rule);
    void BindAll(int bone);
    // Moves, turns and scales the geometry (normals follow).
    Geometry& Transform(glm::vec3 offset, glm::quat rotation = glm::quat(1, 0, 0, 0),
                        glm::vec3 scale = glm::vec3(1));
    // Makes room for `count` blend shapes (zero deltas) and sets shape `index` to
    // `delta(position, normal)` for every vertex.
    void EnsureShapes(size_t count);
    void SetShape(size_t index, const std::function<glm::vec3(glm::vec3, glm::vec3)>& delta);
};

// An ellipsoid of radii `r` around the origin.
Geometry Ellipsoid(glm::vec3 r, int rings = 24, int segments = 32);
// A capsule from `a` to `b`, radius ra at a and rb at b (a rounded cone when they differ).
Geometry Capsule(glm::vec3 a, glm::vec3 b, float ra, float rb, int rings = 10, int segments = 24);
// A rounded box: a superellipsoid with half extents `h`; `roundness` 0..1 (1: an ellipsoid).
Geometry RoundedBox(glm::vec3 h, float roundness = 0.35f, int rings = 20, int segments = 28);
// A surface of revolution about Y: `profile(t)` gives (radius, height) for t in 0..1 from the
// bottom pole to the top pole; `depth` squashes it front to back.
Geometry Revolve(const std::function<glm::vec2(float)>& profile, float depth = 1, int rings = 40,
                 int segments = 40);
// A ring around Y: major radius R, tube radius r.
Geometry Torus(float R, float r, int rings = 32, int segments = 12);
// A cone along +Y from the base at y=0, closed.
Geometry Cone(float radius, float height, int segments = 24);

glm::quat Euler(float x, float y, float z);  // degrees, roll Z then pitch X then yaw Y
// Turns a shape built along +Y (a lathe, a cylinder) to lie along +Z.
extern const glm::quat kAlongZ;
glm::vec3 Hex(unsigned rgb);  // 0xRRGGBB to linear-ish 0..1 components

}  // namespace chargen
