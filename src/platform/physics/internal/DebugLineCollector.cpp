/*
 * Receives Bullet's debug drawing callbacks and appends each segment to a list owned by the
 * caller, which must outlive the collector. Contact normals go through the same path as
 * wireframes, warnings go to the log.
 */
#include "platform/physics/internal/DebugLineCollector.h"

#include "platform/util/Log.h"

namespace br {
namespace {
constexpr float kContactNormalLength = 0.2f;

Color ToColor(const btVector3& c) {
    return Color(float(c.x()), float(c.y()), float(c.z()));
}
}  // namespace

// The mode bits tell Bullet which kinds of drawing to request.
DebugLineCollector::DebugLineCollector(std::vector<PhysicsDebugLine>& out)
    : out_(out),
      mode_(DBG_DrawWireframe | DBG_DrawContactPoints | DBG_DrawConstraints |
            DBG_DrawConstraintLimits) {}

void DebugLineCollector::drawLine(const btVector3& from, const btVector3& to,
                                  const btVector3& color) {
    out_.push_back({ToGlm(from), ToGlm(to), ToColor(color)});
}

void DebugLineCollector::drawContactPoint(const btVector3& point, const btVector3& normal, btScalar,
                                          int, const btVector3& color) {
    // Distance and lifetime are ignored; a unit normal (0, 1, 0) at (1, 0, 0) ends at (1, 0.2, 0).
    drawLine(point, point + normal * kContactNormalLength, color);
}

void DebugLineCollector::reportErrorWarning(const char* warning) {
    Log::Warning("Physics: {}", warning);
}

void DebugLineCollector::draw3dText(const btVector3&, const char*) {
    // The line list has no text; labels belong to the renderer's own overlay.
}

// Bullet picks among these by activation state, unless the object has a custom colour.
btIDebugDraw::DefaultColors DebugLineCollector::getDefaultColors() const {
    DefaultColors colors;
    colors.m_activeObject = btVector3(1.0f, 0.85f, 0.2f);
    colors.m_deactivatedObject = btVector3(0.55f, 0.45f, 0.15f);
    colors.m_wantsDeactivationObject = btVector3(0.8f, 0.65f, 0.2f);
    // Kinematic bodies are kept in this state, hence the same blue as colliders that follow a
    // body.
    colors.m_disabledDeactivationObject = btVector3(0.3f, 0.5f, 1.0f);
    colors.m_disabledSimulationObject = btVector3(0.5f, 0.5f, 0.5f);
    colors.m_contactPoint = btVector3(1.0f, 0.2f, 0.2f);
    return colors;
}

}  // namespace br
