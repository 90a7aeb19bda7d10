#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/Player.h"
#include "core/User.h"
#include "level/DynamicObjectsEditor.h"
#include "level/DynamicTrack.h"
#include "level/ProceduralGenerator.h"
#include "platform/content/Json.h"
#include "platform/content/ObjectLoader.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Spline.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// The root is created in the prefab's own storage and not in the active scene, so RootsNamed finds
// only the copies that were spawned from it. A rotation given here lets a test tell the template's
// rotation from the one a point asks for.
std::shared_ptr<Prefab> Template(const std::string& name, glm::vec3 euler = glm::vec3(0)) {
    auto prefab = std::make_shared<Prefab>(name);
    GameObject* root = GameObject::CreateIn(prefab->storage(), name, nullptr);
    root->transform()->SetEulerAngles(euler);
    prefab->SetRoot(root);
    return prefab;
}

// The root objects of the scene of this name.
std::vector<GameObject*> RootsNamed(const std::string& name) {
    std::vector<GameObject*> found;
    for (Transform* root : SceneManager::GetActiveScene().roots())
        if (root->gameObject()->name == name) found.push_back(root->gameObject());
    return found;
}

// Members are initialised in the order they are declared, so the world has to stay first: the
// initialisers below it already create objects.
class GeneratedTracksTest : public ::testing::Test {
protected:
    TestWorld world{{.boot = false}};
    GameObject* manager = GameObject::Create("User");
    User* user = manager->AddComponent<User>();
    GameObject* fighter = GameObject::Create("Fighter");

    // The manager is switched off before the first world step, and the instance pointer is then
    // set by hand. Derived fixtures must call this before adding their own objects.
    void SetUp() override {
        manager->SetActive(false);  // a bare stand-in: only its player and running flag
        User::instance = user;
        user->player = fighter->AddComponent<Player>();
        user->gameIsRunning = true;
    }
    // One call is exactly one frame at the new position, so a test can count what a single frame
    // adds.
    void WalkTo(float z) {
        fighter->transform()->SetPosition({0, 0, z});
        world.Step();
    }
};

// ---- DynamicTrack -----------------------------------------------------------------------

class DynamicTrackTest : public GeneratedTracksTest {
protected:
    DynamicTrack* track = nullptr;

    // The last point lies off to the side, so the path is not one straight line and the heading at
    // a far distance is worth checking.
    void SetUp() override {
        GeneratedTracksTest::SetUp();
        GameObject* holder = GameObject::Create("Track");
        auto* spline = holder->AddComponent<Spline>();
        spline->SetPoints({{0, 0, 0}, {0, 0, 50}, {20, 0, 100}});
        track = holder->AddComponent<DynamicTrack>();
        track->spline = spline;
    }
    // Every slot is raised by one unit, so a laid object that ignored its offset would miss the
    // expected position.
    void AddSlot(float placement, std::vector<std::shared_ptr<Prefab>> prefabs,
                 bool disabled = false) {
        track->stageSpawns.push_back({.spawnName = "slot",
                                      .placement = placement,
                                      .offset = {0, 1, 0},
                                      .prefabs = std::move(prefabs),
                                      .disabled = disabled});
    }
    // Five steps outlast the wait before laying: after three frames the track is still empty,
    // after five it is filled.
    void Generate(const std::string& banned) {
        track->GenerateStage(banned);
        world.Step(5);
    }
    std::vector<std::string> LaidNames() const {
        std::vector<std::string> names;
        for (const auto& o : track->stageObjects)
            if (o) names.push_back(o->name);
        return names;
    }
};

