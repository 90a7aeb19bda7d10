/*
 * Checks the camera's conversions between world, viewport and screen space, its visibility test
 * and the choice of the main camera. The fixture fixes the screen at 540 by 960 and builds one
 * tagged, tilted camera before each test; tests that want simple numbers move it to the origin
 * without rotation. Expected values come from round trips or from arithmetic on the screen size
 * and field of view, so nothing has to be drawn.
 */
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Compares axis by axis, so a failure tells which coordinate is off.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    TestWorld world{{.boot = false}};
    Camera* camera = nullptr;

    void SetUp() override {
        // The size is static state, so it is set again for each test; the expected centre further
        // down, (270, 480), is half of it.
        Screen::width = 540;
        Screen::height = 960;
        auto* o = GameObject::Create("Camera");
        o->tag = "MainCamera";
        o->transform()->SetPosition({1, 6, -8});
        o->transform()->SetEulerAngles({30, 10, 0});
        camera = o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointsGoToTheScreenAndBack) {
    struct Case {
        bool orthographic;
        glm::vec4 rect;
    };
    // The third rect covers a part of the screen away from the corner, so a round trip fails if
    // just one direction takes its offset and size into account.
    const Case cases[] = {
        {false, {0, 0, 1, 1}}, {true, {0, 0, 1, 1}}, {false, {0.25f, 0.5f, 0.5f, 0.5f}}};
    const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0.5f, 10}, {1, 6, 20}};
    for (const Case& c : cases) {
        camera->orthographic = c.orthographic;
        camera->rect = c.rect;
        for (glm::vec3 p : points) {
            const std::string what = (c.orthographic ? "ortho " : "perspective ") +
                                     std::to_string(c.rect.x) + " point " + std::to_string(p.z);
            // The z of a screen or viewport point is its depth in front of the camera; without it
            // the way back could not pick one point on the pixel's ray.
            glm::vec3 screen = camera->WorldToScreenPoint(p);
            ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f, what);
            glm::vec3 viewport = camera->WorldToViewportPoint(p);
            ExpectNear(camera->ViewportToWorldPoint(viewport), p, 1e-3f, what);
            ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-3f, what);
            ExpectNear(camera->ScreenToViewportPoint(screen), viewport, 1e-5f, what);
            // The ray through the point's pixel passes through the point.
            Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
            // The ray is given no depth, so the distance is found by projecting the point onto the
            // unit direction; a positive one means the point lies ahead of the origin.
            float along = glm::dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p, 2e-3f, what + " ray");
            EXPECT_GT(along, 0) << what;
        }
    }
}

TEST_F(CameraTest, ScreenPixelsCountFromTheBottomLeft) {
    camera->transform()->SetPosition({0, 0, 0});
    // glm takes w first, so this is the identity: the camera looks along +Z.
    camera->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f, "centre");
    glm::vec3 upRight = camera->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 270);
    EXPECT_GT(upRight.y, 480) << "up in the world is up on the screen";
    ExpectNear(camera->ViewportToScreenPoint({0, 0, 5}), {0, 0, 5}, 1e-4f, "bottom left");
    Ray centre = camera->ViewportPointToRay({0.5f, 0.5f});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "forward");
    EXPECT_NEAR(centre.origin.z, camera->nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, TheViewVolumeKeepsWhatTouchesItsEdgesAndDropsWhatIsJustOutside) {
    camera->transform()->SetPosition({0, 0, 0});
    camera->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    camera->farClipPlane = 100;
    const float d = 20;
    // At distance d the view reaches d * tan(fov / 2) up and down, and aspect times that to each
    // side.
    const float halfHeight = d * std::tan(glm::radians(camera->fieldOfView * 0.5f));
    const float halfWidth = halfHeight * camera->aspect();
    const float e = 0.01f;
    struct Case {
        const char* what;
        glm::vec3 lo, hi;
        bool visible;
    };
    // Boxes at the side edges have no depth and lie at z = d, so just one side plane decides. The
    // near-plane box ends at nearClipPlane - e, which needs a near plane further out than 0.01 to
    // stay a proper box.
    const Case cases[] = {
        {"touching the right edge", {halfWidth, -1, d}, {halfWidth + 1, 1, d}, true},
        {"just past the right edge", {halfWidth + e, -1, d}, {halfWidth + 1, 1, d}, false},
        {"touching the left edge", {-halfWidth - 1, -1, d}, {-halfWidth, 1, d}, true},
        {"just past the top edge", {-1, halfHeight + e, d}, {1, halfHeight + 1, d}, false},
        {"touching the bottom edge", {-1, -halfHeight - 1, d}, {1, -halfHeight, d}, true},
        {"behind the camera", {-1, -1, -5}, {1, 1, -1}, false},
        {"just before the near plane",
         {-0.1f, -0.1f, 0},
         {0.1f, 0.1f, camera->nearClipPlane - e},
         false},
        {"past the far plane", {-1, -1, 100 + e}, {1, 1, 101}, false},
        {"reaching the far plane", {-1, -1, 99}, {1, 1, 100}, true},
        {"around the camera", {-1, -1, -1}, {1, 1, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera->IsVisible(Bounds::MinMax(c.lo, c.hi)), c.visible) << c.what;
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneTaggedSo) {
    EXPECT_EQ(Camera::main(), camera);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera) << "an untagged camera is not the main one";
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), other);
    // Enabling again puts this camera behind the other, which has been enabled since it was added;
    // its earlier creation does not count.
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), other) << "the one enabled first wins";
}

}  // namespace
}  // namespace br
