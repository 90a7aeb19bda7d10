/*
 * Loads scenes by index, by name and in the background, and checks when the active scene changes
 * and which objects survive. LoadNow switches at once and sets up the starting scene, while
 * LoadScene and LoadSceneAsync take effect in a later step. Most tests use a small fixture build
 * list; the last goes through the game's own list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/object/GameObject.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "support/ContentTypes.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace br {
namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    // In this build list index 0 is "First" and index 1 is "Second", out of three scenes.
    TestWorld world{{.assets = TestWorld::Fixture("content")}};
};

TEST_F(SceneManagerTest, ALoadReplacesTheSceneAtTheNextFrameAndSurvivorsStay) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    std::vector<std::string> changes;
    auto token = SceneManager::activeSceneChanged.Subscribe(
        [&](const std::string& from, const std::string& to) {
            changes.push_back(from + ">" + to);
        });
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    SceneManager::DontDestroyOnLoad(*keeper);
    // A Ref tests false once its object is destroyed, where a plain pointer would be left
    // dangling.
    Ref<GameObject> manager(GameObject::Find("Manager"));

    SceneManager::LoadScene("Second");
    EXPECT_TRUE(manager) << "the old scene runs to the end of the frame";
    world.Step();
    EXPECT_FALSE(manager);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(changes, (std::vector<std::string>{"First>Second"}));
    EXPECT_EQ(FindObjectsOfType<Holder>().size(), 1u);
    // The event is static and outlives the test, while the handler holds a reference to the local
    // `changes`.
    SceneManager::activeSceneChanged.Unsubscribe(token);
}

TEST_F(SceneManagerTest, ABackgroundLoadWaitsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Set before any step, so the load has no chance to switch scenes first.
    op->allowSceneActivation = false;
    // The file is read on another thread: give it real time, frames take almost none.
    for (int i = 0; i < 500 && op->progress() < 0.9f; ++i) {
        // At most 500 turns of 10 ms, about five seconds; a load that never arrives then fails the
        // checks below instead of hanging the test.
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // More frames change nothing: progress stays at 0.9 until activation is allowed.
    world.Step(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");

    bool completed = false;
    // Subscribed before activation is allowed, since the single step below both switches the scene
    // and raises the event.
    op->completed.Subscribe([&] { completed = true; });
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithALine) {
    SceneManager::LoadScene("Nowhere");
    // With three scenes the valid indices are 0 to 2, so 9 is past the end.
    SceneManager::LoadScene(9);
    EXPECT_FALSE(world.engine().scenes().loadPending());
    EXPECT_EQ(SceneManager::BuildIndexOf("Second"), 1);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

}  // namespace
}  // namespace br

namespace br {
namespace {

TEST(GameContent, EveryBuildListSceneLoads) {
    TestWorld world;  // the game's own assets
    ASSERT_EQ(SceneManager::NameOfBuildIndex(0), "Loading");
    ASSERT_EQ(SceneManager::NameOfBuildIndex(1), "Game");
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        auto loaded = world.engine().scenes().LoadNow(i);
        // A failure is recorded without stopping, so one broken scene does not hide the others.
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
        // Runs the scene for two frames before the next load replaces it.
        world.Step(2);
    }
}

}  // namespace
}  // namespace br
