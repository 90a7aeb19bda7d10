#pragma once
// A view into the world: where it looks from, how wide, what it clears to and which layers it
// sees. Cameras draw in order of depth, each into its viewport rectangle of the window; a
// camera with a targetTexture draws into that texture instead (its rect is then a share of
// the texture), after the window's cameras and before the interface, which shows the texture
// through a RawImage. The shop's preview camera is one: it sees only the "UI" layer and clears
// to a colour of alpha 0, so the image shows the model alone over the screen behind it.
//
// Conversions between spaces, for aiming and placing things on screen:
//   screen    pixels of the window, (0, 0) at the bottom left; z is the distance in world
//             units in front of the camera
//   viewport  the camera's rectangle as 0..1 on each axis, (0, 0) at its bottom left
//   world     the engine's left-handed Y-up space
// The projection here is the one place where the engine's space becomes GL's clip space.

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/render/GeometryUtility.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderTexture.h"
#include "platform/util/Color.h"

namespace br {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array names{"skybox", "solidColor", "depth", "nothing"};
};

class Camera final : public Component {
    BR_TYPE(Camera)

public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the height of the view, in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f};
    glm::vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height as shares of the window
    uint32_t cullingMask = ~0u;  // bit n: the camera sees layer n
    float depth = 0;             // lower draws first
    std::shared_ptr<RenderTexture> targetTexture;  // null: the window

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active objects, in drawing order.
    static std::vector<Camera*> allCameras();

    // The viewport in pixels of what it draws into, the window or its target texture (x, y
    // from the bottom left, width, height).
    glm::vec4 pixelRect() const;
    int pixelWidth() const { return int(pixelRect().z); }
    int pixelHeight() const { return int(pixelRect().w); }
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToClipMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    FrustumPlanes frustumPlanes() const;
    bool IsVisible(const Bounds& worldBounds) const;
    bool SeesLayer(int layer) const { return (cullingMask >> layer) & 1u; }

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enableOrder_ = 0;
};

}  // namespace br
