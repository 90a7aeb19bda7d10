// The fighter on a small stage of its own: a game manager, a level, a camera rig, an input
// component and the fighter with its hands are made here; the route comes from
// tests/fixtures/fighter.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "combat/Laser.h"
#include "combat/WeaponHandler.h"
#include "core/Settings.h"
#include "core/User.h"
#include "core/UserInput.h"
#include "enemies/Enemy.h"
#include "enemies/Helicopter.h"
#include "level/Follow.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "progression/UIReviveScreen.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// Builds the smallest controller the tests need: one resting state and no transitions. "Movement"
// is declared so the walk test can read back the number the fighter writes to it; the triggers
// change no state here.
std::shared_ptr<AnimatorController> HandsController() {
    auto controller = std::make_shared<AnimatorController>();
    using P = AnimatorController::Parameter;
    controller->parameters = {
        P{.name = "Movement", .type = AnimatorParameterType::Int, .defaultInt = 1},
        P{.name = "Idle", .type = AnimatorParameterType::Trigger},
        P{.name = "jump", .type = AnimatorParameterType::Trigger},
        P{.name = "fail", .type = AnimatorParameterType::Trigger}};
    AnimatorController::Layer base;
    base.name = "Base";
    base.defaultState = "Rest";
    base.states.push_back(AnimatorController::State{.name = "Rest"});
    controller->layers.push_back(base);
    return controller;
}

class FighterTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the other members and destroyed after them; the raw
    // pointers below are filled by Build and refer to objects in this world.
    TestWorld world{{.assets = TestWorld::Fixture("fighter"), .systems = true}};
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    User* user = nullptr;
    Level* level = nullptr;
    Follow* camera = nullptr;
    UIManager* manager = nullptr;
    UIReviveScreen* revive = nullptr;
    UserInput* input = nullptr;
    Fighter* fighter = nullptr;
    Animator* hands = nullptr;
    WaypointsManager* route = nullptr;

    // The route is in place before the game manager wakes, as a stage is in the game scene.
    void Build(const std::string& routeName) {
        // Fixed here because the walk test's timing depends on it: at 10 units a second, a quarter
        // second covers 2.5 units.
        settings->playerMoveSpeed = 10;
        auto prefab = Assets::Get().Load<Prefab>("Resources/Routes/" + routeName);
        // ASSERT_ macros return from the function they stand in, which is why Build returns void
        // and can't hand back the route.
        ASSERT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());

        // The level stays asleep: only its enemy registry is wanted.
        GameObject* levelObject = GameObject::Create("Level");
        levelObject->SetActive(false);
        level = levelObject->AddComponent<Level>();
        // Assigned by hand and before the route is instantiated: the camera test expects the
        // route's one enemy in level->allEnemies as soon as Build returns.
        Level::instance = level;

        Instantiate(*prefab.value());
        route = WaypointsManager::instance;
        ASSERT_NE(route, nullptr);

        GameObject* rig = GameObject::Create("Camera Rig");
        camera = rig->AddComponent<Follow>();
        // The expected yaws are measured from the origin, so the rig must stay where it was
        // created unless a test moves it.
        camera->positionMode = Follow::PositionMode::None;
        camera->rotationMode = Follow::RotationMode::manualMode;
        GameObject* ui = GameObject::Create("UI");
        // Inactive while it is put together, so the manager wakes with its camera and revive
        // screen already set. The game manager below is built the same way.
        ui->SetActive(false);
        manager = ui->AddComponent<UIManager>();
        manager->userCamera = camera;
        revive = GameObject::Create("Revive Screen")->AddComponent<UIReviveScreen>();
        // The screen itself never has to show: the tests watch its onReviveFailed callback to
        // learn whether an offer was made, and call it to refuse one.
        revive->gameObject()->SetActive(false);
        manager->reviveScreen = revive;
        ui->SetActive(true);

        input = GameObject::Create("User Input")->AddComponent<UserInput>();

        GameObject* body = GameObject::Create("Fighter");
        // The hands start as a child of the body, which gives the death test a parent link to see
        // broken.
        GameObject* handsObject = GameObject::Create("Hands", body->transform());
        hands = handsObject->AddComponent<Animator>();
        hands->SetController(HandsController());
        auto* weapons = body->AddComponent<WeaponHandler>();
        weapons->handAnim = hands;
        weapons->defaultHands = hands;
        weapons->handsAnchor = handsObject->transform();
        fighter = body->AddComponent<Fighter>();
        fighter->weaponHandler = weapons;
        // Fighter and handler point at each other, so this half of the link has to wait until both
        // components exist.
        weapons->player = fighter;

        GameObject* game = GameObject::Create("Game Manager");
        game->SetActive(false);
        user = game->AddComponent<User>();
        user->settings = settings;
        user->userInput = input;
        user->UIManager = manager;
        user->fighter = fighter;
        // Both fields refer to the same object; the manager reaches the fighter under either one.
        user->player = fighter;
        // Activated last, when settings, input, UI and fighter are all assigned; the step that
        // follows relies on them.
        game->SetActive(true);
        world.Step();  // the fighter's start: it wires itself and asks for the first waypoint
    }

    // Both values are static and outlive the fixture. Without the reset, the next test could see a
    // level from a destroyed world, or run at whatever time scale this one left behind.
    void TearDown() override {
        Level::instance = nullptr;
        Time::timeScale = 1;
    }

    glm::vec3 At() const { return fighter->transform()->position(); }

    template <class Pred>
    bool StepUntil(Pred done, double seconds = 10) {
        return world.StepUntil(done, seconds);
    }
};

