// The hint overlay of the first levels, on the real game scene: which hints each level shows,
// the release of the finger that clears them (the start cursor's press loop and mark with
// them), and the figure eight the hand traces.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "core/User.h"
#include "core/UserInput.h"
#include "level/StartCursorTarget.h"
#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/UITutorial.h"

namespace br {
namespace {

class Tutorial : public ::testing::Test {
protected:
    UITutorial& StartGame(int stage) {
        Prefs::SetInt("Stage", stage);
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(UIManager::instance && User::instance);
        return *UIManager::instance->tutorial;
    }

    // A press and a release at a point of the 540×960 canvas counted from its top left.
    void Press(float x, float yFromTop) {
        InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Down, {x, 960 - yFromTop}});
        world.Step();
    }
    void Release(float x, float yFromTop) {
        InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Up, {x, 960 - yFromTop}});
        world.Step();
    }

    TestWorld world{{.systems = true}};
};

bool Shown(const Component& c) {
    return c.gameObject()->activeInHierarchy();
}

TEST_F(Tutorial, TheFirstTwoLevelsShowThePanelAndEveryLevelTheFigureEight) {
    struct Case {
        int stage;
        bool panel;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        UITutorial& tutorial = StartGame(c.stage);
        world.StepSeconds(0.5);
        EXPECT_TRUE(tutorial.running) << "stage " << c.stage;
        EXPECT_TRUE(Shown(*tutorial.infinityCursor)) << "stage " << c.stage;
        EXPECT_TRUE(Tweens::IsTweening(*tutorial.infinityCursor)) << "stage " << c.stage;
        EXPECT_EQ(Shown(*tutorial.tutorInfo), c.panel) << "stage " << c.stage;
        if (c.panel) {
            EXPECT_FLOAT_EQ(tutorial.tutorInfo->alpha(), 1) << "stage " << c.stage;
        }
    }
}

TEST_F(Tutorial, TheOverlayTakesNoTouchesAndTheFirstReleaseInTheRunClearsEverything) {
    UITutorial& tutorial = StartGame(0);
    ASSERT_NE(StartCursorTarget::instance, nullptr) << "the first stage has a start cursor";
    StartCursorTarget& start = *StartCursorTarget::instance;
    world.StepSeconds(0.5);
    ASSERT_TRUE(start.sequence.IsActive());

    // The start menu's "tap to play" lies under the panel, and still answers.
    Press(270, 870);
    Release(270, 870);
    ASSERT_TRUE(User::instance->gameIsRunning) << "the overlay let the tap through";

    // A press and release of the aim during the run: everything goes.
    Press(270, 600);
    Release(270, 600);
    EXPECT_FALSE(tutorial.running);
    EXPECT_FALSE(start.sequence.IsActive()) << "the start cursor's press loop is stopped";
    EXPECT_FALSE(start.targetToHead->gameObject()->activeSelf()) << "and its mark hidden";
    EXPECT_FALSE(Tweens::IsTweening(*tutorial.infinityCursor));
    world.StepSeconds(0.5);
    EXPECT_FALSE(Shown(tutorial));
    EXPECT_FALSE(tutorial.tutorInfo->gameObject()->activeSelf());
}

TEST_F(Tutorial, ASecondHideDoesNothingAndABonusStageWithoutAStartCursorHidesToo) {
    UITutorial& tutorial = StartGame(0);
    int closed = 0;
    tutorial.onScreenClose = [&] { ++closed; };
    tutorial.HideAll();
    world.Step();
    tutorial.HideAll();
    world.StepSeconds(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown(tutorial));

    UITutorial& bonus = StartGame(5);
    ASSERT_TRUE(User::instance->isBonusLevel());
    ASSERT_EQ(StartCursorTarget::instance, nullptr) << "a bonus stage has no start cursor";
    world.StepSeconds(0.5);
    ASSERT_TRUE(bonus.running);
    User::instance->RunGame();
    world.Step();
    Press(270, 600);
    Release(270, 600);
    EXPECT_FALSE(bonus.running);
    world.StepSeconds(0.5);
    EXPECT_FALSE(Shown(bonus));
}

TEST_F(Tutorial, TheCursorTracesTheSixPointsAtTwoUnitsASecondAndGoesRound) {
    UITutorial& tutorial = StartGame(2);
    RectTransform& cursor = *tutorial.infinityCursor;
    // The level started it as the scene loaded; start it again from a known place.
    const glm::vec2 origin{0, 0};
    cursor.anchoredPosition = origin;
    tutorial.InfinityCursor();
    const std::vector<glm::vec3>& points = UITutorial::InfinityPoints();

    // Two rounds, frame by frame: the nearest approach to each point and when it came.
    std::vector<float> nearest(points.size() * 2, 1e9f), when(points.size() * 2, 0);
    std::vector<glm::vec2> path{origin};
    float travelled = 0;
    const double start = Time::unscaledTime;
    size_t next = 0;
    while (Time::unscaledTime - start < 5 && next < nearest.size()) {
        world.Step();
        const glm::vec2 here = cursor.anchoredPosition;
        travelled += glm::length(here - path.back());
        path.push_back(here);
        const glm::vec2 goal = origin + glm::vec2(points[next % points.size()]);
        const float d = glm::length(here - goal);
        if (d < nearest[next]) {
            nearest[next] = d;
            when[next] = float(Time::unscaledTime - start);
        } else if (nearest[next] < 0.05f) {
            ++next;  // past it: on to the next point
        }
    }
    ASSERT_EQ(next, nearest.size()) << "the cursor passed " << next << " of the points in order";
    for (size_t i = 0; i < nearest.size(); ++i)
        EXPECT_LT(nearest[i], 0.03f) << "point " << i % points.size() << " of round " << i / 6;

    // Even speed: 2 units a second, frame after frame, on both rounds.
    const float seconds = float(Time::unscaledTime - start);
    EXPECT_NEAR(travelled / seconds, UITutorial::kCursorSpeed, 0.1f);
    const float round = when[points.size() * 2 - 1] - when[points.size() - 1];
    EXPECT_NEAR(round, when[points.size() - 1], 2.5f / 60) << "the second round takes as long";
    for (size_t i = 2; i < path.size(); ++i)
        EXPECT_NEAR(glm::length(path[i] - path[i - 1]), UITutorial::kCursorSpeed / 60, 0.01f)
            << "frame " << i;
}

}  // namespace
}  // namespace br
