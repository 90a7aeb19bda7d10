/*
 * Follows a navigation mesh from its sources, given directly or gathered from colliders, through a
 * background build to the queries that use it. BuildNavMesh only starts the work; a test then
 * either steps frames until isBuilding turns false or blocks in WaitForBuild before it asks for a
 * path. The mesh in use is reached through static NavMesh calls, not through the surface, so the
 * tests can also see when it is withdrawn.
 */
#include "platform/nav/NavMeshSurface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/content/ObjectLoader.h"
#include "platform/nav/NavFixtures.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/util/Log.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Steps frames until the surface's build is in use, as the game would see it.
bool StepUntilBuilt(TestWorld& world, const NavMeshSurface& surface) {
    // Stepping lets a finished build be put in use, and the sleep gives the worker time to finish.
    // The wait is bounded at 1000 rounds of at least 5 ms, so a stuck build makes this return
    // false after some 5 seconds instead of hanging the test.
    for (int i = 0; i < 1000 && surface.isBuilding(); ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !surface.isBuilding();
}

TEST(NavMeshSurface, BuildsOnAWorkerAndPutsTheMeshInUseOnALaterFrame) {
    TestWorld world{{.assets = {}, .boot = false}};
    GameObject* stage = GameObject::Create("Stage");
    auto* surface = stage->AddComponent<NavMeshSurface>();
    surface->BuildNavMesh(navtest::FloorWithObstacle());
    // No frame has been stepped since the call, so the result is not in use yet, however fast the
    // worker was.
    EXPECT_TRUE(surface->isBuilding());
    EXPECT_FALSE(NavMesh::hasData()) << "the frame that starts a build does not wait for it";

    ASSERT_TRUE(StepUntilBuilt(world, *surface));
    ASSERT_TRUE(NavMesh::hasData());
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));

    // Switching the stage off and on is checked without a step in between, so the mesh must leave
    // and return within SetActive itself. Destroy further down gets a frame before its check.
    stage->SetActive(false);
    EXPECT_FALSE(NavMesh::hasData()) << "an inactive stage has no mesh in use";
    world.Step();
    stage->SetActive(true);
    EXPECT_TRUE(NavMesh::hasData());
    Destroy(stage);
    world.Step();
    EXPECT_FALSE(NavMesh::hasData()) << "the mesh goes with its stage";
}

TEST(NavMeshSurface, GathersTheSolidCollidersOnItsLayersFromItsStageOrEveryScene) {
    TestWorld world{{.assets = {}, .boot = false}};
    PhysicsWorld::Install(world.engine());
    GameObject* stage = GameObject::Create("Stage");
    // Returns the collider rather than the object, so a call can go on to make it a trigger or
    // switch its object off.
    auto box = [](const char* name, Transform* parent, int layer, glm::vec3 at, glm::vec3 size) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetLayer(layer);
        o->transform()->SetPosition(at);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    };
    // Centred at y = -0.5 and 1 high, so its top lies at y = 0.
    box("Ground", stage->transform(), 8, {0, -0.5f, 0}, {20, 1, 20});
    // Covers x from -2 to 2 and z from -3 to 3, the footprint the path is checked against below.
    box("Crate", stage->transform(), 9, {0, 1, 0}, {4, 2, 6});
    // This box and the next three are each left out for a reason of their own: a layer outside the
    // mask, a trigger, an inactive object, and one that is not under the stage. The last comes in
    // when every scene is collected.
    box("Ghost", stage->transform(), 0, {0, 1, 7}, {2, 2, 2});
    box("Zone", stage->transform(), 9, {-6, 1, -6}, {3, 2, 3})->isTrigger = true;
    box("Hidden", stage->transform(), 9, {6, 1, -6}, {2, 2, 2})->gameObject()->SetActive(false);
    box("Elsewhere", nullptr, 9, {-6, 1, 6}, {2, 2, 2});
    auto* surface = stage->AddComponent<NavMeshSurface>();
    // One bit for each layer: 256 for layer 8 and 512 for layer 9 make 768. Layer 0, the ghost's,
    // has its bit clear.
    surface->layerMask = (1u << 8) | (1u << 9);

    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& s : surface->CollectSources())
            out.push_back(s.name);
        return out;
    };
    using Names = std::vector<std::string>;
    // collectObjects has not been set yet, so this also pins its default: only what is under the
    // stage.
    EXPECT_EQ(names(), (Names{"Ground (BoxCollider)", "Crate (BoxCollider)"}));
    surface->collectObjects = NavMeshSurface::CollectObjects::All;
    EXPECT_EQ(names(),
              (Names{"Ground (BoxCollider)", "Crate (BoxCollider)", "Elsewhere (BoxCollider)"}));

    // Back to the stage alone, so the box named Elsewhere is not part of the mesh built here.
    surface->collectObjects = NavMeshSurface::CollectObjects::Children;
    surface->BuildNavMesh();
    // Finishes the build and puts it in use without a frame being stepped, so the path query can
    // follow directly.
    surface->WaitForBuild();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Checks whole segments, since two corners outside the crate can still have a line through it
    // between them.
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(
            navtest::CrossesFootprint(path.corners[i - 1], path.corners[i], {-2, -3}, {2, 3}));
    NavMeshHit hit;
    // The point is the middle of the ghost's 2 x 2 footprint, 1 from its nearest side. Had the
    // ghost been built in, no floor would lie within the 0.5 searched.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 7}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_LT(hit.position.y, 0.2f) << "the ghost's layer is not walked round";
}

