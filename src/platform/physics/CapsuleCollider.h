#pragma once
// A capsule around `center`: a cylinder with a half ball at each end, standing along the
// local axis `direction`. `height` is the whole length, caps included (a height below twice
// the radius gives a ball). The scale along the axis scales the height; the larger of the
// other two scales the radius.

#include <array>

#include "platform/content/FieldCodec.h"
#include "platform/physics/Collider.h"

namespace br {

enum class CapsuleDirection { X, Y, Z };

template <>
struct EnumNames<CapsuleDirection> {
    static constexpr std::array names{"x", "y", "z"};
};

class CapsuleCollider final : public Collider {
    BR_TYPE(CapsuleCollider)

public:
    glm::vec3 center{0};
    float radius = 0.5f;
    float height = 2;
    CapsuleDirection direction = CapsuleDirection::Y;

    void AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<int>& indices) const override;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) override;
    glm::vec3 localCenter() const override { return center; }
    glm::vec3 ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const override;
    float Volume(glm::vec3 scale) const override;
    bool Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
              glm::vec3 scale, ShapeHit& hit) const override;

private:
    struct Dimensions {
        int axis;
        float radius, halfCylinder;  // the straight part's half length
    };
    Dimensions Measure(glm::vec3 scale) const;
};

}  // namespace br
