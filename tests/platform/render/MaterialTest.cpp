/*
 * Follows a material from its JSON file to the values a renderer draws with. Assets loads it,
 * renderers share it, and a property block or a renderer's own copy changes the look of one of
 * them; Shade then gives the resulting values. Those values are what the tests compare, as the
 * render system runs on a NullBackend. Most tests write their content into a temporary folder
 * first, while the last one loads a scene from the fixture content.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneRenderSettings.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/ComponentTweens.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Gives each test its own asset folder with a world reading from it. A test may add files after
// SetUp, as long as they are written before the Load that needs them.
class MaterialTest : public ::testing::Test {
protected:
    // One folder per test and process: CTest runs the cases of a suite side by side.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("br-material-test-" + std::to_string(getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Held by pointer so that its life can be set by hand: it is made once the folder is filled
    // and ended before the folder is removed.
    std::unique_ptr<TestWorld> world;

    void SetUp() override {
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "materials");
        std::filesystem::copy(TestWorld::Fixture("render/textures"), root / "textures");
        std::ofstream(root / "project.json") << R"({"scenes": ["scenes/Empty.json"]})";
        world = std::make_unique<TestWorld>(TestWorld::Options{.assets = root, .boot = false});
        world->engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullBackend>()));
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary, so the file is written out and closed when the statement ends,
    // and a Load on the next line reads all of it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "materials" / name) << text;
    }
};

TEST_F(MaterialTest, AMaterialFileSetsItsShaderPropertiesAndTexture) {
    Write("blob.json", R"({"type": "Material", "fields": {"shader": "lit", "color": "#FF66AA",
        "mainTexture": "textures/beam.png", "mainTextureOffset": [0.5, 0], "rimIntensity": 0.6,
        "floats": {"wobble": 2}, "colors": {"glow": "#00FF00"}}})");
    auto loaded = Assets::Get().Load<Material>("materials/blob.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    Material& m = *loaded.value();
    EXPECT_EQ(m.shader, ShaderKind::Lit);
    // The file's name for a property and its underscored shader name, such as color and _Color,
    // reach the same value.
    EXPECT_EQ(m.GetColor("color"), *Color::FromHex("#FF66AA"));
    EXPECT_EQ(m.GetColor("_Color"), m.color);
    ASSERT_NE(m.mainTexture, nullptr);
    EXPECT_EQ(m.mainTexture->width(), 64) << "the PNG is decoded";
    EXPECT_EQ(m.GetTexture("_MainTex"), m.mainTexture);
    EXPECT_FLOAT_EQ(m.GetFloat("rimIntensity"), 0.6f);
    EXPECT_FLOAT_EQ(m.GetFloat("wobble"), 2);
    EXPECT_EQ(m.GetColor("glow"), Color(0, 1, 0));
    // A float that was never set reads as 0, so only HasProperty can tell it from one set to 0.
    EXPECT_FLOAT_EQ(m.GetFloat("nothing"), 0);
    EXPECT_FALSE(m.HasProperty("nothing"));
    // Setting by name writes through to the rimIntensity field. A name the file does not mention,
    // such as inflate, exists once it is set.
    m.SetFloat("rimIntensity", 0.1f);
    m.SetFloat("inflate", 0.5f);
    EXPECT_FLOAT_EQ(m.rimIntensity, 0.1f);
    EXPECT_TRUE(m.HasProperty("inflate"));
    EXPECT_EQ(m.queue(), Material::kOpaqueQueue);
    // Scale comes first and offset second: the scale is left at 1, 1 and the file's offset is 0.5,
    // 0.
    EXPECT_EQ(m.Shade().textureST, glm::vec4(1, 1, 0.5f, 0));
}

TEST_F(MaterialTest, BrokenMaterialFilesAreRefusedWithWhereAndWhat) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"type": "Material", "fields": {"shader": "shiny"}})", "/fields/shader"},
        {R"({"type": "Material", "fields": {"color": "pink"}})", "/fields/color"},
        {R"({"type": "Material", "fields": {"mainTexture": "textures/none.png"}})",
         "/fields/mainTexture"},
        {R"({"type": "Material", "fields": {"glossiness": 1}})", "glossiness"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets a file name of its own, so the name looked for in the error can only be
        // this case's.
        const std::string name = "bad" + std::to_string(n++) + ".json";
        Write(name, c.text);
        auto loaded = Assets::Get().Load<Material>("materials/" + name);
        ASSERT_FALSE(loaded.ok()) << c.text;
        EXPECT_NE(loaded.error().find(name), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.mentions), std::string::npos) << loaded.error();
    }
    // Unlike none.png above, this file exists, so the load gets as far as decoding it. The error
    // then has to name the picture, not just the material that refers to it.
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
    // Both renderers hold the same pointer, so a write that reached the shared material would show
    // on both.
    a->materials = b->materials = {shared};

    MaterialPropertyBlock block;
    block.SetColor("color", Color(0, 0, 1));
    block.SetFloat("rimIntensity", 0.9f);
    // The block's _Amount comes out of Shade as dissolve, and 1.5 passes through without being cut
    // to 1.
    block.SetFloat("_Amount", 1.5f);
    a->SetPropertyBlock(block);
    ShadeParams s = shared->Shade(&a->propertyBlock());
    EXPECT_EQ(s.color, Color(0, 0, 1));
    EXPECT_FLOAT_EQ(s.rimIntensity, 0.9f);
    EXPECT_FLOAT_EQ(s.dissolve, 1.5f);
    // No block was set on B, so its empty one overrides nothing and the shared red remains.
    EXPECT_EQ(shared->Shade(&b->propertyBlock()).color, Color(1, 0, 0));

    // The first call puts a copy into B's slot and returns it. From then on sharedMaterial gives
    // that copy too, which is why it no longer equals the shared one.
    Material* own = b->material();
    own->SetColor("color", Color(0, 1, 0));
    EXPECT_EQ(shared->color, Color(1, 0, 0)) << "the shared material is untouched";
    EXPECT_NE(b->sharedMaterial(), shared);
    EXPECT_EQ(b->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), shared);

    // The tween lasts 0.5 seconds and the world is stepped for 0.6, so it has ended and the value
    // is its target of 1.
    Tweens::MaterialFloat(*own, "rimIntensity", 1, 0.5f);
    world->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(own->rimIntensity, 1) << "materials take the engine's tweens";

    // A splat's projector fades its own copy; one with no material copies the soft shadow.
    auto* splat = GameObject::Create("Splat")->AddComponent<Projector>();
    auto* other = GameObject::Create("Other")->AddComponent<Projector>();
    splat->material = other->material = shared;
    // As with a renderer, the first call replaces the projector's material with a copy, so the
    // alpha of 0 stays off the shared one and off the other projector.
    splat->ownMaterial()->color.a = 0;
    EXPECT_EQ(splat->ownMaterial(), splat->material.get());
    EXPECT_FLOAT_EQ(shared->color.a, 1);
    EXPECT_EQ(other->material, shared);
    other->material = nullptr;
    EXPECT_EQ(other->ownMaterial()->color, Projector::DefaultShadow().color);
}

// The dissolve, the flash and the glass as the armour tweens them, on two copies of one prefab.
TEST_F(MaterialTest, TwoCopiesOfOnePrefabDissolveAndFlashEachOnItsOwnMaterial) {
    Write("metal.json", R"({"type": "Material", "fields": {"floats": {"_Amount": 0}}})");
    Write("glass.json", R"({"type": "Material", "fields": {"shader": "transparent",
        "color": [0.6, 0.8, 1, 0.8]}})");
    Write("flash.json", R"({"type": "Material", "fields": {"floats": {"_Blend": 0}}})");
    std::filesystem::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs/Shield.json") << R"({"prefab": {"name": "Shield",
        "components": [{"type": "MeshFilter", "fields": {"primitive": "box"}},
            {"type": "MeshRenderer", "fields": {
                "materials": ["materials/metal.json", "materials/glass.json"]}}]}})";
    auto prefab = Assets::Get().Load<Prefab>("prefabs/Shield.json");
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    auto metal = Assets::Get().Load<Material>("materials/metal.json").value();
    auto glass = Assets::Get().Load<Material>("materials/glass.json").value();
    auto flash = Assets::Get().Load<Material>("materials/flash.json").value();
    auto* a = Instantiate(*prefab.value())->GetComponent<MeshRenderer>();
    auto* b = Instantiate(*prefab.value())->GetComponent<MeshRenderer>();
    ASSERT_EQ(a->materials.size(), 2u);
    // Reads the slot at the moment of the call, so it follows the renderer when a copy or another
    // material is put there.
    auto drawn = [](const MeshRenderer* r, size_t i) { return r->materials[i]->Shade(); };

    Material* dissolving = a->material();
    dissolving->SetFloat("_Amount", 2);
    // Linear from 2 to 0 over 2 seconds, so it stands at 1 after one second. Another ease could be
    // elsewhere by then; the tolerance allows for the length of a frame.
    Tweens::MaterialFloat(*dissolving, "_Amount", 0, 2).SetEase(Ease::Linear);
    world->StepSeconds(1);
    EXPECT_NEAR(drawn(a, 0).dissolve, 1, 0.05f) << "half way in";
    EXPECT_FLOAT_EQ(drawn(b, 0).dissolve, 0) << "the other shield is whole";
    EXPECT_FLOAT_EQ(metal->GetFloat("_Amount"), 0) << "and so is the asset";
    // B gets its copy only here, after A's has been changed, and both calls must return the same
    // pointer.
    EXPECT_EQ(b->material(), b->material()) << "one copy, made once";
    EXPECT_NE(b->material(), dissolving);

    // Copies are made slot by slot: this one is for the glass and leaves the dissolving copy in
    // slot 0 alone.
    Material* pane = a->material(1);
    ASSERT_NE(pane, nullptr);
    pane->color.a = 0;
    EXPECT_FLOAT_EQ(drawn(a, 1).color.a, 0) << "the glass being faded in";
    EXPECT_FLOAT_EQ(drawn(b, 1).color.a, 0.8f);
    EXPECT_FLOAT_EQ(glass->color.a, 0.8f);
    EXPECT_EQ(a->material(2), nullptr) << "no third slot";

    // A hit gives the piece the flash material, as the asset or straight into the list: the
    // copy tweened is made from it, and is what is drawn.
    for (bool assigned : {false, true}) {
        // On the second pass the slot holds the flash copy from the first, and the asset is
        // written over it directly. material() has to notice that its copy is no longer in the
        // slot and make a new one; handing back the old copy would leave the asset being drawn,
        // with a flash of 0.
        if (assigned)
            a->materials[0] = flash;
        else
            a->SetSharedMaterial(flash);
        Material* flashing = a->material();
        EXPECT_NE(flashing, flash.get()) << (assigned ? "assigned" : "SetSharedMaterial");
        flashing->SetFloat("_Blend", 0.45f);
        EXPECT_FLOAT_EQ(drawn(a, 0).flash, 0.45f);
        EXPECT_FLOAT_EQ(flash->GetFloat("_Blend"), 0);
    }
    // B's slot 0 still holds its copy of the metal, so nothing of the flash reaches it.
    EXPECT_FLOAT_EQ(drawn(b, 0).flash, 0);

    // A copy of a piece that already has its own material starts from that look but gets
    // its own on first use.
    auto* c = Instantiate(*a->gameObject())->GetComponent<MeshRenderer>();
    // Until first use both renderers point at A's copy. So it is not enough for material() to know
    // that a material is a copy; it must know whose, or C's change below would show on A.
    EXPECT_EQ(c->sharedMaterial(), a->sharedMaterial());
    c->material()->SetFloat("_Blend", 1);
    EXPECT_FLOAT_EQ(drawn(a, 0).flash, 0.45f);
}

TEST(RenderContent, TheDemoSceneLoadsAndItsRenderSettingsLastAsLongAsItDoes) {
    // These settings are static and outlive a world, so values left by an earlier test in the same
    // process are dropped first.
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
    // Fog is checked with no frame in between, so switching the object off must itself bring the
    // defaults back.
    FindObjectOfType<SceneRenderSettings>()->gameObject()->SetActive(false);
    EXPECT_FALSE(RenderSettings::fog) << "the defaults come back when the scene's settings go";
}

}  // namespace
}  // namespace br
