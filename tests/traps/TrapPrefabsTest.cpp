// The trap prefabs the stages place, fired in the engine as a stage stands them: each kind's
// motion must carry its volume through an enemy where the stage puts the walk, and past one
// standing clear of it; the button must light and go dark again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "traps/TrapRig.h"

namespace br {
namespace {

// A kind as the stages stand it: turned (about y) so its strike crosses the walk, an enemy in
// that strike and one clear of it, both offsets from the trap's root in the world.
struct PrefabRow {
    const char* prefab;
    float yaw;
    glm::vec3 inSweep, beside;
};

const std::vector<PrefabRow>& Rows() {
    static const std::vector<PrefabRow> rows = {
        // Flat in the floor across the walk; its turning end comes up through the feet.
        {"Resources/Traps/Knife", 0, {0, 0, 0.9f}, {4.5f, 0, 0.9f}},
        // At the edge, facing the middle (+x): the swing lays it across towards +x.
        {"Resources/Traps/Axe", 90, {2.6f, 0, 0}, {2.6f, 0, 3}},
        {"Resources/Traps/Hammer", 90, {2.6f, 0, 0}, {2.6f, 0, 3}},
        {"Resources/Traps/Japan Press", 90, {3.2f, 0, 0}, {3.2f, 0, 3}},
        {"Resources/Traps/Spike", 0, {0, 0, 0}, {4.5f, 0, 0}},
        // At the edge, firing along its line of fire across the middle.
        {"Resources/Traps/Cannon", 90, {3, 0, 0}, {3, 0, 3}},
        // At the edge, blowing along its -z: turned away from the middle.
        {"Resources/Traps/Fan", -90, {2.5f, 0, 0}, {2.5f, 0, 3}},
    };
    return rows;
}

class TrapPrefabsTest : public TrapRig {
public:
    GameObject* Place(const std::string& path, Transform* parent, glm::vec3 at, float yaw) {
        auto prefab = Assets::Get().Load<Prefab>(path);
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        if (!prefab.ok()) return nullptr;
        GameObject* o =
            Instantiate(*prefab.value(), at, glm::quat(glm::radians(glm::vec3(0, yaw, 0))), parent);
        return o;
    }
};

TEST_F(TrapPrefabsTest, EachKindStoodAsTheStagesStandItKillsInItsStrikeAndSparesBeside) {
    for (size_t i = 0; i < Rows().size(); ++i) {
        const PrefabRow& row = Rows()[i];
        SCOPED_TRACE(row.prefab);
        const glm::vec3 site = kSite + glm::vec3(0, 0, 30.f * float(i));
        GameObject* traps = GameObject::Create("Traps");
        traps->transform()->SetPosition(site);
        GameObject* trapObject = Place(row.prefab, traps->transform(), site, row.yaw);
        GameObject* buttonObject =
            Place("Resources/Traps/Button", nullptr, site + glm::vec3(-3, 0, -4), 0);
        ASSERT_TRUE(trapObject && buttonObject);
        auto* button = buttonObject->GetComponent<TrapActivator>();
        Trap* trap = trapObject->GetComponent<Trap>();
        ASSERT_TRUE(button && trap);
        EXPECT_EQ(buttonObject->layer(), kTrapLayer);
        button->parentTraps = traps->transform();
        button->GetTraps();
        ASSERT_EQ(button->traps.size(), 1u);

        Enemy* victim = SpawnEnemy(site + row.inSweep);
        Enemy* bystander = SpawnEnemy(site + row.beside);
        ASSERT_TRUE(victim && bystander);
        world.Step(2);
        const auto idle = button->button->materials.front();
        Beam(*button);
        world.Step();
        EXPECT_NE(button->button->materials.front(), idle) << "lit while pressed";
        ASSERT_TRUE(WaitForEnd(*trap));
        // A fan's catch dies a moment after it lets go.
        EXPECT_TRUE(world.StepUntil([&] { return victim->dead; }, 3));
        EXPECT_FALSE(bystander->dead);
        User::instance->Slowmotion(1, 0, false, 0, false);
        EXPECT_TRUE(world.StepUntil([&] { return !button->isPressed; }, 10)) << "dark again";
        EXPECT_EQ(button->button->materials.front(), idle);
    }
}

}  // namespace
}  // namespace br
