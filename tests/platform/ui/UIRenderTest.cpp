#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace br {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f};

RectTransform& Child(Component& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    RectTransform& r = RectTransform::On(*GameObject::Create(name, parent.transform()));
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return r;
}

// The toolkit's list through the real renderer: a 180×320 window shows the 540×960 interface at
// a third of its size.
TEST(UIRender, TheInterfaceIsDrawnOverTheSceneWhereItsRectanglesAre) {
    RenderWorld r(180, 320);
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    UISystem::Install(r.world().engine());
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackground;

    GameObject* root = GameObject::Create("HUD");
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    const Color red(0.9f, 0.15f, 0.1f);
    Image& panel =
        *Child(*canvas, "panel", {0, 150}, {300, 150}).gameObject()->AddComponent<Image>();
    panel.shape = Image::Shape::RoundedRect;
    panel.cornerRadius = 30;
    panel.SetColor(red);

    // A picture top blue, bottom yellow must show the same way up.
    auto picture = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &picture->mutablePixels()[size_t(y * 4 + x) * 4];
            const bool top = y < 2;  // rows run top first
            p[0] = top ? 0 : 255;
            p[1] = top ? 0 : 220;
            p[2] = top ? 255 : 0;
            p[3] = 255;
        }
    picture->filter = TextureFilter::Point;
    picture->mipmaps = false;
    auto* raw =
        Child(*canvas, "picture", {0, -200}, {240, 240}).gameObject()->AddComponent<RawImage>();
    raw->texture = picture;

    // A bar hanging in the world to the right of the middle, 2 units wide, clear of the overlay.
    GameObject* over = GameObject::Create("overhead");
    over->transform()->SetLocalScale(glm::vec3(0.01f));
    over->transform()->SetPosition({2.5f, 0, 0});
    auto* world = over->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    world->rectTransform()->sizeDelta = {200, 40};
    const Color green(0.1f, 0.8f, 0.2f);
    Image& bar = *Child(*world, "bar", {0, 0}, {200, 40}).gameObject()->AddComponent<Image>();
    bar.SetColor(green);

    auto frame = r.Frame();
    ASSERT_TRUE(frame);
    // Screen points from the bottom left: the middle is (90, 160), a canvas unit a third of a
    // pixel.
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 90, 160 + 50), red)) << "the panel";
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 90 + 48, 160 + 50 + 23), kBackground))
        << "outside its rounded corner";
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 90, 160 - 67 + 20), Color(0, 0, 1)))
        << "the picture's top";
    EXPECT_TRUE(
        RenderWorld::Near(RenderWorld::At(*frame, 90, 160 - 67 - 20), Color(1, 220 / 255.0f, 0)))
        << "the picture's bottom";
    const glm::vec3 barOnScreen = camera->WorldToScreenPoint({2.5f, 0, 0});
    EXPECT_TRUE(
        RenderWorld::Near(RenderWorld::At(*frame, int(barOnScreen.x), int(barOnScreen.y)), green))
        << "the world canvas, drawn with the scene's camera";
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 5, 5), kBackground));
}

}  // namespace
}  // namespace br
