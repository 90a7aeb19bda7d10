/*
 * Builds each shape by sampling a surface function over a grid of (u, v) points, adding discs
 * where a shape has flat ends. All parts of a shape append to the same vertex arrays, so each part
 * notes where its own vertices begin and offsets its indices from there. Winding is settled per
 * triangle from the vertex normals, so a surface function must give correct outward normals but
 * need not care which way u and v run. Default-sized meshes are built once and shared.
 */
#include "platform/render/Primitives.h"

#include <functional>

#include "platform/util/Mathf.h"

namespace br {
namespace {

// Collects vertices and triangles; each triangle is turned to face the way its vertex
// normals point, and slivers of no area (the poles of a sphere) are left out.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>()) {
        mesh_->name = std::move(name);
    }

    // The three arrays grow together, so one index serves position, normal and uv. The normal may
    // have any length but zero, which would normalise to NaN.
    uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(glm::normalize(n));
        mesh_->uv.push_back(uv);
        return uint32_t(mesh_->vertices.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh_->vertices;
        glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The squared cross product is four times the squared area, so areas below about 5e-8 are
        // dropped. The limit is absolute and does not scale with the mesh.
        if (glm::dot(face, face) < 1e-14f) return;
        const auto& n = mesh_->normals;
        // In a unit Quad the first triangle's cross product is (0, 0, 1) while its normals sum to
        // (0, 0, -3), so b and c trade places.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }

    // A grid of (columns + 1) x (rows + 1) vertices from a surface function of (u, v) in [0, 1].
    void Grid(int columns, int rows,
              const std::function<void(float u, float v, glm::vec3& p, glm::vec3& n)>& surface,
              glm::vec2 uvScale = glm::vec2(1), glm::vec2 uvOffset = glm::vec2(0)) {
        const uint32_t first = uint32_t(mesh_->vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                // Both counts must be at least 1, or this divides by zero. On a closed shape the
                // last column repeats the first one's positions with u = 1 instead of 0, so the
                // texture does not run backwards across the seam.
                float u = float(c) / float(columns), v = float(r) / float(rows);
                glm::vec3 p, n;
                surface(u, v, p, n);
                Vertex(p, n, uvOffset + glm::vec2(u, v) * uvScale);
            }
        const uint32_t stride = uint32_t(columns + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // With 32 columns the stride is 33, so the cell at r = 1, c = 2 has corners 35,
                // 36, 68 and 69 past first.
                uint32_t i00 = first + uint32_t(r) * stride + uint32_t(c);
                uint32_t i10 = i00 + 1, i01 = i00 + stride, i11 = i01 + 1;
                Triangle(i00, i10, i11);
                Triangle(i00, i11, i01);
            }
    }

    // A flat disc at height y, facing up (+1) or down (-1).
    void Disc(float radius, float y, float facing, int segments) {
        // A disc has vertices of its own, so its vertical normals stay apart from those of a side
        // wall and the rim looks sharp.
        uint32_t centre = Vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
        uint32_t first = uint32_t(mesh_->vertices.size());
        for (int i = 0; i <= segments; ++i) {
            float a = float(i) / float(segments) * 2 * Mathf::PI;
            glm::vec3 p(std::cos(a) * radius, y, std::sin(a) * radius);
            Vertex(p, {0, facing, 0}, glm::vec2(0.5f) + glm::vec2(std::cos(a), std::sin(a)) * 0.5f);
        }
        for (int i = 0; i < segments; ++i)
            Triangle(centre, first + uint32_t(i), first + uint32_t(i) + 1);
    }

    std::shared_ptr<Mesh> Finish() {
        mesh_->RecalculateBounds();
        // The builder's pointer is null after this, so nothing more may be added.
        return std::move(mesh_);
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

// A turn of 0 lies on +X and 0.25 on +Z.
glm::vec3 Around(float turn, float radius, float y) {
    float a = turn * 2 * Mathf::PI;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(glm::vec3 size) {
    MeshBuilder b("Box");
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        b.Grid(1, 1, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
            // For size (2, 1, 1), the +X face at u = 0, v = 1 gives (1, 1, -1) * (1, 0.5, 0.5) =
            // (1, 0.5, -0.5).
            p = (f[0] + f[1] * (u * 2 - 1) + f[2] * (v * 2 - 1)) * h;
            n = f[0];
        });
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    MeshBuilder b("Sphere");
    b.Grid(segments, rings, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        float polar = v * Mathf::PI;  // 0 at the bottom pole
        // A whole row falls on one point at each pole, so every wedge loses one triangle there:
        // the default 32 by 16 grid keeps 960 of 1024.
        n = Around(u, std::sin(polar), -std::cos(polar));
        p = n * radius;
    });
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
    MeshBuilder b("Capsule");
    // A height under 2 * radius gives 0: the caps meet as a sphere, and the side between them has
    // no area, so its triangles are dropped.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const float total = 2 * half + Mathf::PI * radius;  // length of a meridian, for the uvs
    auto cap = [&](float sign, float vFrom, float vTo) {
        b.Grid(segments, rings,
               [&](float u, float v, glm::vec3& p, glm::vec3& n) {
                   float polar = (sign < 0 ? v : 1 + v) * Mathf::PI * 0.5f;  // 0..pi/2 or pi/2..pi
                   n = Around(u, std::sin(polar), -std::cos(polar));
                   p = n * radius + glm::vec3(0, sign * half, 0);
               },
               {1, vTo - vFrom}, {0, vFrom});
    };
    // By default total is about 2.571, so each cap takes about 0.306 of v and the side the 0.389
    // between, which keeps the texture even along the meridian.
    const float capShare = Mathf::PI * radius * 0.5f / total;
    cap(-1, 0, capShare);
    b.Grid(segments, 1,
           [&](float u, float v, glm::vec3& p, glm::vec3& n) {
               // The caps have this same horizontal normal where they join the side, so shading
               // stays smooth across separate vertices.
               n = Around(u, 1, 0);
               p = n * radius + glm::vec3(0, -half + v * 2 * half, 0);
           },
           {1, 1 - 2 * capShare}, {0, capShare});
    cap(1, 1 - capShare, 1);
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    MeshBuilder b("Cylinder");
    const float half = height * 0.5f;
    b.Grid(segments, 1, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        n = Around(u, 1, 0);
        p = Around(u, radius, -half + v * height);
    });
    b.Disc(radius, half, 1, segments);
    b.Disc(radius, -half, -1, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
    MeshBuilder b("Cone");
    const float half = height * 0.5f;
    // The side's normal leans up by the slope; the tip is a ring of its own so each wedge
    // keeps its own normal there.
    const float slope = radius / height;
    b.Grid(segments, 1, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        // The side moves inwards by radius as it rises by height, and (1, slope) is at right
        // angles to that: -radius + slope * height = 0. Height must not be zero.
        n = Around(u, 1, slope);
        p = Around(u, radius * (1 - v), -half + v * height);
    });
    b.Disc(radius, -half, -1, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Plane(glm::vec2 size, int segments) {
    MeshBuilder b("Plane");
    b.Grid(segments, segments, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        p = {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y};
        n = {0, 1, 0};
    });
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Quad(glm::vec2 size) {
    MeshBuilder b("Quad");
    b.Grid(1, 1, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        p = {(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0};
        n = {0, 0, -1};
    });
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Torus(float radius, float tubeRadius, int segments,
                                        int tubeSegments) {
    MeshBuilder b("Torus");
    b.Grid(segments, tubeSegments, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        float tube = v * 2 * Mathf::PI;
        glm::vec3 out = Around(u, 1, 0);
        n = out * std::cos(tube) + glm::vec3(0, std::sin(tube), 0);
        // By default v = 0 is the outer rim, 0.65 from the axis, and v = 0.5 the inner one, at
        // 0.35.
        p = out * radius + n * tubeRadius;
    });
    return b.Finish();
}

std::shared_ptr<const Mesh> Primitives::Get(PrimitiveType type) {
    // The enum value is the index, so the order must match PrimitiveType. The first call builds
    // every shape in the table.
    static const std::shared_ptr<const Mesh> shared[] = {
        nullptr, Box(), Sphere(), Capsule(), Cylinder(), Cone(), Plane(), Quad(), Torus(),
    };
    size_t i = size_t(type);
    // A negative value wraps to a huge size_t and so also yields null.
    return i < std::size(shared) ? shared[i] : nullptr;
}

}  // namespace br