// ---- the walk ------------------------------------------------------------------------------

TEST_F(FighterTest, WalksTheRouteRunningJumpingAndWaitingAtTheEnemyWaypoint) {
    Build("Walk");
    // Where the fighter stands each time the route hears it arrived.
    std::vector<glm::vec3> arrivals;
    // Subscribed before the game runs, so the first arrival is recorded too. The final count
    // relies on that, expecting exactly one entry for each waypoint.
    route->LookWaypointTrigger.Subscribe([&](Waypoint*) { arrivals.push_back(At()); });
    Waypoint* fight = route->waypoints[3].get();
    // The enemy waypoint holds the fighter back by two conditions, endWaves and isHostagesFree.
    // This one is closed explicitly so that the two can be opened one at a time below.
    fight->isHostagesFree = false;

    world.Step(30);
    EXPECT_TRUE(arrivals.empty()) << "the walk waits for the level to run";
    user->gameIsRunning = true;

    // The run goes at playerMoveSpeed: halfway along 5 units after a quarter second.
    ASSERT_TRUE(StepUntil([&] { return route->currentWaypoint.get() == route->waypoints[1]; }));
    // Movement is 2 while running, 3 during the jump and 1, the controller's default, while
    // standing.
    EXPECT_EQ(hands->GetInteger("Movement"), 2);
    world.StepSeconds(0.25);
    // The tolerance of 0.35 units is 35 ms of running at this speed, which leaves room for the
    // step on which the waypoint change was noticed.
    EXPECT_NEAR(At().z, 2.5f, 0.35f);

    // The jump uses the waypoint's own power and duration.
    ASSERT_TRUE(StepUntil([&] { return route->currentWaypoint.get() == route->waypoints[2]; }));
    EXPECT_EQ(hands->GetInteger("Movement"), 3);
    float highest = 0;
    const double jumpStart = Time::time;
    // The route moves on to the next waypoint when the jump lands, so the loop spans the whole
    // jump: its peak gives the height and its length the duration. Both are sampled once a step,
    // hence the tolerances.
    while (route->currentWaypoint.get() == route->waypoints[2]) {
        highest = std::max(highest, At().y);
        world.Step();
    }
    EXPECT_NEAR(highest, 3.0f, 0.2f);
    EXPECT_NEAR(Time::time - jumpStart, 0.5, 0.05);

    // At the enemy waypoint's predecessor it stands until the waves are over, then until the
    // hostages are free.
    world.StepSeconds(2);
    // currentWaypoint is the destination, not the place where the fighter stands. While held back
    // it already names the enemy waypoint, and onMove stays true although the fighter is still at
    // (0, 0, 8), where the jump ended.
    EXPECT_EQ(route->currentWaypoint.get(), fight);
    EXPECT_TRUE(route->onMove);
    EXPECT_NEAR(glm::distance(At(), glm::vec3(0, 0, 8)), 0, 1e-3);
    EXPECT_EQ(hands->GetInteger("Movement"), 1);
    fight->endWaves = true;
    // One second would carry a running fighter 10 units, so an unchanged position shows that the
    // end of the waves alone doesn't release it.
    world.StepSeconds(1);
    EXPECT_NEAR(glm::distance(At(), glm::vec3(0, 0, 8)), 0, 1e-3) << "hostages still held";
    fight->isHostagesFree = true;

    // The index runs one past the last waypoint when the route is finished, so equality with the
    // size means that no waypoint is left.
    ASSERT_TRUE(StepUntil([&] { return route->numberWaypoint == int(route->waypoints.size()); }));
    ASSERT_EQ(arrivals.size(), route->waypoints.size());
    // The small tolerance requires the fighter to be on the waypoint itself when the arrival is
    // announced, not merely close to it.
    for (size_t i = 0; i < arrivals.size(); ++i)
        EXPECT_NEAR(glm::distance(arrivals[i], route->waypoints[i]->transform()->position()), 0,
                    1e-3)
            << "arrival " << i;
    EXPECT_FALSE(route->onMove);
}

