/*
 * Puts small stages in use and checks what path and position queries answer on them. The mesh in
 * use is shared state behind static calls: AddNavMeshData brings a mesh in, and it stays for as
 * long as the returned instance lives, so each test holds that instance in a local for its
 * queries. Results come back through an out parameter next to a bool, and the tests check both,
 * since a failed query must also clear what an earlier one left there.
 */
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavFixtures.h"

namespace br {
namespace {
using navtest::Box;
using navtest::Floor;

TEST(NavMesh, PathAroundAnObstacleKeepsOutOfItsFootprint) {
    auto instance = NavMesh::AddNavMeshData(navtest::Build(navtest::FloorWithObstacle()));
    struct Case {
        glm::vec3 from, to;
    };
    // Each straight line runs through the box, which spans 2 in x and 3 in z to each side of the
    // origin; the second one, for example, passes x = 0 at z = 0.5. A way round therefore needs a
    // bend between its two ends, at least 3 corners.
    const Case cases[] = {
        {{-6, 0, 0}, {6, 0, 0}},
        {{-6, 0, -1}, {6, 0, 2}},
        {{0, 0, -8}, {0, 0, 8}},
        {{-3, 0, 4}, {3, 0, -4}},  // diagonally past a corner
    };
    for (const auto& c : cases) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the box";
        // The ends are moved onto the mesh, which sits slightly above the floor, so they match
        // only within a tolerance.
        EXPECT_LT(glm::distance(path.corners.front(), c.from), 0.2f);
        EXPECT_LT(glm::distance(path.corners.back(), c.to), 0.2f);
        // Testing the corners alone would miss a segment that cuts across the box between two good
        // corners. The footprint is the box itself, not grown by the agent's radius.
        for (size_t i = 1; i < path.corners.size(); ++i)
            EXPECT_FALSE(
                navtest::CrossesFootprint(path.corners[i - 1], path.corners[i], {-2, -3}, {2, 3}))
                << "segment " << i << " of the path from " << c.from.x << "," << c.from.z;
    }
}

TEST(NavMesh, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    // Two floors with a 4 unit gap: the target stands on the far one.
    auto instance =
        NavMesh::AddNavMeshData(navtest::Build({Floor(-10, -5, 0, 5), Floor(4, -5, 10, 5)}));
    NavMeshPath path;
    // A partial path still returns true; only the status tells it from a complete one.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 1}, {7, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    glm::vec3 end = path.corners.back();
    // The near floor ends at x = 0, less the agent's radius of 0.5.
    EXPECT_NEAR(end.x, -0.5f, 0.3f);
    // The target is straight across the gap at z = 1, so the nearest point of the near floor's
    // edge has the same z.
    EXPECT_NEAR(end.z, 1.0f, 0.3f);
}

TEST(NavMesh, PathIsInvalidWhenAnEndIsOffTheMeshOrNoAreaIsAllowed) {
    auto instance = NavMesh::AddNavMeshData(navtest::Build(navtest::FloorWithObstacle()));
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        glm::vec3 from, to;
        int mask;
    };
    // Each row spoils one argument of a query that would otherwise succeed, from x = -6 to x = 6
    // over all areas.
    const Case cases[] = {
        {"start far beside the floor", {30, 0, 0}, {6, 0, 0}, NavMesh::AllAreas},
        {"start high above the floor", {-6, 8, 0}, {6, 0, 0}, NavMesh::AllAreas},
        {"target far beside the floor", {-6, 0, 0}, {6, 0, 40}, NavMesh::AllAreas},
        {"start not a number", {nan, 0, 0}, {6, 0, 0}, NavMesh::AllAreas},
        {"no area allowed", {-6, 0, 0}, {6, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        NavMeshPath path;
        // Filled with a plausible old answer, so the checks below fail if the query returns early
        // without resetting it.
        path.status = NavMeshPathStatus::PathComplete;
        path.corners = {glm::vec3(1), glm::vec3(2)};  // left over from an earlier query
        EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, c.mask, path)) << c.what;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid) << c.what;
        EXPECT_TRUE(path.corners.empty()) << c.what;
    }
}

