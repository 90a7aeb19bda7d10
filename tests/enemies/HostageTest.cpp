// Hostages on a real stage of the game scene: the beam bursts a prison and the point lets the
// fighter on, an enemy's strike kills a hostage until the revive brings it back, and at the
// finish the saved hostages board the helicopter, which leaves.

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "combat/Laser.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/BlobPrison.h"
#include "enemies/Enemy.h"
#include "enemies/Helicopter.h"
#include "enemies/Hostage.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "progression/UIReviveScreen.h"
#include "support/Playthrough.h"
#include "support/TestWorld.h"
#include "ui/UIHome.h"
#include "ui/UIManager.h"

namespace br {

namespace {

// Plays hostage scenes at the first enemy waypoint of the loaded stage. SetUp finds that waypoint,
// Imprison hangs caged hostages on it, and Burst and Strike stand in for the beam and an enemy's
// blow. The tests then step the world and watch how prison, hostage, waypoint, revive offer and
// helicopter hand over to one another. A hostage has to be freed and alive before its waypoint
// lets go of the fighter.
class HostageGame : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use the
    // singletons and fight without checking them again.
    void SetUp() override {
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance && Level::instance && WaypointsManager::instance);
        for (const Ref<Waypoint>& w : WaypointsManager::instance->waypoints)
            if (w && w->waypointType == Waypoint::Type::Enemy) {
                fight = w.get();
                break;
            }
        ASSERT_NE(fight, nullptr) << "the stage has an enemy waypoint";
    }

    // A hostage in its prison, standing beside the fight as the stages place them.
    Hostage* Imprison(const std::string& kind, float side = 2.7f) {
        auto prefab = Assets::Get().Load<Prefab>("Resources/Hostages/Hostage " + kind);
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        if (!prefab.ok()) return nullptr;
        // Made a child of the waypoint, so the position set next is relative to the fight. Tests
        // with two hostages pass 2.7 and -2.7 to stand them on opposite sides.
        GameObject* go = Instantiate(*prefab.value(), fight->transform());
        go->transform()->SetLocalPosition(glm::vec3(side, 0, 3));
        world.Step();  // its model is built and linked
        return go->GetComponent<Hostage>();
    }

    // The beam resting on the prison, one call per physics step, until it bursts.
    static int Burst(BlobPrison& prison) {
        int steps = 0;
        // The world is not stepped here; the calls alone add up the swelling. The cap ends the
        // loop if the prison never bursts, and the count returned lets a test check how long the
        // beam takes.
        while (!prison.destroyed && steps < 100000) {
            prison.TakeHit(prison.transform(), nullptr, prison.transform()->position(), nullptr, 1);
            ++steps;
        }
        return steps;
    }

    // A blow from one unit away on the negative z side. The null second argument marks it as an
    // enemy's strike; a hit that carries a Laser leaves the hostage unharmed.
    static void Strike(Hostage& h) {
        const glm::vec3 enemyAt = h.transform()->position() + glm::vec3(0, 0, -1);
        h.TakeHit(h.transform(), nullptr, enemyAt, nullptr, 1);
    }

    template <class Pred>
    bool StepUntil(Pred done, double seconds = 120) {
        return world.StepUntil(done, seconds);
    }

    // A hostage's death slows the static time scale, which outlives this world and would carry
    // over into the next test.
    void TearDown() override { Time::timeScale = 1; }

    TestWorld world{{.systems = true}};
    Waypoint* fight = nullptr;
};

bool Listed(const std::vector<Ref<GameObject>>& list, const Hostage& h) {
    for (const Ref<GameObject>& o : list)
        if (o.get() == h.gameObject()) return true;
    return false;
}

