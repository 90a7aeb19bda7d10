/*
 * Keeps the list of enabled cameras and does the arithmetic between world, viewport and pixels for
 * one of them. OnEnable and OnDisable maintain the list, which main and allCameras read. The
 * conversions build on pixelRect, the transform and the lens fields, and are worked out afresh on
 * each call, so a changed field shows at once. World to screen passes through viewport space, and
 * the way back undoes those two steps in reverse.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(Camera, .fields = FieldTable::Of<Camera>()
                                            .Add("fieldOfView", &Camera::fieldOfView)
                                            .Add("nearClipPlane", &Camera::nearClipPlane)
                                            .Add("farClipPlane", &Camera::farClipPlane)
                                            .Add("orthographic", &Camera::orthographic)
                                            .Add("orthographicSize", &Camera::orthographicSize)
                                            .Add("clearFlags", &Camera::clearFlags)
                                            .Add("backgroundColor", &Camera::backgroundColor)
                                            .Add("rect", &Camera::rect)
                                            .Add("cullingMask", &Camera::cullingMask)
                                            .Add("depth", &Camera::depth)
                                            .Add("targetTexture", &Camera::targetTexture))

namespace {
// Plain pointers, not owned: a camera must get its OnDisable before it is destroyed, or the lists
// below would hand out a dangling one.
std::vector<Camera*> g_enabled;
uint64_t g_nextEnableOrder = 1;
}  // namespace

// A camera switched off and on again takes a new number, so it moves behind the others in main and
// among cameras of equal depth.
void Camera::OnEnable() {
    enableOrder_ = g_nextEnableOrder++;
    g_enabled.push_back(this);
}

void Camera::OnDisable() {
    std::erase(g_enabled, this);
}

// Null when no enabled camera carries the tag, so callers must check.
Camera* Camera::main() {
    Camera* found = nullptr;
    for (Camera* c : g_enabled)
        if (c->gameObject()->CompareTag("MainCamera") &&
            (!found || c->enableOrder_ < found->enableOrder_))
            found = c;
    return found;
}

// Sorts a copy, so a caller can enable or disable cameras while walking the result. Equal depths
// fall back on the order of enabling.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = g_enabled;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 screen = targetTexture
                                 ? glm::vec2(targetTexture->width(), targetTexture->height())
                                 : glm::vec2(Screen::width, Screen::height);
    // The two corners are clamped rather than the size, so a rectangle reaching past the edge is
    // cut there: x 0.5 and width 0.75 on an 800 pixel target give x 400 and width 400.
    glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), 0.0f, 1.0f);
    glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), 0.0f, 1.0f);
    return {lo * screen, (hi - lo) * screen};
}

float Camera::aspect() const {
    glm::vec4 r = pixelRect();
    // A viewport without height counts as square, which avoids a division by zero.
    return r.w > 0 ? r.z / r.w : 1.0f;
}

// Built from position and rotation alone, so the object's scale does not change the view. An
// unrotated camera at z -10 sees the world's origin at view z 10.
glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // The camera looks along +Z of its own left-handed space; the LH projections map that
    // onto GL's clip space (x right, y up, depth -1 at the near plane to 1 at the far).
    const float a = aspect();
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                               orthographicSize, nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

FrustumPlanes Camera::frustumPlanes() const {
    return GeometryUtility::CalculateFrustumPlanes(worldToClipMatrix());
}

bool Camera::IsVisible(const Bounds& worldBounds) const {
    return GeometryUtility::TestPlanesAABB(frustumPlanes(), worldBounds);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    glm::vec3 view = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1));
    glm::vec4 clip = projectionMatrix() * glm::vec4(view, 1);
    // In perspective, w is the distance ahead and is zero on the camera's own plane; such a point
    // reports the viewport's centre. The returned z is negative behind the camera.
    glm::vec2 ndc = glm::abs(clip.w) > 1e-20f ? glm::vec2(clip) / clip.w : glm::vec2(0);
    return {ndc * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    // The point `viewport.z` world units in front of the camera, on the ray through (x, y).
    glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // Half the view's size at that distance: constant when orthographic, growing with z in
    // perspective. With 60 degrees and z 10 the half height is tan(30°) * 10, about 5.77.
    glm::vec2 halfSize = orthographic
                             ? glm::vec2(orthographicSize * aspect(), orthographicSize)
                             : glm::vec2(std::tan(glm::radians(fieldOfView) * 0.5f) * aspect(),
                                         std::tan(glm::radians(fieldOfView) * 0.5f)) *
                                   viewport.z;
    glm::vec3 view(ndc * halfSize, viewport.z);
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1));
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    // The divisors are at least one pixel, so an empty viewport still gives finite numbers.
    glm::vec4 r = pixelRect();
    return {(screen.x - r.x) / std::max(r.z, 1.0f), (screen.y - r.y) / std::max(r.w, 1.0f),
            screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    glm::vec4 r = pixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    // Two points at the same viewport position, one unit of depth apart, give the direction. In
    // perspective they spread from the centre; in orthographic views they differ only along the
    // camera's forward axis.
    glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane});
    glm::vec3 farPoint = ViewportToWorldPoint({viewport, nearClipPlane + 1});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0})));
}

}  // namespace br