// ---- the camera ------------------------------------------------------------------------------

constexpr glm::vec3 kUntouched{1, 2, 3};

float Yaw(const Follow& camera) {
    return camera.targetEulerRotation.y;
}
// The yaw of a point seen from the origin, with 0 along +z and 90 along +x, wrapped to 0..360 as
// the camera's value is. For example, (-10, 0, 10) gives -45, which becomes 315.
float YawTowards(glm::vec3 p) {
    float yaw = glm::degrees(std::atan2(p.x, p.z));
    return yaw < 0 ? yaw + 360 : yaw;
}

// Checks the order of precedence in SearchTarget: the end of the waves first, then a hunt for a
// hostage, then near enemies, and the waypoint's lookTarget when none of these applies.
TEST_F(FighterTest, TheCameraTurnsToWhatMattersInOrder) {
    Build("Walk");
    Enemy* blob = route->waypoints[3]->enemiesList.at(0).get();
    ASSERT_NE(blob, nullptr);
    ASSERT_EQ(level->allEnemies.size(), 1u);
    GameObject* heli = GameObject::Create("Helicopter");
    heli->transform()->SetPosition({-10, 0, 10});
    heli->AddComponent<Helicopter>();
    Enemy* runner = GameObject::Create("Runner")->AddComponent<Enemy>();
    // The runner only switches the hunt on and isn't itself looked at. It stands far to the side
    // so that including it would show: the hunt case expects 45 degrees from the blob at (30, 0,
    // 30), while an average with (50, 0, 0) would give about 69.
    runner->transform()->SetPosition({50, 0, 0});

    struct Case {
        const char* what;
        glm::vec3 blobAt;
        bool someoneRunsForAHostage, wavesOver;
        glm::vec3 expected;  // where the camera should look
    };
    const glm::vec3 lookTarget = route->waypoints[3]->lookTarget;
    // The distances bracket the limit: (12, 0, 16) is exactly 20 from the origin and falls through
    // to lookTarget, while (12, 0, 15.9) is about 19.92 and counts as near. The last row sets a
    // near enemy and a hunt as well, so the helicopter at (-10, 0, 10) has to win over both.
    const Case cases[] = {
        {"a near enemy", {10, 0, 10}, false, false, {10, 0, 10}},
        {"exactly 20 away is not near", {12, 0, 16}, false, false, lookTarget},
        {"just inside 20 is near", {12, 0, 15.9f}, false, false, {12, 0, 15.9f}},
        {"a hunt looks at every target, near or not", {30, 0, 30}, true, false, {30, 0, 30}},
        {"the end of the waves wins over near enemies", {10, 0, 10}, true, true, {-10, 0, 10}},
    };
    for (const Case& c : cases) {
        blob->transform()->SetPosition(c.blobAt);
        fighter->additionalTargets.clear();
        if (c.someoneRunsForAHostage) fighter->additionalTargets.emplace_back(runner);
        route->waypoints[3]->endWaves = c.wavesOver;
        // Reset for each case, so a result left by the previous case can't pass for this one. The
        // pitch of 1 in kUntouched also makes the check for 0 below meaningful.
        camera->targetEulerRotation = kUntouched;
        fighter->SearchTarget();
        EXPECT_NEAR(Yaw(*camera), YawTowards(c.expected), 0.01f) << c.what;
        EXPECT_EQ(camera->targetEulerRotation.x, 0) << c.what << ": a standard height";
    }

    // Hostages whose hunter is gone drop out of the list.
    runner->dead = true;
    // The last case left the runner in the list, so this call has an entry to drop.
    fighter->SearchTarget();
    EXPECT_TRUE(fighter->additionalTargets.empty());
}

