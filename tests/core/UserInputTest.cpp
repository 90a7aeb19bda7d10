/*
 * Plays scripted pointer gestures through the input system, one frame a step, and compares the
 * drag, tap, ray, swipe and joystick events that UserInput raises with values worked out by hand.
 * The fixture builds the camera, an inactive game manager and the component under test; a test
 * then subscribes to the events it wants, plays a script and steps the world. Subscribing comes
 * before the steps to be observed, as an event raised earlier is not recorded. On the 540×960
 * screen, 54 px across or 96 px up is 0.1 of the full viewport.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "combat/Fighter.h"
#include "core/User.h"
#include "core/UserInput.h"
#include "platform/app/Screen.h"
#include "platform/content/FieldTable.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// The arguments of one onDrag event. The delta is a fraction of the camera's viewport, not pixels,
// and is zero on the frame a drag begins.
struct Drag {
    bool held;
    glm::vec2 delta;
};

// The arguments of one onTapPosition event. The collider is null when the point is not a hit but a
// place picked along the ray.
struct TapAt {
    glm::vec3 point;
    bool flag;
    Collider* collider;
};

// The size is asserted, not just expected, because the lines after it read got[0].
void ExpectDrag(const std::vector<Drag>& got, Drag want, const std::string& when) {
    ASSERT_EQ(got.size(), 1u) << when << ": one onDrag a frame";
    EXPECT_EQ(got[0].held, want.held) << when;
    EXPECT_NEAR(got[0].delta.x, want.delta.x, 1e-5) << when;
    EXPECT_NEAR(got[0].delta.y, want.delta.y, 1e-5) << when;
}

// Compares the straight-line distance, not axis by axis, and a distance equal to the limit fails.
void ExpectNear(glm::vec3 got, glm::vec3 want, float within, const std::string& what) {
    EXPECT_LT(glm::distance(got, want), within)
        << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

// The input on its own, with a main camera at the origin looking along +z, a 540×960 screen,
// and a game manager that exists but never started the game (its object is inactive, so its
// Awake, which would start everything, does not run).
class UserInputTest : public ::testing::Test {
protected:
    UserInputTest() {
        Screen::width = 540;
        Screen::height = 960;
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();

        GameObject* manager = GameObject::Create("User");
        // Has to come before AddComponent: on an active object the component's Awake would run as
        // it is added. As it does not run, the instance is set by hand below.
        manager->SetActive(false);
        user = manager->AddComponent<User>();
        User::instance = user;
        user->gameIsRunning = true;

        userInput = GameObject::Create("UserInput")->AddComponent<UserInput>();
        // A fresh component's mask is 0, which names no layer, so without this the rays would pass
        // through the walls the tests put up.
        userInput->inputLayerMask = 1u << 0;  // the default layer
    }
    ~UserInputTest() override {
        // The statics outlive the fixture. The world is a member and goes only after this body, so
        // they are cleared while the objects still exist, and the next test does not start with
        // pointers into a destroyed world.
        User::instance = nullptr;
        UIManager::instance = nullptr;
    }

    // Frames in a script count from this call: the next step is frame 1, also when an earlier
    // script has already run. A script that does not parse fails the test, but the assertion
    // leaves only this helper, so the test itself goes on.
    void Play(const char* script) {
        auto parsed = InputScript::Parse(script, "script");
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        input.PlayScript(std::move(parsed.value()));
    }
    void RecordDrags() {
        userInput->onDrag.Subscribe([this](bool held, glm::vec2 d) { drags.push_back({held, d}); });
    }
    // One frame, and the one drag event it raised.
    void StepExpectingDrag(Drag want, const std::string& when) {
        // Without this the events of earlier steps would still be in the list, and the check for
        // exactly one a frame would fail.
        drags.clear();
        world.Step();
        ExpectDrag(drags, want, when);
    }

    // Declared before input, which is installed on this world's engine: members are built in this
    // order and destroyed in reverse.
    TestWorld world{{.boot = false}};
    InputSystem& input = InputSystem::Install(world.engine());
    Camera* camera = nullptr;
    User* user = nullptr;
    UserInput* userInput = nullptr;
    std::vector<Drag> drags;
};

TEST_F(UserInputTest, TheAuthoredFieldsStartAtZeroAndAreSaved) {
    // A second component, since the fixture has already given its own a layer mask.
    const UserInput& fresh = *GameObject::Create("Fresh")->AddComponent<UserInput>();
    EXPECT_EQ(fresh.TapAutoTargetRadius, 0);
    EXPECT_FALSE(fresh.doubleFirstActivate);
    EXPECT_FALSE(fresh.HideTutorialOnClick);
    EXPECT_EQ(fresh.inputLayerMask, 0u);
    EXPECT_FALSE(fresh.activateInput);
    const json saved = UserInput::StaticType().fields->Write(&fresh);
    for (const char* name :
         {"TapAutoTargetRadius", "doubleFirstActivate", "HideTutorialOnClick", "inputLayerMask"})
        EXPECT_TRUE(saved.contains(name)) << name;
    // The four names above are the whole saved set, so activateInput is state of the running game
    // and is not written out.
    EXPECT_EQ(saved.size(), 4u);
}

TEST_F(UserInputTest, AScriptedDragRaisesThePerFrameViewportDelta) {
    RecordDrags();
    auto loaded = input.LoadScript(TestWorld::Fixture("input/drag.txt"));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    StepExpectingDrag({false, {0, 0}}, "frame 1, before the press");
    StepExpectingDrag({true, {0, 0}}, "frame 2, the press");
    StepExpectingDrag({true, {0.1f, 0.1f}}, "frame 3, a move");
    StepExpectingDrag({true, {0.1f, -0.1f}}, "frame 4, a move");
    StepExpectingDrag({false, {0, 0}}, "frame 5, the release");
    // The drag reports with the pointer up as well, so a subscriber hears from it in idle frames
    // too.
    for (int f = 6; f <= 8; ++f)
        StepExpectingDrag({false, {0, 0}}, "frame " + std::to_string(f) + ", the pointer up");
    EXPECT_TRUE(input.scriptFinished());
}

TEST_F(UserInputTest, TheMainCameraOfTheScreenManagerLeadsAndWithoutAnyCameraNoDrag) {
    // A second camera, on the right half of the screen, as the screen manager's main camera:
    // the drag is measured in its viewport, which is half as wide.
    GameObject* other = GameObject::Create("Game Camera");
    Camera* half = other->AddComponent<Camera>();
    // The viewport starts at x = 270 and is 270 px wide, so 300 px is 0.111 and 327 px is 0.211.
    // Measured in the full-width camera the same move would be just 0.05.
    half->rect = {0.5f, 0, 0.5f, 1};
    UIManager* screens = GameObject::Create("UIManager")->AddComponent<UIManager>();
    ASSERT_EQ(UIManager::instance, screens);
    screens->mainCamera = half;
    RecordDrags();
    Play("frame 1 press 300 480\nframe 2 move 327 480\nframe 4 move 354 480\n");
    StepExpectingDrag({true, {0, 0}}, "the press");
    StepExpectingDrag({true, {0.1f, 0}}, "27 px of a 270 px viewport");

    // No camera at all: the camera gestures wait, and the drag starts over when one is back.
    screens->mainCamera = nullptr;
    // Both have to go, because with no camera set on the screen manager the input falls back to
    // the one tagged MainCamera. The other camera object stays active but does not have that tag.
    camera->gameObject()->SetActive(false);
    drags.clear();
    world.Step();
    EXPECT_TRUE(drags.empty());
    camera->gameObject()->SetActive(true);
    // The pointer is now at 354 px, 0.656 of the full-width viewport. Measured from the last
    // position, 0.211 in the other camera's viewport, the drag would jump by 0.44.
    StepExpectingDrag({true, {0, 0}}, "back with a camera, after a frame it did not see");
}

TEST_F(UserInputTest, OnTheStartScreenNoDragButTheTapAtAWorldPositionIsEvaluated) {
    user->gameIsRunning = false;
    RecordDrags();
    std::vector<TapAt> taps;
    userInput->onTapPosition.Subscribe([&](glm::vec3 p, bool flag, Collider* c) {
        taps.push_back({p, flag, c});
    });
    Play("frame 2 press 270 480\nframe 3 move 280 500\nframe 5 release\n");
    world.Step(6);
    // The script held the pointer for three frames, so it is the stopped game that keeps the drag
    // quiet, while the tap below is raised all the same.
    EXPECT_TRUE(drags.empty()) << "no level is running";
    ASSERT_EQ(taps.size(), 3u) << "one each held frame: 2, 3 and 4";
    // Nothing to hit: 100 units along the ray through the middle of the screen.
    ExpectNear(taps[0].point, {0, 0, 100}, 0.5f, "the far point");
    EXPECT_TRUE(taps[0].flag);
    EXPECT_EQ(taps[0].collider, nullptr);

    user->gameIsRunning = true;
    world.Step();
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_FALSE(drags[0].held);
    EXPECT_EQ(taps.size(), 3u) << "the pointer is up";
}

TEST_F(UserInputTest, TheTapAtAWorldPositionKeepsFourUnitsFromTheFighter) {
    PhysicsWorld::Install(world.engine());
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 20});
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {10, 10, 2};  // its face towards the camera at z = 19
    std::vector<TapAt> taps;
    userInput->onTapPosition.Subscribe([&](glm::vec3 p, bool flag, Collider* c) {
        taps.push_back({p, flag, c});
    });
    // Above the limit of 1, so the first tap carries a true flag. That tap sets the timer back to
    // 0, and one frame later it is still far below 1.
    userInput->timer = 2;
    Play("frame 1 press 270 480\n");

    world.Step();  // no fighter: every hit is far from it
    ASSERT_EQ(taps.size(), 1u);
    ExpectNear(taps[0].point, {0, 0, 19}, 0.3f, "the hit point");
    EXPECT_TRUE(taps[0].flag) << "timer >= 1";
    EXPECT_EQ(taps[0].collider, box);
    EXPECT_EQ(userInput->timer, 0) << "reset by the tap";

    world.Step();
    EXPECT_FALSE(taps[1].flag) << "timer < 1";

    GameObject* body = GameObject::Create("Fighter");
    body->transform()->SetPosition({0, 0, 17});
    // The wall is hit at z = 19 and the fighter stands at z = 17, so the hit is too near. The
    // point is then taken 4 units from the camera, not from the fighter, and comes without a
    // collider.
    user->fighter = body->AddComponent<Fighter>();
    world.Step();  // the hit is 2 units from the fighter: 4 units along the ray instead
    ASSERT_EQ(taps.size(), 3u);
    ExpectNear(taps[2].point, camera->transform()->position() + glm::vec3(0, 0, 4), 0.5f,
               "the point 4 units out");
    // True although the timer was reset two frames ago, so a replaced point does not get its flag
    // from the timer.
    EXPECT_TRUE(taps[2].flag);
    EXPECT_EQ(taps[2].collider, nullptr);

    // With the wall left out the ray ends at z = 100, which is 83 units from the fighter, so the
    // four-unit rule does not apply.
    userInput->inputLayerMask = 1u << 5;  // the wall's layer is not asked for
    world.Step();
    ExpectNear(taps[3].point, {0, 0, 100}, 0.5f, "the far point");
}

TEST_F(UserInputTest, TheHeldRayHitsOrReachesAHundredUnits) {
    PhysicsWorld::Install(world.engine());
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 20});
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    std::vector<std::pair<bool, RaycastHit>> rays;
    userInput->onHoldRaycast.Subscribe([&](bool held, const RaycastHit& hit) {
        rays.push_back({held, hit});
    });
    // Nothing moves in frame 3, so the thin ray of frame 2 and the thick one of frame 3 go through
    // the same screen point, and the radius alone makes the difference.
    Play("frame 1 press 270 480\nframe 2 move 330 480\nframe 4 release\n");

    world.Step();
    ASSERT_EQ(rays.size(), 1u);
    EXPECT_TRUE(rays[0].first);
    EXPECT_EQ(rays[0].second.collider, box);
    ExpectNear(rays[0].second.point, {0, 0, 19}, 0.01f, "the hit point");

    world.Step();  // 60 px right of the middle: a thin ray passes the wall
    EXPECT_EQ(rays[1].second.collider, nullptr);
    EXPECT_NEAR(glm::length(rays[1].second.point - camera->transform()->position()), 100, 0.5);

    // The wall reaches one unit to either side of the middle. A sphere of radius 1 swept along the
    // ray also hits what the ray misses by less than that.
    userInput->TapAutoTargetRadius = 1;  // a thick one does not
    world.Step();
    EXPECT_EQ(rays[2].second.collider, box);

    world.Step();
    // The release raises the event once more, with an empty hit, so a subscriber has to look at
    // the held flag before it uses the point.
    EXPECT_FALSE(rays[3].first);
    EXPECT_EQ(rays[3].second.collider, nullptr);
    EXPECT_EQ(rays[3].second.point, glm::vec3(0));
}

TEST_F(UserInputTest, OverTheInterfaceOnlyTheTapsAndTheHeldRayHoldBack) {
    GameObject* hud = GameObject::Create("HUD");
    auto* canvas = hud->AddComponent<Canvas>();
    hud->AddComponent<CanvasScaler>();
    canvas->rectTransform()->sizeDelta = glm::vec2(540, 960);
    GameObject* button = GameObject::Create("Button", hud->transform());
    RectTransform& rect = RectTransform::On(*button);
    // Counted from the middle of the canvas: 480 - 380 puts the centre at y = 100, and a height of
    // 200 covers 0 to 200. The script's 100 and 196 are on the button, 500 is above it.
    rect.anchoredPosition = {0, -380};  // the bottom 200 px of the screen
    rect.sizeDelta = {540, 200};
    button->AddComponent<Image>();
    // Lays the canvas out now, as the press comes in the very first frame.
    Canvas::ForceUpdateCanvases();

    RecordDrags();
    int taps = 0, rays = 0;
    userInput->onTapPosition.Subscribe([&](glm::vec3, bool, Collider*) { ++taps; });
    userInput->onHoldRaycast.Subscribe([&](bool, const RaycastHit&) { ++rays; });
    Play("frame 1 press 270 100\nframe 2 move 270 196\nframe 3 move 270 500\n");
    StepExpectingDrag({true, {0, 0}}, "a press on the button");
    EXPECT_TRUE(userInput->isTouchHoverUI());
    StepExpectingDrag({true, {0, 0.1f}}, "still over the button");
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(rays, 0);
    // The pointer leaves the button while still held, and the tap and the ray start at once: what
    // counts is where the pointer is now, not where it was pressed.
    world.Step();
    EXPECT_FALSE(userInput->isTouchHoverUI());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(rays, 1);
}

TEST_F(UserInputTest, AQuickFlickIsASwipeAndASlowOneIsNot) {
    std::vector<bool> swipes;
    userInput->onSwipe.Subscribe([&](bool right) { swipes.push_back(right); });
    // At 60 frames a second, frames 2 to 26 are 0.4 s and frames 80 to 116 are 0.6 s. Together the
    // four gestures place the limits between 200 and 250 px and between 0.4 and 0.6 s, without
    // pinning them further.
    Play(
        "frame 2   press   100 480\n"
        "frame 10  move    200 600\n"
        "frame 26  release 350 300\n"  // 250 px right in 0.4 s; the height does not count
        "frame 40  press   400 480\n"
        "frame 60  release 140 480\n"  // 260 px left in 0.33 s
        "frame 80  press   100 480\n"
        "frame 116 release 350 480\n"  // 250 px right, but in 0.6 s
        "frame 130 press   100 480\n"
        "frame 140 release 300 480\n");  // only 200 px
    world.Step(30);
    EXPECT_EQ(swipes, std::vector<bool>{true});
    world.Step(40);
    EXPECT_EQ(swipes, (std::vector<bool>{true, false}));
    world.Step(80);
    EXPECT_EQ(swipes, (std::vector<bool>{true, false})) << "too slow, then too short";
    // The press of the last gesture, in pixels; the release at 300 has not moved it.
    EXPECT_EQ(userInput->swipeLastInputPosition, glm::vec2(100, 480));
}

TEST_F(UserInputTest, AReleaseWhosePressTheSwipeDidNotSeeIsNoSwipe) {
    std::vector<bool> swipes;
    userInput->onSwipe.Subscribe([&](bool right) { swipes.push_back(right); });
    // From the first press at 100 px to the last release at 400 px is 300 px in 4 frames, far
    // enough and fast enough for a swipe if the old press were still used.
    Play(
        "frame 2 press   100 480\n"
        "frame 3 release 120 480\n"
        "frame 4 press   130 480\n"  // while the level is not running
        "frame 6 release 400 480\n");
    world.Step(3);
    // Covers frames 4 and 5, so the second press falls in a frame the swipe does not see, while
    // its release in frame 6 is seen.
    user->gameIsRunning = false;
    world.Step(2);
    user->gameIsRunning = true;
    world.Step(3);
    EXPECT_TRUE(swipes.empty()) << "not a swipe from 100 px, where the press before began";
}

TEST_F(UserInputTest, DoubleFirstActivateSwallowsTheFirstRelease) {
    userInput->doubleFirstActivate = true;
    RecordDrags();
    Play(
        "frame 2  tap   270 480\n"  // press on 2, release on 3: no level is running
        "frame 5  tap   270 480\n"  // press on 5, release on 6: arms the input
        "frame 9  press 270 480\n"
        "frame 10 move  324 480\n");
    user->gameIsRunning = false;
    world.Step(3);
    EXPECT_FALSE(userInput->activateInput) << "a release on the start screen arms nothing";
    user->gameIsRunning = true;
    world.Step(3);
    // Covers frames 4 to 6: until the input is armed there is no event at all, not even the
    // pointer-up one that idle frames otherwise raise.
    EXPECT_TRUE(drags.empty()) << "the first release only arms the input";
    EXPECT_TRUE(userInput->activateInput);
    StepExpectingDrag({false, {0, 0}}, "frame 7, armed");
    StepExpectingDrag({false, {0, 0}}, "frame 8");
    StepExpectingDrag({true, {0, 0}}, "frame 9, the next press");
    StepExpectingDrag({true, {0.1f, 0}}, "frame 10, a move");
}

TEST_F(UserInputTest, AHoldTheDragDidNotSeeBeginStartsWithAZeroDelta) {
    RecordDrags();
    Play(
        "frame 2 press 270 480\n"  // on the start screen
        "frame 3 move  324 576\n"
        "frame 5 move  378 480\n"  // the first frame of the level
        "frame 6 move  432 480\n"
        "frame 7 move  432 384\n"  // the game pauses for this frame
        "frame 8 move  486 480\n"
        "frame 9 move  486 576\n");
    user->gameIsRunning = false;
    world.Step(4);
    EXPECT_TRUE(drags.empty());
    user->gameIsRunning = true;
    // The pointer is held at 378 px and was pressed at 270 px, so a delta from the press would be
    // 0.2.
    StepExpectingDrag({true, {0, 0}}, "frame 5: no jump to where the press was");
    StepExpectingDrag({true, {0.1f, 0}}, "frame 6");
    user->gameIsRunning = false;
    world.Step();
    user->gameIsRunning = true;
    // Frame 6 left the pointer at 432 px and it is now at 486 px, so a position kept over the
    // pause would give 0.1 here.
    StepExpectingDrag({true, {0, 0}}, "frame 8, after a frame the drag did not see");
    StepExpectingDrag({true, {0, 0.1f}}, "frame 9");

    // The same when the drag had no subscriber at the press.
    userInput->onDrag.Clear();
    // The first script leaves the pointer down, so this one releases it before it presses again.
    Play("frame 1 release\nframe 3 press 100 100\nframe 4 move 200 200\n");
    world.Step(3);
    RecordDrags();
    // The pointer went from 100, 100 to 200, 200 in this frame, yet the delta is zero: the drag
    // keeps no position while nobody listens.
    StepExpectingDrag({true, {0, 0}}, "the first frame with a subscriber");
}

TEST_F(UserInputTest, TheDragKeepsItsOwnPositionApartFromTheJoystick) {
    // The joystick raises nothing without a screen manager. Its main camera is left unset, so the
    // drag still uses the fixture's camera.
    GameObject::Create("UIManager")->AddComponent<UIManager>();
    ASSERT_NE(UIManager::instance, nullptr);
    RecordDrags();
    std::vector<std::pair<bool, glm::vec2>> sticks;
    userInput->onJoystick.Subscribe([&](bool held, glm::vec2 d) { sticks.push_back({held, d}); });
    Play("frame 1 press 270 480\nframe 2 move 324 576\nframe 3 move 378 480\nframe 4 release\n");

    StepExpectingDrag({true, {0, 0}}, "the press");
    StepExpectingDrag({true, {0.1f, 0.1f}}, "a move");
    StepExpectingDrag({true, {0.1f, -0.1f}}, "a move");
    StepExpectingDrag({false, {0, 0}}, "the release");
    ASSERT_EQ(sticks.size(), 4u);
    EXPECT_EQ(sticks[0], std::make_pair(true, glm::vec2(0)));
    EXPECT_TRUE(sticks[1].first);
    // The offset in pixels is (54, 96), about 110 long, which gives (0.49, 0.87).
    EXPECT_NEAR(glm::length(sticks[1].second - glm::normalize(glm::vec2(54, 96))), 0, 1e-5)
        << "from the press, shortened to length 1";
    // Still measured from the press: (378 - 270, 480 - 480) is (108, 0), shortened to (1, 0). The
    // drag's delta for the same frame is from the frame before.
    EXPECT_NEAR(glm::length(sticks[2].second - glm::vec2(1, 0)), 0, 1e-5);
    EXPECT_EQ(sticks[3], std::make_pair(false, glm::vec2(0)));
    EXPECT_EQ(userInput->joystickLastInputPosition, glm::vec2(270, 480)) << "pixels";
    // The last pointer position seen, 378 / 540, where the joystick's own field still holds the
    // press. With one field for both, each would upset the other's delta.
    EXPECT_NEAR(userInput->dragLastInputPosition.x, 0.7f, 1e-5) << "viewport";
}

TEST_F(UserInputTest, TheJoystickNeedsTheScreenManager) {
    // The fixture makes no UIManager, so its instance is null here.
    int sticks = 0;
    userInput->onJoystick.Subscribe([&](bool, glm::vec2) { ++sticks; });
    world.Step(3);
    EXPECT_EQ(sticks, 0);
}

TEST_F(UserInputTest, TheHeldTapRaisesEveryHeldFrame) {
    int taps = 0;
    userInput->onTap.Subscribe([&] { ++taps; });
    Play("frame 2 press 10 10\nframe 5 release\n");
    world.Step(8);
    // Frames 2, 3 and 4; the release in frame 5 raises none.
    EXPECT_EQ(taps, 3);
}

TEST_F(UserInputTest, ClearAllEventsDropsOnlySwipeTapAndJoystick) {
    // Every event gets a subscriber first, so an empty one afterwards was emptied by the call.
    userInput->onSwipe.Subscribe([](bool) {});
    userInput->onTap.Subscribe([] {});
    userInput->onJoystick.Subscribe([](bool, glm::vec2) {});
    userInput->onDrag.Subscribe([](bool, glm::vec2) {});
    userInput->onTapPosition.Subscribe([](glm::vec3, bool, Collider*) {});
    userInput->onHoldRaycast.Subscribe([](bool, const RaycastHit&) {});
    userInput->onTapRaycast.Subscribe([](const RaycastHit&) {});
    userInput->ClearAllEvents();
    EXPECT_TRUE(userInput->onSwipe.empty());
    EXPECT_TRUE(userInput->onTap.empty());
    EXPECT_TRUE(userInput->onJoystick.empty());
    // These four keep their subscribers, so whoever subscribed to them has to clear them one by
    // one, as the drag test above does with onDrag.Clear().
    EXPECT_FALSE(userInput->onDrag.empty());
    EXPECT_FALSE(userInput->onTapPosition.empty());
    EXPECT_FALSE(userInput->onHoldRaycast.empty());
    EXPECT_FALSE(userInput->onTapRaycast.empty());
}

}  // namespace
}  // namespace br
