/*
 * Checks how materials are read from JSON, how bad files are reported, and how property blocks and
 * per-renderer copies leave a shared material alone. The fixture builds a small asset folder on
 * disk first and then a world rooted in it, so a test writes a file and loads it through Assets as
 * a game would. A null backend is enough, because the checks read material values and not pixels.
 * The last test uses the stored demo scene to follow static render settings through the life of
 * the scene that sets them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneRenderSettings.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/ComponentTweens.h"
#include "support/TestWorld.h"

namespace br {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    // One folder per test and process: CTest runs the cases of a suite side by side.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("br-material-test-" + std::to_string(getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Held by pointer because the folder must be filled before the world is built over it, and the
    // world must be gone before the folder is deleted.
    std::unique_ptr<TestWorld> world;

    void SetUp() override {
        // Clears what an interrupted run with the same process id may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "materials");
        // Copies the files directly inside the fixture folder; without the recursive option,
        // subfolders are not followed.
        std::filesystem::copy(TestWorld::Fixture("render/textures"), root / "textures");
        std::ofstream(root / "project.json") << R"({"scenes": ["scenes/Empty.json"]})";
        world = std::make_unique<TestWorld>(TestWorld::Options{.assets = root, .boot = false});
        world->engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullBackend>()));
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded on the next line.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "materials" / name) << text;
    }
};

TEST_F(MaterialTest, AMaterialFileSetsItsShaderPropertiesAndTexture) {
    // "wobble" and "glow" are not fields of the material; the "floats" and "colors" maps carry
    // such extra named values.
    Write("blob.json", R"({"type": "Material", "fields": {"shader": "lit", "color": "#FF66AA",
        "mainTexture": "textures/beam.png", "mainTextureOffset": [0.5, 0], "rimIntensity": 0.6,
        "floats": {"wobble": 2}, "colors": {"glow": "#00FF00"}}})");
    auto loaded = Assets::Get().Load<Material>("materials/blob.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    Material& m = *loaded.value();
    EXPECT_EQ(m.shader, ShaderKind::Lit);
    EXPECT_EQ(m.GetColor("color"), *Color::FromHex("#FF66AA"));
    // "_Color" and "_MainTex" are second names for the color and mainTexture fields.
    EXPECT_EQ(m.GetColor("_Color"), m.color);
    ASSERT_NE(m.mainTexture, nullptr);
    EXPECT_EQ(m.mainTexture->width(), 64) << "the PNG is decoded";
    EXPECT_EQ(m.GetTexture("_MainTex"), m.mainTexture);
    EXPECT_FLOAT_EQ(m.GetFloat("rimIntensity"), 0.6f);
    EXPECT_FLOAT_EQ(m.GetFloat("wobble"), 2);
    EXPECT_EQ(m.GetColor("glow"), Color(0, 1, 0));
    // A name that was never set reads as 0, so HasProperty is the way to tell it from a real zero.
    EXPECT_FLOAT_EQ(m.GetFloat("nothing"), 0);
    EXPECT_FALSE(m.HasProperty("nothing"));
    // Setting a name that has a field writes the field itself, while an unknown name such as
    // "inflate" becomes a new property.
    m.SetFloat("rimIntensity", 0.1f);
    m.SetFloat("inflate", 0.5f);
    EXPECT_FLOAT_EQ(m.rimIntensity, 0.1f);
    EXPECT_TRUE(m.HasProperty("inflate"));
    EXPECT_EQ(m.queue(), Material::kOpaqueQueue);
    // The first two numbers are the texture's scale, left at 1, and the last two are its offset
    // from the file.
    EXPECT_EQ(m.Shade().textureST, glm::vec4(1, 1, 0.5f, 0));
}

TEST_F(MaterialTest, BrokenMaterialFilesAreRefusedWithWhereAndWhat) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // A bad value is reported by its path inside the JSON, an unknown field by its name.
    const Case cases[] = {
        {R"({"type": "Material", "fields": {"shader": "shiny"}})", "/fields/shader"},
        {R"({"type": "Material", "fields": {"color": "pink"}})", "/fields/color"},
        {R"({"type": "Material", "fields": {"mainTexture": "textures/none.png"}})",
         "/fields/mainTexture"},
        {R"({"type": "Material", "fields": {"glossiness": 1}})", "glossiness"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name per case, bad0.json to bad3.json, lets the check prove that the error names
        // the very file being loaded.
        const std::string name = "bad" + std::to_string(n++) + ".json";
        Write(name, c.text);
        auto loaded = Assets::Get().Load<Material>("materials/" + name);
        // Has to be fatal, since error() is read on the next lines.
        ASSERT_FALSE(loaded.ok()) << c.text;
        EXPECT_NE(loaded.error().find(name), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.mentions), std::string::npos) << loaded.error();
    }
    // Unlike the missing none.png above, this picture exists but cannot be decoded, and the
    // message must name the picture rather than just the material.
    std::ofstream(root / "textures/broken.png") << "not a picture";
    Write("broken-texture.json",
          R"({"type": "Material", "fields": {"mainTexture": "textures/broken.png"}})");
    auto loaded = Assets::Get().Load<Material>("materials/broken-texture.json");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("broken.png: not a PNG"), std::string::npos) << loaded.error();
}

TEST_F(MaterialTest, BlocksAndInstancesChangeOneRendererAndLeaveTheSharedMaterial) {
    auto shared = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0, 0));
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->materials = b->materials = {shared};

    MaterialPropertyBlock block;
    block.SetColor("color", Color(0, 0, 1));
    block.SetFloat("rimIntensity", 0.9f);
    a->SetPropertyBlock(block);
    // The block is laid over the material's values while shading; the material itself is not
    // written, so b, which has no block, still gets red.
    ShadeParams s = shared->Shade(&a->propertyBlock());
    EXPECT_EQ(s.color, Color(0, 0, 1));
    EXPECT_FLOAT_EQ(s.rimIntensity, 0.9f);
    EXPECT_EQ(shared->Shade(&b->propertyBlock()).color, Color(1, 0, 0));

    // Asking for material() gives b a copy of its own in place of the shared one. Later calls
    // return that same copy, so the pointer kept here stays the one b uses.
    Material* own = b->material();
    own->SetColor("color", Color(0, 1, 0));
    EXPECT_EQ(shared->color, Color(1, 0, 0)) << "the shared material is untouched";
    EXPECT_NE(b->sharedMaterial(), shared);
    EXPECT_EQ(b->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), shared);

    Tweens::MaterialFloat(*own, "rimIntensity", 1, 0.5f);
    // Runs 0.6 s, past the end of the 0.5 s tween, so the value must have settled on its target.
    world->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(own->rimIntensity, 1) << "materials take the engine's tweens";
}

TEST(RenderContent, TheDemoSceneLoadsAndItsRenderSettingsLastAsLongAsItDoes) {
    // The settings are static and outlive any world, so values from an earlier test are cleared
    // first.
    RenderSettings::Reset();
    TestWorld world{{.assets = TestWorld::Fixture("render")}};
    world.engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullBackend>()));
    auto loaded = world.engine().scenes().LoadNow(0);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    auto renderers = FindObjectsOfType<MeshRenderer>();
    EXPECT_GT(renderers.size(), 10u);
    for (auto* r : renderers)
        EXPECT_NE(r->sharedMaterial(), nullptr) << r->gameObject()->name;
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    world.Step(3);
    // Switching off the object that holds the scene's settings is enough to bring the defaults
    // back; the scene itself stays loaded.
    FindObjectOfType<SceneRenderSettings>()->gameObject()->SetActive(false);
    EXPECT_FALSE(RenderSettings::fog) << "the defaults come back when the scene's settings go";
}

}  // namespace
}  // namespace br