TEST_F(FighterTest, WithNothingToLookAtTheCameraKeepsItsRotation) {
    Build("Walk");
    Waypoint* fight = route->waypoints[3].get();
    Enemy* runner = GameObject::Create("Runner")->AddComponent<Enemy>();

    // Someone hunts a hostage, but the level's registry has emptied: nothing to average.
    level->allEnemies.clear();
    // The runner is alive, so its entry survives the pruning and the hunt branch is really taken,
    // with no enemy to average.
    fighter->additionalTargets.emplace_back(runner);
    camera->targetEulerRotation = kUntouched;
    fighter->SearchTarget();
    EXPECT_EQ(camera->targetEulerRotation, kUntouched);

    // The enemy-waypoint counter ran past the list while its last waypoint is not over.
    fighter->additionalTargets.clear();
    // One past the last index. The registry is still empty from above, so no near enemy can supply
    // a direction instead.
    route->numberEnemyWaypoint = int(route->waypointsEnemies.size());
    // Guards the premise: with endWaves set, the search would take the branch for finished waves
    // and this case would test something else.
    ASSERT_FALSE(fight->endWaves);
    fighter->SearchTarget();
    EXPECT_EQ(camera->targetEulerRotation, kUntouched);

    // The camera's own spot gives no direction.
    route->numberEnemyWaypoint = 0;
    // Back in range, the index selects lookTarget again, but with the camera on that very point
    // the direction has zero length and no angle can be derived from it.
    camera->transform()->SetPosition(fight->lookTarget);
    fighter->SearchTarget();
    EXPECT_EQ(camera->targetEulerRotation, kUntouched);
}

