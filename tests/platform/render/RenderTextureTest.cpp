/*
 * Checks that a camera can draw a model into a texture which the interface then shows as an image,
 * while the main camera leaves that model out. The drawing tests install the interface system, add
 * a stage and a preview, and read pixels from the finished frame. The others look at the camera
 * mask of the real game scene, at a headless run, and at the size limits for textures loaded from
 * assets.
 */
#include <gtest/gtest.h>

#include "RenderWorld.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

namespace br {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f};
const Color kModel{0.9f, 0.15f, 0.1f};
const Color kStage{0.1f, 0.8f, 0.2f};
// A layer's index, not a mask: shifted, it gives the bit 1 << 5 = 32.
constexpr int kUILayer = 5;

GameObject* AddShape(PrimitiveType type, glm::vec3 at, float scale, Color color,
                     Transform* parent = nullptr) {
    // Position and scale are local, so under a parent they count in the parent's units; without
    // one they are world values.
    auto* o = GameObject::Create("Shape", parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(glm::vec3(scale));
    o->AddComponent<MeshFilter>()->primitive = type;
    o->AddComponent<MeshRenderer>()->materials = {
        std::make_shared<Material>(ShaderKind::Unlit, color)};
    return o;
}

// The stage as the game has it: a main camera that leaves out the "UI" layer, a box on the
// default layer filling the middle of its view, and a model on "UI" right in front of it.
Camera* AddStage() {
    auto* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform()->SetPosition({0, 0, -10});
    auto* camera = o->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackground;
    camera->cullingMask = ~(1u << kUILayer);
    AddShape(PrimitiveType::Box, {0, 0, 3}, 3, kStage);
    // With a radius of 1 around z = 0 it stands before the box, whose front is at z = 1.5. If the
    // mask failed, the middle of the view would show the model's colour.
    AddShape(PrimitiveType::Sphere, {0, 0, 0}, 2, kModel)->SetLayer(kUILayer);
    return camera;
}

// The shop's preview as its prefab builds it, in a 540×960 interface: the image in the top
// left corner of the screen, a model on the "UI" layer under its holder, scaled up as the shop
// scales its skins.
RectTransform& AddPreview() {
    GameObject* root = GameObject::Create("UI");
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    auto prefab = Assets::Get().Load<Prefab>("prefabs/ui/ShopPreview");
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // reference, so these are EXPECT.
    EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
    GameObject* preview = Instantiate(*prefab.value(), canvas->transform());
    RectTransform& rect = *RectTransform::Of(preview);
    // Anchors and pivot all sit in the parent's top left corner, so a position of zero puts the
    // image's own corner there. As the two anchors coincide, sizeDelta is the full size.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0, 1);
    rect.anchoredPosition = glm::vec2(0);
    rect.sizeDelta = glm::vec2(240);
    Transform* holder = preview->transform()->Find("previewHolder");
    EXPECT_NE(holder, nullptr);
    EXPECT_NE(RectTransform::Of(holder->gameObject()), nullptr) << "the shop holds it as one";
    // The holder works in canvas units, where a sphere one unit wide would be a speck; the scale
    // makes it 100 wide.
    GameObject* model = AddShape(PrimitiveType::Sphere, {0, 0, 0}, 100, kModel, holder);
    model->SetLayer(kUILayer);
    return rect;
}

TEST(RenderTexture, AModelOnTheUILayerShowsInItsImageAndNotInTheMainView) {
    for (int msaa : {0, 4}) {
        SCOPED_TRACE(testing::Message() << msaa << "x multisampling");
        RenderWorld r(180, 320, msaa);
        ASSERT_TRUE(r.ready());
        RenderSettings::Reset();
        // Goes in before the first frame, as the canvas is laid out and drawn by this system.
        UISystem::Install(r.world().engine());
        Camera* main = AddStage();
        AddPreview();
        auto frame = r.Frame();
        ASSERT_TRUE(frame);

        // The image covers 80×80 pixels from the top left (a canvas unit is a third of one).
        const int top = frame->height() - 1;
        EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 40, top - 40), kModel))
            << "the model in the middle of its image";
        EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 3, top - 3), kBackground))
            << "the image's corner is clear: the screen behind it shows";
        const glm::vec3 middle = main->WorldToScreenPoint({0, 0, 0});
        EXPECT_TRUE(
            RenderWorld::Near(RenderWorld::At(*frame, int(middle.x), int(middle.y)), kStage))
            << "the main camera draws the stage and not the model on \"UI\" in front of it";
        // One view for the main camera and one for the preview's.
        EXPECT_EQ(r.render().stats().views, 2);
    }
}