// Takes the two hostages in turn, so the waypoint can be seen to stay closed after the first is
// freed and to open after the second.
TEST_F(HostageGame, BurstPrisonsFreeTheirHostagesAndTheLastOneLetsTheFighterOn) {
    Hostage* first = Imprison("Male", 2.7f);
    Hostage* second = Imprison("Female", -2.7f);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->prison && second->prison);
    EXPECT_EQ(first->waypoint.get(), fight);
    EXPECT_FALSE(fight->isHostagesFree);
    ASSERT_TRUE(first->anim) << "the model's parts are linked";
    // Checked first, since the loop below would pass without testing anything on an empty list.
    EXPECT_FALSE(first->rgSegments.empty());
    for (const Ref<Rigidbody>& rb : first->rgSegments) {
        EXPECT_TRUE(rb->isKinematic) << "carried by the animation while alive";
        EXPECT_EQ(rb->gameObject()->layer(), Hostage::kRagdollLayer);
    }
    // A missing mesh counts as 0 shapes, so it fails the check and does not crash the test.
    EXPECT_GE(first->prison->mesh ? first->prison->mesh->blendShapeCount() : 0, 1)
        << "the prison swells through its blend shape";

    User& user = *User::instance;
    GameObject::Create("Killer")->AddComponent<TestEnemyKiller>();
    user.RunGame();
    ASSERT_TRUE(StepUntil([&] { return fight->endWaves; }));
    // The waves are over by now, so if the fighter stays put for three more seconds it is the
    // hostages that hold it.
    world.StepSeconds(3);
    EXPECT_EQ(WaypointsManager::instance->currentWaypoint.get(), fight)
        << "the fighter waits while its hostages are held";

    BlobPrison& firstPrison = *first->prison;
    // 100 / (inflation rate x physics step) steps of beam, rounded up.
    const float rate = Settings::GetSettings().inflationValue;
    // At 3 points of swelling a call, 100 / 3 = 33.3 rounds up to 34 calls. The small amount taken
    // off guards exact divisions: at 2 points, float noise could turn 50 into 50.00001, which
    // would round up to 51.
    EXPECT_EQ(Burst(firstPrison), int(std::ceil(100 / (rate * Time::fixedDeltaTime) - 1e-3f)));
    EXPECT_TRUE(first->isSaved);
    EXPECT_TRUE(Listed(Level::instance->hostagesSaved, *first));
    // The hostage is saved at the moment of the burst, but the prison object goes a little later;
    // its reference reads as null once it is destroyed.
    world.StepSeconds(0.5);
    EXPECT_FALSE(first->prison) << "a burst prison is gone";
    EXPECT_FALSE(fight->isHostagesFree) << "the second hostage is still held";
    EXPECT_EQ(WaypointsManager::instance->currentWaypoint.get(), fight);

    Strike(*first);  // a strike on a hostage whose prison burst bursts nothing again
    EXPECT_TRUE(first->isDead);
    EXPECT_EQ(Level::instance->hostagesSaved.size(), 1u) << "not saved twice";
    ASSERT_TRUE(StepUntil([&] { return !user.gameIsRunning; }, 2)) << "the revive is offered";
    // Needed before the second prison is burst, because a dead hostage would keep the waypoint
    // closed even with both prisons gone.
    user.Revive();
    world.StepSeconds(1.5);

    Burst(*second->prison);
    world.StepSeconds(0.5);
    EXPECT_TRUE(fight->isHostagesFree);
    EXPECT_TRUE(
        StepUntil([&] { return WaypointsManager::instance->currentWaypoint.get() != fight; }, 20))
        << "the fighter goes on";
}

