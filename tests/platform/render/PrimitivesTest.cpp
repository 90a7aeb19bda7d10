/*
 * Checks the geometry of the built-in shapes. One test walks the triangles of each shape and
 * compares them with the normals; for closed shapes it also pairs up edges, adds up the volume and
 * looks at the direction of the normals. The other test pins down default sizes, the facing of the
 * flat shapes and the sharing of meshes fetched by type.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/render/Primitives.h"

namespace br {
namespace {

// Positions welded within a small grid, so seams and poles count as one point.
std::tuple<int, int, int> Key(glm::vec3 p) {
    // Rounds to steps of 0.0001, so 0.49999 and 0.50001 both become 5000.
    auto q = [](float v) { return int(std::lround(v * 1e4f)); };
    return {q(p.x), q(p.y), q(p.z)};
}

// The closed flag decides whether the checks on edges, volume and outward normals apply; an open
// sheet has border edges with no partner.
struct Shape {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    bool closed;
};

TEST(Primitives, ShapesAreClosedWithTrianglesAndNormalsFacingOut) {
    const Shape shapes[] = {
        {"box", Primitives::Box(), true},         {"sphere", Primitives::Sphere(), true},
        {"capsule", Primitives::Capsule(), true}, {"cylinder", Primitives::Cylinder(), true},
        {"cone", Primitives::Cone(), true},       {"torus", Primitives::Torus(), true},
        {"plane", Primitives::Plane(), false},    {"quad", Primitives::Quad(), false},
    };
    for (const Shape& s : shapes) {
        const Mesh& m = *s.mesh;
        // Comes first because the loops below index the vertices without checking bounds.
        ASSERT_TRUE(m.Validate().ok()) << s.name;
        ASSERT_GT(m.indices.size(), 0u) << s.name;
        ASSERT_EQ(m.normals.size(), m.vertices.size()) << s.name;
        ASSERT_EQ(m.uv.size(), m.vertices.size()) << s.name;

        // Every directed edge of a closed surface is matched by the same edge the other way,
        // exactly once: no holes, no flipped triangle.
        std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
        double volume = 0;
        int misfacing = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            glm::vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                      c = m.vertices[m.indices[t + 2]];
            glm::vec3 face = glm::cross(b - a, c - a);
            glm::vec3 n =
                m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            // The three normals are summed because they differ on curved surfaces. A triangle
            // without area has a zero cross product and counts as misfacing too.
            if (glm::dot(face, n) <= 0) ++misfacing;
            // Adds the signed volume of the tetrahedron between the origin and the triangle.
            // Outward triangles make the sum positive: a unit box comes to 1.
            volume += glm::dot(a, glm::cross(b, c)) / 6.0;
            ++edges[{Key(a), Key(b)}];
            ++edges[{Key(b), Key(c)}];
            ++edges[{Key(c), Key(a)}];
        }
        EXPECT_EQ(misfacing, 0) << s.name << ": triangles turned against their normals";
        if (!s.closed) continue;
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            auto back = edges.find({edge.second, edge.first});
            if (count != 1 || back == edges.end() || back->second != 1) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0) << s.name << ": edges without exactly one opposite";
        EXPECT_GT(volume, 0) << s.name << ": a closed shape whose triangles face inwards";
        // Outward: the normal at each vertex points away from the centre of the shape.
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            // A vertex at the centre has no outward direction, and the inner side of a torus
            // rightly has normals towards the centre.
            if (glm::length(m.vertices[i]) < 1e-4f || std::string(s.name) == "torus") continue;
            // A positive product is enough, as normals need not be radial: a box corner (0.5, 0.5,
            // 0.5) with normal (1, 0, 0) gives 0.5.
            ASSERT_GT(glm::dot(m.normals[i], m.vertices[i]), 0) << s.name << " vertex " << i;
        }
    }
}

TEST(Primitives, DefaultSizesAndFlatShapesFaceTheWayTheySay) {
    // Half units are exact in floating point, so the box is compared exactly; the round shapes get
    // a tolerance.
    EXPECT_EQ(Primitives::Box()->bounds().size(), glm::vec3(1));
    EXPECT_NEAR(Primitives::Sphere()->bounds().size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Primitives::Capsule()->bounds().size().y, 2.0f, 1e-4f);
    auto plane = Primitives::Plane(), quad = Primitives::Quad();
    for (const glm::vec3& n : plane->normals)
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
    for (const glm::vec3& n : quad->normals)
        EXPECT_EQ(n, glm::vec3(0, 0, -1));
    EXPECT_EQ(Primitives::Get(PrimitiveType::None), nullptr);
    // Repeated calls hand out one shared mesh, so a change to it would show wherever it is used.
    EXPECT_EQ(Primitives::Get(PrimitiveType::Sphere), Primitives::Get(PrimitiveType::Sphere));
}

}  // namespace
}  // namespace br
