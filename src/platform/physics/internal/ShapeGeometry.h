#pragma once
// Plain geometry the colliders share: nearest points, and the triangles of their surfaces for
// AppendWorldTriangles (fronts outwards, by the winding rule in Collider.h).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

namespace br {

glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b);
glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c);

// Casts of a sphere of radius r (0 for a ray) from `o` along unit `d`, up to `maxT`: the first
// distance at which it touches the shape. The sphere starts outside; a start inside gives 0.
bool CastSphereAtSphere(glm::vec3 o, glm::vec3 d, float r, glm::vec3 center, float radius,
                        float maxT, float& t);
bool CastSphereAtCapsule(glm::vec3 o, glm::vec3 d, float r, glm::vec3 a, glm::vec3 b, float radius,
                         float maxT, float& t);
// Against the box of half extents `half` around the origin; `normal` is the box's at the hit.
bool CastSphereAtBox(glm::vec3 o, glm::vec3 d, float r, glm::vec3 half, float maxT, float& t,
                     glm::vec3& normal);
// Where a cast along unit `d` enters the box [lo, hi] grown by r, if it does within maxT.
bool EnterBox(glm::vec3 o, glm::vec3 d, glm::vec3 lo, glm::vec3 hi, float maxT, float& t);

// Appends triangle (a, b, c) of vertices already appended, turned so its front faces away
// from `inside`, a point inside the convex shape it belongs to.
void AppendOutward(const std::vector<glm::vec3>& vertices, std::vector<int>& indices, int a, int b,
                   int c, glm::vec3 inside);

// The 12 triangles of the box of `halfSize` around `center`, both in the space `toWorld` maps.
void AppendBox(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 halfSize,
               std::vector<glm::vec3>& vertices, std::vector<int>& indices);

// A coarse surface of revolution about local axis `axis` (0, 1, 2) of the frame at `center`
// turned by `rotation`: `profile` lists (radius, height) from one pole to the other.
void AppendRevolved(const std::vector<std::pair<float, float>>& profile, glm::vec3 center,
                    const glm::quat& rotation, int axis, std::vector<glm::vec3>& vertices,
                    std::vector<int>& indices);

// The profiles of a ball and of a capsule with straight half length `halfCylinder`.
std::vector<std::pair<float, float>> BallProfile(float radius);
std::vector<std::pair<float, float>> CapsuleProfile(float radius, float halfCylinder);

}  // namespace br