TEST(NavMesh, QueriesAnswerNowhereUntilAMeshIsAddedAndAfterItIsRemoved) {
    // Building alone puts nothing in use, which is why the first queries find nothing although the
    // data exists.
    auto data = navtest::Build(navtest::FloorWithObstacle());
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::hasData());
    EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::SamplePosition({-6, 0, 0}, hit, 1, NavMesh::AllAreas));
    {
        // The end of this block destroys the instance and so takes the mesh out of use. The data
        // itself is still held outside, so it is the instance's lifetime that counts.
        auto instance = NavMesh::AddNavMeshData(data);
        EXPECT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
        EXPECT_TRUE(NavMesh::SamplePosition({-6, 0, 0}, hit, 1, NavMesh::AllAreas));
    }
    EXPECT_FALSE(NavMesh::hasData());
    EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    // The path was complete inside the block, so this shows that the failed query overwrote it.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST(NavMesh, SamplePositionSnapsNearbyPointsOntoTheMeshAndMissesFarOnes) {
    auto instance = NavMesh::AddNavMeshData(navtest::Build(navtest::FloorWithObstacle()));
    const float nan = std::nanf("");
    struct Case {
        glm::vec3 at;
        float maxDistance;
        bool hit;
        glm::vec3 snapped;  // when hit; y is checked loosely (the mesh sits a cell above)
    };
    // The floor ends at 10 and its mesh at 9.5, so from x = 13 the edge is 3.5 away: within a
    // reach of 5, but not of 2. From z = -2.8 inside the box, the mesh beyond its near side at
    // -3.5 is 0.7 away, closer than the other sides or the top. A negative reach, or a reach or
    // point that is not a number, finds nothing.
    const Case cases[] = {
        {{-6, 0.5f, 2}, 1, true, {-6, 0, 2}},
        {{-6, -0.3f, 2}, 1, true, {-6, 0, 2}},    // just under the floor
        {{13, 0, 0}, 5, true, {9.5f, 0, 0}},      // beside the floor: onto its eroded edge
        {{0, 0, -2.8f}, 3, true, {0, 0, -3.5f}},  // inside the box: out to the nearest side
        {{13, 0, 0}, 2, false, {}},               // the edge is further than that
        {{-6, 4, 2}, 1, false, {}},               // high above
        {{-6, 0, 2}, -1, false, {}},
        {{-6, 0, 2}, nan, false, {}},
        {{nan, 0, 2}, 1, false, {}},
    };
    for (const auto& c : cases) {
        NavMeshHit hit;
        bool found = NavMesh::SamplePosition(c.at, hit, c.maxDistance, NavMesh::AllAreas);
        std::string where = testing::PrintToString(std::vector{c.at.x, c.at.y, c.at.z});
        ASSERT_EQ(found, c.hit) << where;
        EXPECT_EQ(hit.hit, c.hit) << where;
        if (!c.hit) {
            // A miss sets the distance to infinity, so it can't pass for a very near hit.
            EXPECT_TRUE(std::isinf(hit.distance)) << where;
            continue;
        }
        EXPECT_NEAR(hit.position.x, c.snapped.x, 0.25f) << where;
        EXPECT_NEAR(hit.position.z, c.snapped.z, 0.25f) << where;
        EXPECT_NEAR(hit.position.y, c.snapped.y, 0.2f) << where;
        // Measured in all three dimensions from the point asked about, so the height difference
        // counts against the reach as well.
        EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.at), 1e-4f) << where;
        EXPECT_LE(hit.distance, c.maxDistance) << where;
        EXPECT_EQ(hit.mask, 1 << NavMesh::Walkable) << where;
    }
}

TEST(NavMesh, AreaMasksKeepPathsAndSamplesToTheAllowedAreas) {
    // One floor, its east half in area 3.
    auto instance =
        NavMesh::AddNavMeshData(navtest::Build({Floor(-10, -5, 0, 5), Floor(0, -5, 10, 5, 0, 3)}));
    // A mask has one bit for each area number, so area 3 is 1 << 3 and is left out here.
    const int walkableOnly = 1 << NavMesh::Walkable;
    NavMeshPath path;
    // The two halves touch at x = 0 and join into one walkable whole although their areas differ.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {-1, 0, 0}, walkableOnly, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // This is a failure and not a partial path: with area 3 left out, there is no allowed polygon
    // near the target to aim for.
    EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, walkableOnly, path))
        << "the target is on a polygon the mask leaves out";

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({8, 0.2f, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 3);
    // The point stands over the east half, which the mask skips, so the answer is the west half's
    // border at x = 0. That is about 2 away and within the reach of 3.
    ASSERT_TRUE(NavMesh::SamplePosition({2, 0.2f, 0}, hit, 3, walkableOnly));
    EXPECT_EQ(hit.mask, walkableOnly);
    EXPECT_LE(hit.position.x, 0.01f);
}

}  // namespace
}  // namespace br