TEST_F(DynamicTrackTest, WaitsFourFrameEndsThenLaysEverySlotOnTheSpline) {
    AddSlot(10, {Template("a")});
    AddSlot(75, {Template("b")});
    track->GenerateStage("");
    world.Step(3);
    EXPECT_TRUE(track->stageObjects.empty()) << "still waiting";
    world.Step(2);
    ASSERT_EQ(LaidNames(), (std::vector<std::string>{"a", "b"}));
    const Spline& spline = *track->spline;
    const Transform& second = *track->stageObjects[1]->transform();
    EXPECT_EQ(second.parent(), track->transform());
    EXPECT_EQ(second.localPosition(), spline.GetPositionAtDistance(75) + glm::vec3(0, 1, 0));
    // Orientation is looked up by relative position, not by distance, hence the conversion. A dot
    // product near 1 between two unit quaternions means the same rotation.
    const glm::quat heading = spline.GetOrientation(spline.DistanceToRelative(75));
    EXPECT_NEAR(glm::dot(second.localRotation(), heading), 1, 1e-5f);
}

// With "a,b" banned, the first two slots are skipped whole although each also offers "ok", which
// leaves one object from the third. With nothing banned all three slots lay one. Only their number
// is checked then, as two of them have more than one candidate.
TEST_F(DynamicTrackTest, ABannedNameSkipsEverySlotHoldingItAndASecondRunReplacesTheFirst) {
    AddSlot(5, {Template("a"), Template("ok")});
    AddSlot(15, {Template("ok"), Template("b")});
    AddSlot(25, {Template("ok")});
    Generate("a,b");
    EXPECT_EQ(LaidNames(), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(track->bannedSpawns, "a,b");
    // Copied out before the second run changes the list; the reference turns false once its object
    // is destroyed.
    const Ref<GameObject> first = track->stageObjects[0];

    Generate("");
    EXPECT_EQ(LaidNames().size(), 3u);
    world.Step();
    EXPECT_FALSE(first) << "the first generation is gone";
}

TEST_F(DynamicTrackTest, DisabledSlotsEmptyPicksAndSlotsWithoutCandidatesLayNothing) {
    AddSlot(5, {Template("a")}, /*disabled=*/true);
    // This slot has one candidate that is null, while the next has no candidates at all.
    AddSlot(10, {nullptr});
    AddSlot(15, {});
    Generate("");
    EXPECT_TRUE(track->stageObjects.empty());
}

// The error must carry the path to the missing field within the JSON, down to the component's
// index, so that an author can find the place.
TEST(DynamicTrackContent, ATrackWithoutItsSplineIsRefusedAtLoad) {
    TestWorld world{{.boot = false}};
    Scene scene("t", -1, false);
    auto built = ObjectLoader::BuildScene(
        nlohmann::json::parse(R"({"objects": [{"components": [{"type": "DynamicTrack"}]}]})"),
        "t.json", scene);
    ASSERT_FALSE(built.ok());
    EXPECT_NE(built.error().find("/objects/0/components/0/fields/spline"), std::string::npos)
        << built.error();
}

// ---- ProceduralGenerator ----------------------------------------------------------------

TEST_F(GeneratedTracksTest, TilesAppearOneAFrameAsTheFighterNearsTheEnd) {
    // Tiles are 10 long with a gap of 2, so they stand 12 apart: z 10, 22 and 34. The wall stands
    // at finalDistance from the first frame, however many tiles there are.
    auto* generator = GameObject::Create("Generator")->AddComponent<ProceduralGenerator>();
    generator->space = 2;
    for (const char* name : {"t0", "t1", "t2"})
        generator->tiles.push_back({Template(name), 10});
    generator->wall = Template("wall");
    generator->finalDistance = 200;
    world.Step();
    ASSERT_EQ(generator->generatedTiles.size(), 1u);
    EXPECT_EQ(generator->generatedTiles[0]->transform()->position().z, 10);
    ASSERT_EQ(generator->generatedWalls.size(), 1u);
    EXPECT_EQ(generator->generatedWalls[0]->transform()->position().z, 200);

    WalkTo(157.9f);
    EXPECT_EQ(generator->generatedTiles.size(), 1u);
    WalkTo(158);
    ASSERT_EQ(generator->generatedTiles.size(), 2u);
    EXPECT_EQ(generator->generatedTiles[1]->transform()->position().z, 22);
    // The second tile came at 158, yet 169.9 does not bring the third: the trigger point moves on
    // with each tile laid.
    WalkTo(169.9f);
    EXPECT_EQ(generator->generatedTiles.size(), 2u);
    WalkTo(500);
    ASSERT_EQ(generator->generatedTiles.size(), 3u) << "one a frame";
    EXPECT_EQ(generator->generatedTiles[2]->transform()->position().z, 34);
    // All three entries are used up, so going further adds nothing; the list does not start again.
    WalkTo(900);
    EXPECT_EQ(generator->generatedTiles.size(), 3u);
}

TEST_F(GeneratedTracksTest, WithoutTilesOnlyTheWallStands) {
    auto* generator = GameObject::Create("Generator")->AddComponent<ProceduralGenerator>();
    generator->wall = Template("wall");
    generator->finalDistance = 50;
    world.Step();
    // The fighter is now far past the wall at 50, and still no second one appears.
    WalkTo(400);
    EXPECT_TRUE(generator->generatedTiles.empty());
    EXPECT_EQ(generator->generatedWalls.size(), 1u);
}

// ---- DynamicObjectsEditor ---------------------------------------------------------------

TEST_F(GeneratedTracksTest, APointFillsOnceWithItsLocalEulerAngles) {
    // The point is at z 50 with a load distance of 20: from 0 it is 50 away and stays empty, from
    // 31 it is 19 away and fills.
    auto* editor = GameObject::Create("Spawner")->AddComponent<DynamicObjectsEditor>();
    DynamicObjectsEditor::DynamicObjectGroup group;
    group.prefab = Template("tree", {0, 30, 0});
    group.dynamicLoadDistance = 20;
    group.dynamicPoints.push_back({.point = {0, 0, 50}, .rot = {0, 90, 0}});
    editor->groups.push_back(group);
    auto count = [] { return RootsNamed("tree").size(); };

    WalkTo(0);
    EXPECT_EQ(count(), 0u);
    WalkTo(31);
    EXPECT_EQ(count(), 1u);
    const auto& point = editor->groups[0].dynamicPoints[0];
    EXPECT_TRUE(point.done);
    EXPECT_TRUE(point.isChekPoint);
    const glm::vec3 euler = RootsNamed("tree")[0]->transform()->localEulerAngles();
    // The point's 90 degrees replace the template's 30; adding them would give 120.
    EXPECT_NEAR(euler.y, 90, 1e-3f);
    WalkTo(0);
    WalkTo(50);
    EXPECT_EQ(count(), 1u) << "walking away and back fills nothing more";
}

TEST_F(GeneratedTracksTest, LoadDistanceZeroFillsOnlyByRespawn) {
    auto* editor = GameObject::Create("Spawner")->AddComponent<DynamicObjectsEditor>();
    DynamicObjectsEditor::DynamicObjectGroup group;
    group.prefab = Template("rock", {0, 30, 0});
    group.dynamicPoints.push_back({.point = {0, 0, 1}, .rot = {0, 90, 0}});
    group.dynamicPoints.push_back({.point = {3, 0, 1}});
    editor->groups.push_back(group);
    // The fighter stands exactly on the first point, so even a distance of zero does not fill it.
    WalkTo(1);
    EXPECT_TRUE(RootsNamed("rock").empty());
    // Respawn fills both points at once, but unlike filling by approach it keeps the template's 30
    // degrees over the point's 90 and leaves the point not done.
    editor->Respawn();
    const auto rocks = RootsNamed("rock");
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_NEAR(rocks[0]->transform()->eulerAngles().y, 30, 1e-3f) << "the template's own rotation";
    EXPECT_FALSE(editor->groups[0].dynamicPoints[0].done);
}

}  // namespace
}  // namespace br