TEST(RenderTexture, AHalfClearModelComposesOverTheScreenAsIfDrawnOnIt) {
    RenderWorld r(180, 320);
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    UISystem::Install(r.world().engine());
    AddStage();
    RectTransform& image = AddPreview();
    // The model that AddPreview hung under the holder.
    auto* model = image.transform()->Find("previewHolder")->GetChild(0)->gameObject();
    model->GetComponent<MeshRenderer>()->materials = {std::make_shared<Material>(
        ShaderKind::Transparent, Color(kModel.r, kModel.g, kModel.b, 0.5f))};
    auto frame = r.Frame();
    ASSERT_TRUE(frame);
    // In red this is (0.9 + 0.1) / 2 = 0.5. If the image's alpha were applied a second time to
    // colour already weighted by it, red would be 0.9 / 4 + 0.1 / 2 = 0.275, which is the
    // darkening looked for here.
    const Color half((kModel.r + kBackground.r) / 2, (kModel.g + kBackground.g) / 2,
                     (kModel.b + kBackground.b) / 2);
    const Color seen = RenderWorld::At(*frame, 40, frame->height() - 1 - 40);
    EXPECT_TRUE(RenderWorld::Near(seen, half))
        << "half the model and half the screen behind the image, not darker: " << seen.r << ", "
        << seen.g << ", " << seen.b;
}

TEST(RenderTexture, TheImageFramesTheModelAlikeOnEveryScreenSize) {
    // The interface scales with the screen; the model's share of its image stays the same.
    float share[2] = {};
    const glm::ivec2 screens[] = {{180, 320}, {360, 640}};
    for (int i = 0; i < 2; ++i) {
        RenderWorld r(screens[i].x, screens[i].y);
        ASSERT_TRUE(r.ready());
        RenderSettings::Reset();
        UISystem::Install(r.world().engine());
        AddStage();
        RectTransform& image = AddPreview();
        r.Frame();  // the interface is laid out for this screen as the first frame is drawn
        auto frame = r.Frame();
        ASSERT_TRUE(frame);
        // The canvas is 540 units wide, so 240 units are 80 pixels on the screen 180 wide and 160
        // on the one 360 wide.
        const int side = int(image.rect().width * float(screens[i].x) / 540.0f);
        const int top = frame->height() - 1;
        int covered = 0;
        for (int x = 0; x < side; ++x)
            covered += RenderWorld::Near(RenderWorld::At(*frame, x, top - side / 2), kModel);
        // The covered part of the image's middle row, as a share of its width, so that both
        // screens can be compared directly.
        share[i] = float(covered) / float(side);
    }
    EXPECT_GT(share[0], 0.1f) << "the model is in its image";
    EXPECT_NEAR(share[0], share[1], 0.05f);
}

TEST(RenderTexture, TheGameCameraLeavesOutTheUILayer) {
    TestWorld world({.systems = true});
    world.LoadScene("Game");
    ASSERT_NE(Camera::main(), nullptr);
    // The stage built above assumes this mask; here the authored scene is held to it.
    EXPECT_FALSE(Camera::main()->SeesLayer(Layers::NameToLayer("UI")));
    EXPECT_TRUE(Camera::main()->SeesLayer(Layers::NameToLayer("Default")));
    EXPECT_TRUE(Camera::main()->SeesLayer(Layers::NameToLayer("Enemy")));
}

TEST(RenderTexture, AHeadlessFrameBuildsNoViewAtAll) {
    TestWorld world({.boot = false});
    world.engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullBackend>()));
    AddStage();
    auto* preview = GameObject::Create("Preview Camera");
    auto* camera = preview->AddComponent<Camera>();
    // Set up like a real preview, so that a missing view is due to the headless run and not to an
    // idle camera.
    camera->targetTexture = std::make_shared<RenderTexture>(64, 64);
    camera->cullingMask = 1u << kUILayer;
    world.Step(3);
    auto& render = RenderSystem::Get();
    EXPECT_TRUE(render.lastFrame().views.empty()) << "no camera is prepared, the preview's neither";
    // The backend still receives each of the three frames, only without views. The cast relies on
    // the backend handed over above.
    EXPECT_EQ(static_cast<NullBackend&>(render.backend()).framesSeen, 3u);
}

TEST(RenderTexture, AnAuthoredSizeOutsideTheDeviceLimitsIsRefused) {
    TestWorld world({.assets = TestWorld::Fixture("render/targets"), .boot = false});
    auto good = Assets::Get().Load<RenderTexture>("Good");
    ASSERT_TRUE(good.ok()) << (good.ok() ? "" : good.error());
    EXPECT_EQ(good.value()->width(), 320);
    EXPECT_EQ(good.value()->height(), 200);
    // A render texture has a size as soon as it is loaded but holds no pixels in main memory.
    EXPECT_TRUE(good.value()->pixels().empty()) << "its pixels live on the device";
    for (const char* file : {"Zero", "Huge"}) {
        auto bad = Assets::Get().Load<RenderTexture>(file);
        ASSERT_FALSE(bad.ok()) << file;
        // The message must name the file and the allowed range, so that whoever wrote the asset
        // can find and correct it.
        EXPECT_NE(bad.error().find(std::string("assets/") + file + ".json"), std::string::npos)
            << bad.error();
        EXPECT_NE(bad.error().find("a size in pixels from 1 to 4096"), std::string::npos)
            << bad.error();
    }
}

}  // namespace
}  // namespace br