TEST_F(FighterTest, ARouteWithoutEnemiesIsOverAndALevelWithoutEnemiesIsEmpty) {
    Build("Open Field");
    ASSERT_TRUE(route->waypointsEnemies.empty());
    level->allEnemies.clear();
    GameObject* heli = GameObject::Create("Helicopter");
    // Ten up and ten ahead is an elevation of 45 degrees. Looking up is a negative pitch, so the
    // Up case expects -45 wrapped to 315, while Standart flattens it to 0 and Down leaves the
    // rotation alone.
    heli->transform()->SetPosition({0, 10, 10});
    heli->AddComponent<Helicopter>();

    struct Case {
        Waypoint::HeightLevel height;
        glm::vec3 expected;
    };
    const Case cases[] = {{Waypoint::HeightLevel::Standart, {0, 0, 0}},
                          {Waypoint::HeightLevel::Up, {315, 0, 0}},
                          {Waypoint::HeightLevel::Down, kUntouched}};
    for (const Case& c : cases) {
        route->lookWaypoint->heightLevel = c.height;
        camera->targetEulerRotation = kUntouched;
        fighter->SearchTarget();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(camera->targetEulerRotation[axis], c.expected[axis], 0.01f)
                << "height " << int(c.height) << " axis " << axis;
    }

    // Without any level the registry is simply empty.
    Level::instance = nullptr;
    // Standart expects a pitch of 0 and the reset puts 1 there, so the check passes only if the
    // search still ran to its end without a level.
    route->lookWaypoint->heightLevel = Waypoint::HeightLevel::Standart;
    camera->targetEulerRotation = kUntouched;
    fighter->SearchTarget();
    EXPECT_NEAR(camera->targetEulerRotation.x, 0, 0.01f);
}

// ---- hits, revive and death ------------------------------------------------------------------

TEST_F(FighterTest, OnlyANonLaserHitAsksForARevive) {
    Build("Walk");
    user->gameIsRunning = true;
    Laser* laser = GameObject::Create("Laser")->AddComponent<Laser>();
    Transform* part = fighter->transform();

    // The laser hit carries more damage than the ordinary one below, so it is the source of the
    // hit, not its amount, that decides.
    fighter->TakeHit(part, laser, glm::vec3(0), nullptr, 5);
    EXPECT_TRUE(user->gameIsRunning) << "the fighter's own beam never kills it";
    // An empty callback means no offer was made: it is filled when the revive is offered, as the
    // next hit shows.
    EXPECT_FALSE(revive->onReviveFailed);

    fighter->TakeHit(part, nullptr, glm::vec3(0), nullptr, 1);
    EXPECT_FALSE(user->gameIsRunning) << "the revive offer freezes the level";
    EXPECT_TRUE(fighter->Cutscene);
    ASSERT_TRUE(revive->onReviveFailed);

    int offers = 0;
    // The counter replaces the real refusal callback. A second offer would install its own
    // callback over it, and the call below would then leave the count at 0. It also keeps the
    // death sequence from running, so the fighter is still alive at the end.
    revive->onReviveFailed = [&] { ++offers; };
    fighter->TakeHit(part, nullptr, glm::vec3(0), nullptr, 1);
    revive->onReviveFailed();
    EXPECT_EQ(offers, 1) << "a second strike during the offer opens no second offer";
    EXPECT_FALSE(fighter->dead);
}

TEST_F(FighterTest, ARefusedReviveRunsTheDeathSequence) {
    Build("Walk");
    user->gameIsRunning = true;
    // Any live object will do; the target only has to be set so that the death can be seen to
    // clear it.
    fighter->target = fighter->gameObject();
    fighter->TakeHit(nullptr, nullptr, glm::vec3(0), nullptr, 1);
    ASSERT_TRUE(revive->onReviveFailed);
    // Stands in for the player's refusal by calling the callback that the hit installed on the
    // screen.
    revive->onReviveFailed();

    EXPECT_TRUE(fighter->dead);
    EXPECT_FALSE(fighter->target);
    EXPECT_TRUE(user->gameHasEnded);
    EXPECT_EQ(hands->transform()->parent(), nullptr) << "the hands stay where they were";
    EXPECT_FLOAT_EQ(camera->rotationSmoothDamp, 0.3f);
    // Part of the death is delayed: right after the refusal the tilt is still 0, and it has to be
    // -65 once 0.3 seconds have been stepped.
    EXPECT_EQ(camera->eulerOffset.x, 0);
    world.StepSeconds(0.3);
    EXPECT_EQ(camera->eulerOffset.x, -65);
}

// ---- the drag ------------------------------------------------------------------------------