TEST(NavMeshSurface, AFailedBuildSaysWhyAndKeepsTheMeshInUse) {
    TestWorld world{{.assets = {}, .boot = false}};
    auto* surface = GameObject::Create("Stage 3")->AddComponent<NavMeshSurface>();
    surface->BuildNavMesh(navtest::FloorWithObstacle());
    surface->WaitForBuild();
    auto first = surface->navMeshData();
    ASSERT_TRUE(first);

    std::vector<std::string> lines;
    // Added after the good build, so the list holds only what the broken one logs.
    int token = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
    auto broken = navtest::FloorWithObstacle();
    // Source 1 is the box, whose 8 vertices allow indices 0 to 7.
    broken[1].indices[0] = 99;
    surface->BuildNavMesh(broken);
    // A failed build also ends isBuilding, so this succeeds here too; the failure shows in the
    // log.
    ASSERT_TRUE(StepUntilBuilt(world, *surface));
    Log::RemoveListener(token);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Stage 3: navigation mesh: box: index 0 (99) points past"),
              std::string::npos)
        << lines[0];
    // The same pointer as before: the failure neither cleared the data nor replaced it.
    EXPECT_EQ(surface->navMeshData(), first);
    EXPECT_TRUE(NavMesh::hasData());
}

TEST(NavMeshSurface, ADroppedBuildNeverArrives) {
    TestWorld world{{.assets = {}, .boot = false}};
    GameObject* stage = GameObject::Create("Stage");
    stage->AddComponent<NavMeshSurface>()->BuildNavMesh(navtest::FloorWithObstacle());
    Destroy(stage);
    world.Step();
    // Gives the worker time to finish after its stage is gone. The frames stepped next are where a
    // late result would turn up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    world.Step(3);
    EXPECT_FALSE(NavMesh::hasData());
}

TEST(NavMeshSurface, SettingsComeFromContentAndBadOnesAreRefusedAtLoad) {
    TestWorld world{{.assets = {}, .boot = false}};
    // The fields are pasted in as raw JSON text for the only component of the only object, which
    // is why error paths begin with /objects/0/components/0.
    auto load = [](const std::string& fields, Scene& scene) {
        auto doc = nlohmann::json::parse(
            R"({"objects": [{"name": "Stage", "components": [{"type": "NavMeshSurface", "fields": )" +
            fields + "}]}]}");
        return ObjectLoader::BuildScene(doc, "stage.json", scene);
    };
    {
        Scene scene("t", -1, false);
        auto loaded = load(R"({"layerMask": 256, "collectObjects": "all",
                               "settings": {"agentRadius": 0.3, "agentSlope": 30, "cellSize": 0.1}})",
                           scene);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        auto* surface = scene.GetRootGameObjects()[0]->GetComponent<NavMeshSurface>();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->layerMask, 256u);
        EXPECT_EQ(surface->collectObjects, NavMeshSurface::CollectObjects::All);
        EXPECT_FLOAT_EQ(surface->settings.agentRadius, 0.3f);
        EXPECT_FLOAT_EQ(surface->settings.agentSlope, 30);
        EXPECT_FLOAT_EQ(surface->settings.agentHeight, 2) << "left out, so the default";
    }
    struct Case {
        const char* fields;
        const char* error;
    };
    // Each row has one bad value or name, and its text need only occur somewhere in the error. The
    // first row pins the file name and the full path, the others just the end of the path. The
    // misspelt agentHieght shows that an unknown key is refused, not skipped.
    const Case cases[] = {
        {R"({"settings": {"agentRadius": -1}})",
         "stage.json: /objects/0/components/0/fields/settings/agentRadius: a radius of 0 or more"},
        {R"({"settings": {"agentSlope": 95}})", "/fields/settings/agentSlope: a slope from 0"},
        {R"({"settings": {"agentHeight": 0}})", "/fields/settings/agentHeight: a height above 0"},
        {R"({"settings": {"agentHieght": 1}})", "/fields/settings/agentHieght: a field of"},
        {R"({"collectObjects": "everything"})", "/fields/collectObjects: one of all, children"},
    };
    for (const auto& c : cases) {
        Scene scene("t", -1, false);
        auto loaded = load(c.fields, scene);
        ASSERT_FALSE(loaded.ok()) << c.fields;
        EXPECT_NE(loaded.error().find(c.error), std::string::npos) << loaded.error();
    }
}

}  // namespace
}  // namespace br
