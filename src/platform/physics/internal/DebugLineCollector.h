#pragma once
// Bullet's debug drawer, made to fill a list of line segments instead of drawing: colliders'
// wireframes coloured by what they are (scenery grey, triggers green, kinematic blue, moving
// bodies yellow, dimmer when asleep), contact normals in red, joint frames and limits.

#include <vector>

#include "platform/physics/PhysicsDebugLine.h"
#include "platform/physics/internal/BulletMath.h"

namespace br {

class DebugLineCollector final : public btIDebugDraw {
public:
    explicit DebugLineCollector(std::vector<PhysicsDebugLine>& out);

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance,
                          int lifeTime, const btVector3& color) override;
    void reportErrorWarning(const char* warning) override;
    void draw3dText(const btVector3& location, const char* text) override;
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }
    DefaultColors getDefaultColors() const override;

private:
    std::vector<PhysicsDebugLine>& out_;
    int mode_;
};

}  // namespace br