TEST_F(FighterTest, TheDragTurnsTheHandsUntilTheFighterIsDead) {
    Build("Walk");
    WeaponHandler& weapons = *fighter->weaponHandler;
    // The event is raised directly, without any pointer input. Horizontal drag ends up in
    // lookPoint.y because turning sideways is a rotation about the y axis.
    input->onDrag.Raise(true, {0.02f, 0});
    EXPECT_GT(weapons.lookPoint.y, 0) << "a drag to the right yaws the hands";
    const glm::vec2 aimed = weapons.lookPoint;

    // Only the flag is set, without the death sequence, so the check below covers the drag
    // handler's own test of it.
    fighter->dead = true;
    input->onDrag.Raise(true, {0.02f, 0});
    EXPECT_EQ(weapons.lookPoint, aimed) << "the dead fighter no longer aims";
}

// ---- pause -----------------------------------------------------------------------------------

TEST_F(FighterTest, AGamePauseFreezesTheHandsAndResumeRestoresThem) {
    Build("Walk");
    // Goes through the game manager, so it also covers the manager passing the pause on to the
    // fighter's hands.
    user->PauseGame();
    EXPECT_EQ(hands->speed, 0);
    user->ResumeGame();
    EXPECT_EQ(hands->speed, 1);

    fighter->SetPause(true);
    EXPECT_TRUE(fighter->Cutscene);
    // Cleared by hand between the two calls, so that finding it true afterwards proves un-pausing
    // sets it.
    fighter->weaponHandler->canThrow = false;
    fighter->SetPause(false);
    EXPECT_FALSE(fighter->Cutscene);
    EXPECT_TRUE(fighter->weaponHandler->canThrow) << "un-pausing allows firing again";
}

}  // namespace
}  // namespace br

namespace br {
namespace {

// The real game scene: the fighter walks a real stage by itself; only the enemies are beaten
// for it, through their own death.
TEST(FighterInTheGame, WalksARealStageToItsFinish) {
    TestWorld world{{.systems = true}};
    world.LoadScene("Game");
    world.Step(2);
    ASSERT_TRUE(User::instance);
    User& user = *User::instance;
    ASSERT_TRUE(user.fighter);
    WaypointsManager* route = WaypointsManager::instance;
    ASSERT_NE(route, nullptr);
    world.Step(30);
    EXPECT_EQ(route->numberWaypoint, 0) << "the walk waits for the run";

    user.RunGame();
    // Measured in unscaled time, so the limit still arrives if the game slows or stops its own
    // clock.
    const double end = Time::unscaledTime + 120;
    while (!user.gameHasEnded && Time::unscaledTime < end) {
        Waypoint* next = route->currentWaypoint.get();
        // Repeated every step, so enemies that join the waypoint's list later are beaten as well.
        // The loop runs over a copy of the list, because a death may change the original while it
        // is being walked.
        if (route->onMove && next && next->waypointType == Waypoint::Type::Enemy)
            for (Ref<Enemy>& enemy : std::vector<Ref<Enemy>>(next->enemiesList))
                if (enemy && !enemy->dead) enemy->Dead();
        world.Step();
    }
    // The loop also ends on the time limit, so this tells a finished stage from one that got
    // stuck.
    EXPECT_TRUE(user.gameHasEnded);
    EXPECT_FALSE(user.fighter->dead);
    EXPECT_EQ(route->numberEnemyWaypoint, int(route->waypointsEnemies.size()));
    // Heading for the finish platform's first point is what ended the level.
    int platform = 0;
    // Finds the index of the finish platform's first waypoint. If it isn't on the route, the
    // search stops at the size of the list.
    while (platform < int(route->waypoints.size()) &&
           route->waypoints[size_t(platform)] != route->firstWaypointOnFinishPlatform)
        ++platform;
    EXPECT_EQ(route->numberWaypoint, platform);
}

}  // namespace
}  // namespace br
