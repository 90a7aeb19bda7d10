#pragma once
// Meshes made in code: the shapes levels are blocked out with and blobs are built from. Each
// is centred on the origin, closed (except the flat plane and quad) with outward normals, and
// has uvs; sizes follow the usual defaults (a unit box, a sphere of diameter 1, capsules and
// cylinders 2 tall), so a transform's scale does the rest.

#include <array>
#include <memory>

#include "platform/content/FieldCodec.h"
#include "platform/render/Mesh.h"

namespace br {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Torus };

template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::array names{"none", "box",   "sphere", "capsule", "cylinder",
                                      "cone", "plane", "quad",   "torus"};
};

struct Primitives final {
    static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    // Along Y; `height` includes the round ends.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 32,
                                         int rings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 32);
    // Base at y = -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 32);
    // In the XZ plane, facing up.
    static std::shared_ptr<Mesh> Plane(glm::vec2 size = glm::vec2(10), int segments = 10);
    // In the XY plane, facing -Z (towards a camera that looks along +Z).
    static std::shared_ptr<Mesh> Quad(glm::vec2 size = glm::vec2(1));
    // Around Y.
    static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tubeRadius = 0.15f,
                                       int segments = 32, int tubeSegments = 16);

    // The shared mesh of a type at its default size; none for PrimitiveType::None.
    static std::shared_ptr<const Mesh> Get(PrimitiveType type);
};

}  // namespace br