// The second hostage stays imprisoned to the end. It shows that the beam does no harm, and that
// reviving one hostage does not free the waypoint while another is held.
TEST_F(HostageGame, AStruckHostageDiesAndTheReviveBringsItBackSaved) {
    Hostage* h = Imprison("Male");
    Hostage* other = Imprison("Female", -2.7f);
    ASSERT_TRUE(h && other);
    User& user = *User::instance;
    user.RunGame();
    world.Step();

    // The beam never hurts a hostage.
    Laser* laser = FindObjectOfType<Laser>(true);
    ASSERT_NE(laser, nullptr);
    other->TakeHit(other->transform(), laser, other->transform()->position(), nullptr, 1);
    EXPECT_FALSE(other->isDead);

    Strike(*h);  // still imprisoned: the strike bursts the prison, so it counts as saved
    EXPECT_TRUE(h->isDead);
    EXPECT_TRUE(h->isSaved);
    EXPECT_TRUE(Listed(Level::instance->hostagesSaved, *h));
    // The animator has to let go of the bones, or it would keep posing them against the ragdoll
    // physics.
    EXPECT_FALSE(h->anim->enabled());
    Strike(*h);  // a second strike is ignored
    // The segments turn from kinematic to simulated at the end of a frame, not inside the strike,
    // so they are read after stepping.
    world.Step(2);
    for (const Ref<Rigidbody>& rb : h->rgSegments)
        EXPECT_FALSE(rb->isKinematic) << "a ragdoll";
    EXPECT_FALSE(fight->isHostagesFree) << "a dead hostage holds its point";

    // With the two frames above this is still short of the offer's 0.8 s, so the game runs on in
    // slow motion; the 0.5 s that follow bring the total to about 0.9 s.
    world.StepSeconds(0.4);
    EXPECT_LT(Time::timeScale, 1.0f) << "slow motion";
    EXPECT_TRUE(user.gameIsRunning);
    world.StepSeconds(0.5);  // 0.8 s of real time, whatever the slow motion
    EXPECT_FALSE(user.gameIsRunning) << "the revive is offered";

    user.Revive();
    world.StepSeconds(1.5);
    EXPECT_TRUE(user.gameIsRunning);
    EXPECT_FALSE(h->isDead);
    EXPECT_TRUE(h->isSaved);
    EXPECT_TRUE(h->anim->enabled());
    // The revive hands the body back to the animation, so the segments that were loose must be
    // kinematic again.
    for (const Ref<Rigidbody>& rb : h->rgSegments)
        EXPECT_TRUE(rb->isKinematic);
    ASSERT_TRUE(h->rewardUI);
    EXPECT_NEAR(h->rewardUI->transform()->localScale().x, 1, 1e-3) << "its reward badge shows";
    EXPECT_FALSE(fight->isHostagesFree) << "the other one is still held";
    EXPECT_FALSE(other->isSaved);
}

TEST_F(HostageGame, TheOfferAfterADeathUnderPauseWaitsForTheResume) {
    Hostage* h = Imprison("Male");
    ASSERT_TRUE(h);
    User& user = *User::instance;
    UIManager* ui = UIManager::instance;
    ASSERT_TRUE(ui && ui->homeScreen && ui->reviveScreen);
    user.RunGame();
    world.Step();
    auto open = [](const auto& screen) { return screen->gameObject()->activeSelf(); };

    Strike(*h);
    // Stops well inside the 0.8 s delay, so the pause begins while the offer is still pending.
    world.StepSeconds(0.2);
    ui->homeScreen->Pause();
    ASSERT_TRUE(open(ui->homeScreen));
    world.StepSeconds(3);  // well past the offer's 0.8 s
    EXPECT_FALSE(open(ui->reviveScreen)) << "no offer over the pause screen";
    // The offer is what stops the run, so the flag stays true while the pause screen holds the
    // offer back.
    EXPECT_TRUE(user.gameIsRunning);

    ui->homeScreen->ClickResume();
    // Latched on every check of the wait below, so an overlap of the two screens is caught even if
    // it lasts a single frame and has gone by the time the offer is examined.
    bool stacked = false;
    const bool offered = world.StepUntil(
        [&] {
            stacked |= open(ui->homeScreen) && open(ui->reviveScreen);
            return open(ui->reviveScreen);
        },
        2);
    EXPECT_TRUE(offered) << "the offer comes once the game is back";
    EXPECT_FALSE(stacked) << "the offer waits until the pause screen is gone";
    EXPECT_FALSE(user.gameIsRunning);
}

