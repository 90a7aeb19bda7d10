// The water around a stage: its rolling surface, the look of each location, and the level
// switching it on or off as it sets the stage's look.

#include <gtest/gtest.h>

#include <memory>

#include "level/Water.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Runs one water object through its surface and then through the order in which a look is chosen:
// the stage style's material, then the entry for the location, then the renderer's own material.
TEST(WaterTest, TheSurfaceRollsAndTakesItsLocationsLook) {
    TestWorld world{{.boot = false}};
    auto* object = GameObject::Create("Water");
    object->AddComponent<MeshFilter>();
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto own = std::make_shared<Material>(), desert = std::make_shared<Material>(),
         styled = std::make_shared<Material>();
    renderer->SetSharedMaterial(own);
    auto* water = object->AddComponent<Water>();
    water->looks.push_back({Settings::LocationType::Desert, desert});
    // The mesh is asked for after the component has had a frame.
    world.Step();

    ASSERT_TRUE(water->mesh());
    EXPECT_FALSE(water->mesh()->vertices.empty());
    EXPECT_NE(water->Height(0, 0, 0), water->Height(0, 0, 1.3f)) << "it moves";
    // The height may not exceed waveHeight in either direction; the small margin allows for float
    // rounding.
    for (float t : {0.f, 0.7f, 5.f})
        EXPECT_LE(std::abs(water->Height(3, -8, t)), water->waveHeight + 1e-5);

    Settings::LocationPreset preset;
    preset.locationType = Settings::LocationType::Classic;
    water->InitializeWater(preset);
    EXPECT_EQ(water->currentMaterial(), own.get()) << "no look of its own: it keeps its own";
    preset.locationType = Settings::LocationType::Desert;
    water->InitializeWater(preset);
    EXPECT_EQ(water->currentMaterial(), desert.get());
    // The preset is still Desert, which has an entry of its own, so this shows the style winning
    // over a look that also matches.
    preset.stageStyle.waterMaterial = styled;
    water->InitializeWater(preset);
    EXPECT_EQ(water->currentMaterial(), styled.get()) << "the style's water comes first";

    water->DisableWater();
    EXPECT_FALSE(object->activeSelf());
    // Initializing must switch the object back on, or water hidden for one stage would stay hidden
    // for the next.
    water->InitializeWater(preset);
    EXPECT_TRUE(object->activeSelf());
}

// The shipped stages: the Classic location has water, the Desert location has none.
TEST(WaterTest, TheLevelShowsTheWaterOnlyWhereItsLocationHasSome) {
    // A fresh world for each counter keeps the first stage's water out of the second check.
    for (const auto& [stage, shown] : {std::pair{0, true}, std::pair{11, false}}) {
        TestWorld world{{.systems = true}};
        Prefs::SetInt("Stage", stage);
        world.LoadScene("Game");
        world.Step(2);
        // The search includes inactive objects; otherwise the hidden water of the second case
        // would not be found and the test would fail before its real check.
        Water* water = FindObjectOfType<Water>(true);
        ASSERT_TRUE(water) << "stage counter " << stage;
        EXPECT_EQ(water->gameObject()->activeSelf(), shown) << "stage counter " << stage;
    }
}

}  // namespace
}  // namespace br
