/*
 * Runs small hand-made stages through the builder and judges the outcome three ways: by the text
 * of a refusal, by the status of a path query, and by the outline segments the data offers. A
 * query sees only what has been put in use through NavMesh::AddNavMeshData, so each test that asks
 * for a path first holds the returned instance in a local. Letting that local go takes the stage
 * out of use again, which keeps one stage from leaking into the next.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/nav/NavFixtures.h"
#include "platform/nav/NavMesh.h"

namespace br {
namespace {
using navtest::Box;
using navtest::Floor;

TEST(NavMeshBuilder, RefusesBrokenInputWithALineSayingWhy) {
    struct Case {
        const char* error;
        // Gets a valid default setup and breaks one thing in it; s[0] is the floor with its 4
        // vertices and 6 indices.
        std::function<void(NavMeshBuildSettings&, std::vector<NavMeshBuildSource>&)> spoil;
    };
    // The first rows are refused input. The rows that end in nothing walkable are well formed but
    // leave an empty mesh: the floor is 10 wide, so no point on it is more than 5 from an edge,
    // and a radius of 6 erodes all of it.
    const Case cases[] = {
        {"floor: index 4 (9) points past its 4 vertices",
         [](auto&, auto& s) { s[0].indices[4] = 9; }},
        {"floor: 5 indices do not make whole triangles",
         [](auto&, auto& s) { s[0].indices.pop_back(); }},
        {"floor: area 16 is not one of 0 to 15", [](auto&, auto& s) { s[0].area = 16; }},
        {"floor: a vertex is not a finite point",
         [](auto&, auto& s) { s[0].vertices[2].y = std::nanf(""); }},
        {"there are no triangles to build from", [](auto&, auto& s) { s.clear(); }},
        {"settings: agentRadius", [](auto& settings, auto&) { settings.agentRadius = -1; }},
        {"settings: agentSlope", [](auto& settings, auto&) { settings.agentSlope = 90; }},
        {"the cell size must grow", [](auto& settings, auto&) { settings.cellSize = 0.001f; }},
        {"nothing is walkable", [](auto& settings, auto&) { settings.agentRadius = 6; }},
        {"nothing is walkable", [](auto&, auto& s) { s[0].area = NavMesh::NotWalkable; }},
        {"nothing is walkable",  // the underside of a ceiling
         [](auto&, auto& s) { s[0] = Floor(-5, -5, 5, 5, 0, 0, true); }},
    };
    // Settings and sources are made afresh for each row, so the damage of one row can't cause the
    // error of the next.
    for (const auto& c : cases) {
        NavMeshBuildSettings settings;
        std::vector<NavMeshBuildSource> sources = {Floor(-5, -5, 5, 5)};
        c.spoil(settings, sources);
        auto built = NavMeshBuilder::BuildNavMeshData(settings, sources);
        ASSERT_FALSE(built.ok()) << c.error;
        // A row holds just the telling part of the message, so it is searched for; the prefix
        // below must stand at position 0.
        EXPECT_NE(built.error().find(c.error), std::string::npos) << built.error();
        EXPECT_EQ(built.error().rfind("navigation mesh: ", 0), 0u) << built.error();
    }
}

TEST(NavMeshBuilder, StepsAndSlopesWithinTheAgentsReachJoinTheFloor) {
    // A floor and a platform beside it, raised by a step or reached by a ramp.
    auto step = [](float height) {
        // The floor's edge and the box's side meet at x = 0, so only the height decides whether
        // the two join.
        return std::vector<NavMeshBuildSource>{Floor(-8, -4, 0, 4),
                                               Box({0, 0, -4}, {8, height, 4})};
    };
    // Vertices 2 and 3 are the corners at x1, so lifting them tilts the rectangle about x = 0: at
    // 30 degrees the far edge rises 6 * 0.577 = 3.46.
    auto ramp = [](float degrees) {
        NavMeshBuildSource r = Floor(0, -4, 6, 4);
        float rise = 6 * std::tan(degrees * 3.14159265f / 180);
        r.vertices[2].y = r.vertices[3].y = rise;
        return std::vector<NavMeshBuildSource>{Floor(-8, -4, 0, 4), r};
    };
    struct Case {
        const char* what;
        std::vector<NavMeshBuildSource> stage;
        glm::vec3 target;
        NavMeshPathStatus status;
    };
    // The two failures differ. The top of the high step is walkable ground of its own, so the
    // target is found but not reached, which is a partial path. The 60 degree ramp is no ground at
    // all, so nothing lies near its target at height 8.66 and the path is invalid.
    const Case cases[] = {
        {"a step of 0.3 under a climb of 0.4",
         step(0.3f),
         {4, 0.3f, 0},
         NavMeshPathStatus::PathComplete},
        {"a step of 0.8 over a climb of 0.4",
         step(0.8f),
         {4, 0.8f, 0},
         NavMeshPathStatus::PathPartial},
        {"a ramp of 30 degrees",
         ramp(30),
         {5, 5 * std::tan(0.5236f), 0},
         NavMeshPathStatus::PathComplete},
        {"a ramp of 60 degrees",
         ramp(60),
         {5, 5 * std::tan(1.0472f), 0},
         NavMeshPathStatus::PathInvalid},
    };
    for (const auto& c : cases) {
        auto instance = NavMesh::AddNavMeshData(navtest::Build(c.stage));
        NavMeshPath path;
        NavMesh::CalculatePath({-6, 0, 0}, c.target, NavMesh::AllAreas, path);
        EXPECT_EQ(path.status, c.status) << c.what;
    }
}

TEST(NavMeshBuilder, AStageWiderThanATileIsOneMeshWithoutSeams) {
    // 60 units at the default cell size are three tiles across.
    auto data = navtest::Build({Floor(-30, -2, 30, 2)});
    ASSERT_TRUE(data);
    auto instance = NavMesh::AddNavMeshData(data);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-28, 0, -1}, {28, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Just the start and the end; a bend at a tile edge would add a corner.
    EXPECT_EQ(path.corners.size(), 2u) << "a straight line, though it crosses tile edges";

    // The debug view outlines the floor, not the tiles: every outer edge lies on the eroded
    // rim, and no edge is drawn twice.
    std::vector<std::pair<glm::vec3, glm::vec3>> seen;
    // The rim lies near x = 29.5 and z = 1.5 on either side, and the bounds leave 0.3 of slack.
    // The midpoint is tested too because a tile edge right across the floor has both ends on the
    // rim: from z = -1.5 to 1.5 its middle is at z = 0 and gives it away.
    for (const NavMeshSegment& s : data->segments()) {
        for (glm::vec3 p : {s.from, s.to, (s.from + s.to) * 0.5f})
            EXPECT_TRUE(!s.boundary || std::abs(p.x) > 29.2f || std::abs(p.z) > 1.2f)
                << p.x << "," << p.z;
        // Both directions count as the same edge, since two polygons that share one may each list
        // it from the opposite end.
        for (const auto& [a, b] : seen)
            EXPECT_FALSE((a == s.from && b == s.to) || (a == s.to && b == s.from)) << "twice";
        seen.push_back({s.from, s.to});
    }
}

TEST(NavMeshBuilder, SegmentsOutlineEveryPolygonForTheDebugView) {
    auto data = navtest::Build(navtest::FloorWithObstacle());
    ASSERT_TRUE(data);
    int boundary = 0;
    for (const NavMeshSegment& s : data->segments()) {
        boundary += s.boundary;
        for (glm::vec3 p : {s.from, s.to}) {
            EXPECT_TRUE(p.x >= -10 && p.x <= 10 && p.z >= -10 && p.z <= 10);
            // Ground edges keep the radius from the box; only the box top lies within it.
            bool onTop = p.y > 1.5f;
            // The box reaches 2 in x and 3 in z, and the radius of 0.5 pushes the ground edges out
            // to 2.5 and 3.5; the bounds allow 0.1 less. Height tells the two levels apart: the
            // floor is near 0 and the box top near 2.
            EXPECT_TRUE(onTop || !(p.x > -2.4f && p.x < 2.4f && p.z > -3.4f && p.z < 3.4f))
                << p.x << "," << p.y << "," << p.z;
        }
    }
    // Three closed outlines of at least 4 edges make 12, while two plain rectangles would give
    // only 8.
    EXPECT_GT(boundary, 8) << "the outer edge, the edge round the box and the box top";
    EXPECT_LT(boundary, int(data->segments().size())) << "inner edges are drawn too";
}

}  // namespace
}  // namespace br