// The strike throws the body up and away from the enemy, at the same speed wherever the
// hostage stands in the world.
TEST_F(HostageGame, TheDeathKnockIsAwayFromTheStrikerAtABoundedSpeed) {
    struct Case {
        glm::vec3 place;    // where the hostage stands
        glm::vec3 striker;  // where the strike comes from, relative to it
    };
    // The striker offsets all have length 1, so the cases differ just in place and direction. A
    // knock scaled by world position would show in the second case, about 144 units from the
    // origin.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -1}},
        {{80, 0, 120}, {1, 0, 0}},  // far from the world's origin
        {{-60, 0, 30}, {-0.6f, 0, 0.8f}},
    };
    User::instance->RunGame();
    for (const Case& c : cases) {
        Hostage* h = Imprison("Male");
        ASSERT_TRUE(h);
        h->transform()->SetPosition(c.place);
        world.Step();
        h->TakeHit(h->transform(), nullptr, c.place + c.striker, nullptr, 1);
        // The face has no speed of its own to read, so the body that carries it is looked up among
        // its parents, inactive ones included.
        Rigidbody* head = h->face ? h->face->GetComponentInParent<Rigidbody>(true) : nullptr;
        ASSERT_NE(head, nullptr);
        world.Step();  // the ragdoll takes over at the end of the frame
        const glm::vec3 v = head->velocity();
        const glm::vec2 flat(v.x, v.z);
        EXPECT_GT(v.y, 0) << "thrown up, at " << c.place.x;
        // A negative dot product means the flat part of the velocity points away from the striker.
        // In the second case the blow comes from +x, so the head must move towards -x.
        EXPECT_LT(glm::dot(flat, glm::vec2(c.striker.x, c.striker.z)), 0)
            << "away from the striker, at " << c.place.x;
        EXPECT_LT(glm::length(v), 15.0f) << "a knock, not a launch, at " << c.place.x;
        // Takes the finished body out of the scene before the next case places its own.
        h->gameObject()->SetActive(false);
    }
}

TEST_F(HostageGame, AtTheFinishTheSavedHostagesBoardAndTheHelicopterLeaves) {
    Hostage* a = Imprison("Male", 2.7f);
    Hostage* b = Imprison("Female", -2.7f);
    ASSERT_TRUE(a && b);
    Helicopter* heli = Helicopter::instance;
    ASSERT_NE(heli, nullptr);
    ASSERT_TRUE(heli->body && heli->door && !heli->vanesUp.empty() && heli->vaneBack);
    EXPECT_FALSE(heli->body->activeSelf()) << "it waits out of sight";
    const glm::quat rotorAt = heli->vanesUp[0]->transform()->localRotation();
    world.StepSeconds(0.2);
    // The absolute value is needed because a quaternion and its negative are the same rotation. A
    // result under 0.999 means the rotor has turned by more than about 5 degrees.
    EXPECT_LT(glm::abs(glm::dot(rotorAt, heli->vanesUp[0]->transform()->localRotation())), 0.999f)
        << "the rotors spin";

    // Both are freed before the run, so no hostage holds the fighter back on the way to the
    // finish.
    Burst(*a->prison);
    Burst(*b->prison);
    User& user = *User::instance;
    GameObject::Create("Killer")->AddComponent<TestEnemyKiller>();
    // The height, the door position and the finish count are read before the run, as the later
    // checks are all relative to them.
    const glm::vec3 waiting = heli->transform()->position();
    const float doorClosed = heli->door->transform()->localPosition().z;
    const int finished = User::temporalGameFinishedCount;
    user.RunGame();
    ASSERT_TRUE(StepUntil([&] { return user.gameHasEnded; }));
    EXPECT_TRUE(heli->body->activeSelf());

    // Boarding destroys the hostages. These references turn null when that happens, while the raw
    // pointers would be left dangling.
    Ref<Hostage> ra = a, rb = b;
    ASSERT_TRUE(StepUntil([&] { return heli->landed(); }, 6));
    EXPECT_NEAR(heli->transform()->position().y, waiting.y - Helicopter::kLandDrop, 1e-3);
    // The door starts to open after the landing, so it gets a moment to finish its travel.
    world.StepSeconds(0.6);
    EXPECT_NEAR(heli->door->transform()->localPosition().z, doorClosed - Helicopter::kDoorTravel,
                1e-3)
        << "the door opens once it has landed";
    ASSERT_TRUE(ra && rb) << "the hostages dance before they board";

    ASSERT_TRUE(StepUntil([&] { return !ra && !rb; }, 10)) << "both jumped in and vanished";
    EXPECT_TRUE(heli->flying());
    EXPECT_EQ(User::temporalGameFinishedCount, finished + 1) << "the finish screen opened";
    // Long enough for the whole climb. The final height is the waiting height less the landing
    // drop plus the take-off rise, so it need not return to where it started.
    world.StepSeconds(4);
    EXPECT_NEAR(heli->transform()->position().y,
                waiting.y - Helicopter::kLandDrop + Helicopter::kTakeOffRise, 1e-3)
        << "it took off";
    EXPECT_NEAR(heli->door->transform()->localPosition().z, doorClosed, 1e-3)
        << "the door closed behind them";
}

}  // namespace
}  // namespace br
