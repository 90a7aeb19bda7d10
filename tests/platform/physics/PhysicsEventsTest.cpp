/*
 * Checks which trigger and collision calls reach which objects, in what order and how often.
 * ContactProbe components write each call they hear into one static list, so the list holds the
 * order across all objects, and the tests compare it whole or filtered by receiver. Tests move
 * objects through their transforms or let them fall, then run physics steps, since calls are
 * delivered by stepping and not by the move. Because the list outlives worlds and objects, it is
 * cleared between tests and wherever a test needs a fresh start.
 */
#include <fmt/format.h>

#include <functional>
#include <optional>

#include "PhysicsFixture.h"
#include "platform/object/Register.h"
#include "platform/physics/Collision.h"

namespace br {

// Notes every physics call it hears as "<its object> <call> <the other object>", and may act.
class ContactProbe final : public Component {
    BR_TYPE(ContactProbe)

public:
    // Shared by all probes and not tied to their lives, so lines written by a probe that was since
    // destroyed can still be read.
    static inline std::vector<std::string> lines;
    // Set by a test that wants something to happen inside the callback; left empty, the probe only
    // takes notes.
    std::function<void(Collider&)> onEnter;
    std::optional<Collision> collision;  // the last one heard

    void OnTriggerEnter(Collider& other) override {
        // Written before onEnter acts, since the probe may not exist afterwards.
        Note("enter", other);
        if (onEnter) onEnter(other);  // may destroy this very probe: nothing after it
    }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("collision", *c.collider);
        // Kept as a copy, because tests look at it long after the callback has returned.
        collision = c;
    }

private:
    void Note(const char* what, Collider& other) {
        // Gives lines such as "Zone enter Visitor". Two probes on one object write the same line,
        // so the number of equal lines tells how many of them heard the call.
        lines.push_back(fmt::format("{} {} {}", name(), what, other.gameObject()->name));
    }
};

BR_REGISTER_COMPONENT(ContactProbe)

namespace {

using Lines = std::vector<std::string>;

class PhysicsEventsTest : public PhysicsTest {
protected:
    void SetUp() override { ContactProbe::lines.clear(); }
    // Picks one receiver's lines and keeps their order. The space after the name stops "Zone" from
    // matching a longer name that starts the same way.
    static Lines Heard(const std::string& receiver) {
        Lines out;
        for (const auto& l : ContactProbe::lines)
            if (l.starts_with(receiver + " ")) out.push_back(l);
        return out;
    }
    // Builds the full story of one visit: an enter, the given number of stays, then an exit. With
    // 6 stays that is 8 lines.
    static Lines Expected(const std::string& self, const std::string& other, int stays) {
        Lines out{self + " enter " + other};
        for (int i = 0; i < stays; ++i)
            out.push_back(self + " stay " + other);
        out.push_back(self + " exit " + other);
        return out;
    }
};

TEST_F(PhysicsEventsTest, TriggerEventsArriveOnceEachInOrderWhoeverMoves) {
    enum class Mover { Visitor, StaticTrigger, KinematicTrigger };
    struct Case {
        const char* name;
        Mover mover;
    };
    const Case cases[] = {{"visitor moved by its transform", Mover::Visitor},
                          {"static trigger moved by its transform", Mover::StaticTrigger},
                          {"kinematic trigger moved by its transform", Mover::KinematicTrigger}};
    for (const Case& c : cases) {
        ContactProbe::lines.clear();
        auto* zone = Box("Zone", {0, 0, 0});
        zone->isTrigger = true;
        zone->gameObject()->AddComponent<ContactProbe>();
        // The pair needs a body on one side. Here the zone has it and the visitor is a bare
        // collider; in the other two cases it is the reverse, so the static trigger is moved
        // without a body of its own.
        if (c.mover == Mover::KinematicTrigger) Body(zone, true);
        auto* visitor = Ball("Visitor", {0, 0, 0}, 0.25f);
        visitor->gameObject()->AddComponent<ContactProbe>();
        if (c.mover != Mover::KinematicTrigger) Body(visitor, true);
        Transform* moving = c.mover == Mover::Visitor ? visitor->transform() : zone->transform();
        // From x = -3 to 3 in steps of 0.2: they overlap while |x| < 0.75, seven steps.
        for (int k = 0; k <= 30; ++k) {
            // The box reaches 0.5 and the ball 0.25, hence the 0.75 above. Step 11 is at x = -0.8,
            // still outside; step 12 at -0.6 is the first inside and step 18 at 0.6 the last.
            moving->SetPosition({-3 + 0.2f * float(k), 0, 0});
            FixedSteps(1);
            // Used only to make the failure message clearer; the expected counts stand in the
            // check itself.
            bool overlapping = k >= 12 && k <= 18;
            // Step 12 gives 1 line, the enter; step 18 gives 7, with six stays; step 19 adds the
            // exit and makes 8, after which the count must stand still.
            ASSERT_EQ(Heard("Zone").size(), size_t(k < 12    ? 0
                                                   : k <= 19 ? k - 11
                                                             : 8))
                << c.name << ", step " << k << (overlapping ? " (inside)" : "") << ": "
                << ::testing::PrintToString(Heard("Zone"));
        }
        // Steps with nothing moving, in which a late or repeated call would show.
        FixedSteps(5);
        EXPECT_EQ(Heard("Zone"), Expected("Zone", "Visitor", 6)) << c.name;
        EXPECT_EQ(Heard("Visitor"), Expected("Visitor", "Zone", 6)) << c.name;
        // The next case makes objects with the same names at the same place, so these must be gone
        // first.
        DestroyImmediate(zone->gameObject());
        DestroyImmediate(visitor->gameObject());
    }
}

TEST_F(PhysicsEventsTest, AMovedTriggerFindsABodyAsleepOnTheFloorAndOneFallingThrough) {
    Floor();
    auto* sleeper = Ball("Sleeper", {0, 0.5f, 0});
    sleeper->gameObject()->AddComponent<ContactProbe>();
    Rigidbody* body = Body(sleeper);
    // Long enough for the ball to come to rest and fall asleep, which the check below makes sure
    // of before the trigger moves.
    Seconds(4);
    ASSERT_TRUE(body->IsSleeping());
    auto* zone = Box("Zone", {-5, 0.5f, 0});
    zone->isTrigger = true;
    // Lets the zone enter the world away from the ball, so that what follows is a move and not a
    // creation. The Clear after it also drops the ball's landing on the floor.
    FixedSteps(1);
    ContactProbe::lines.clear();
    zone->transform()->SetPosition({0, 0.5f, 0});
    // Three steps give one enter and two stays, although the sleeping body itself does not move.
    FixedSteps(3);
    EXPECT_EQ(Heard("Sleeper"),
              (Lines{"Sleeper enter Zone", "Sleeper stay Zone", "Sleeper stay Zone"}));

    ContactProbe::lines.clear();
    auto* faller = Ball("Faller", {3, 6, 0}, 0.25f);
    faller->gameObject()->AddComponent<ContactProbe>();
    Body(faller);
    // The zone now covers heights 2.5 to 3.5, so the ball of radius 0.25 touches it while its
    // centre falls from 3.75 to 2.25.
    zone->transform()->SetPosition({3, 3, 0});
    // The fall of 5.75 takes about 1.1 seconds, so the ball has landed by the end.
    Seconds(2);
    Lines heard = Heard("Faller");
    // Guards the reads of the first and the last two lines below.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "Faller enter Zone");
    EXPECT_EQ(heard.back(), "Faller collision Floor");
    EXPECT_EQ(heard[heard.size() - 2], "Faller exit Zone") << "it fell through and out, once";
    // How many stays there are depends on the speed of the fall, so only their kind is checked.
    // The bound i + 2 leaves out the exit and the collision at the end.
    for (size_t i = 1; i + 2 < heard.size(); ++i)
        EXPECT_EQ(heard[i], "Faller stay Zone");
    EXPECT_NEAR(faller->transform()->position().y, 0.25f, 0.02f) << "the trigger did not stop it";
}

TEST_F(PhysicsEventsTest, DestroyingOrDeactivatingInsideACallbackIsSafe) {
    enum class Act { DestroyVisitor, DestroyVisitorNow, DeactivateVisitor, DestroyZoneNow };
    struct Case {
        const char* name;
        Act act;
        Lines zoneHears, visitorHears;
    };
    const Case cases[] = {
        // Destroy waits for the end of the frame: this call still reaches everyone.
        {"Destroy",
         Act::DestroyVisitor,
         {"Zone enter Visitor", "Zone enter Visitor"},
         {"Visitor enter Zone"}},
        // A collider that left the world is heard of no more, not even by the zone's second
        // probe, and its pairs end without an exit.
        {"DestroyImmediate", Act::DestroyVisitorNow, {"Zone enter Visitor"}, {}},
        {"SetActive(false)", Act::DeactivateVisitor, {"Zone enter Visitor"}, {}},
        {"the zone destroys itself", Act::DestroyZoneNow, {"Zone enter Visitor"}, {}},
    };
    for (const Case& c : cases) {
        ContactProbe::lines.clear();
        auto* zone = Box("Zone", {0, 0, 0});
        zone->isTrigger = true;
        auto* probe = zone->gameObject()->AddComponent<ContactProbe>();
        zone->gameObject()->AddComponent<ContactProbe>();  // hears after the first acted
        auto* visitor = Ball("Visitor", {5, 0, 0});
        visitor->gameObject()->AddComponent<ContactProbe>();
        Body(visitor, true);
        // These handles tell the cleanup which of the two objects survived the callback; the raw
        // pointers cannot.
        Ref<GameObject> visitorRef = visitor->gameObject();
        Ref<GameObject> zoneRef = zone->gameObject();
        // The case is captured by reference and the colliders as raw pointers. Both are good for
        // the single enter expected, as the case outlives the loop round.
        probe->onEnter = [&c, zone, visitor](Collider&) {
            switch (c.act) {
                case Act::DestroyVisitor:
                    Destroy(visitor->gameObject());
                    break;
                case Act::DestroyVisitorNow:
                    DestroyImmediate(visitor->gameObject());
                    break;
                case Act::DeactivateVisitor:
                    visitor->gameObject()->SetActive(false);
                    break;
                case Act::DestroyZoneNow:
                    // Destroys the probe that holds this very function, so nothing captured may be
                    // used after this call.
                    DestroyImmediate(zone->gameObject());
                    break;
            }
        };
        // Brings the visitor from x = 5 into the zone, so the first step delivers the enter that
        // sets off the act.
        visitor->transform()->SetPosition({0, 0, 0});
        // One step delivers the enter; the others give a delayed Destroy time to finish and stray
        // stays or exits time to show.
        FixedSteps(4);
        EXPECT_EQ(Heard("Zone"), c.zoneHears) << c.name;
        EXPECT_EQ(Heard("Visitor"), c.visitorHears) << c.name;
        if (c.act == Act::DeactivateVisitor) {
            ContactProbe::lines.clear();
            // Otherwise the probe would switch the visitor off again on the new enter, before it
            // heard its own side.
            probe->onEnter = nullptr;
            visitor->gameObject()->SetActive(true);
            FixedSteps(1);
            EXPECT_EQ(Heard("Visitor"), (Lines{"Visitor enter Zone"})) << "back inside: anew";
        }
        // Whatever the case already destroyed reads as null here and is not destroyed twice.
        if (GameObject* o = zoneRef.get()) DestroyImmediate(o);
        if (GameObject* o = visitorRef.get()) DestroyImmediate(o);
        world.Step();
    }
}

TEST_F(PhysicsEventsTest, TwoVisitorsAreToldInCreationOrderAndExitsComeBeforeEnters) {
    auto* left = Box("Left", {-2, 0, 0});
    left->isTrigger = true;
    left->gameObject()->AddComponent<ContactProbe>();
    auto* right = Box("Right", {2, 0, 0});
    right->isTrigger = true;
    right->gameObject()->AddComponent<ContactProbe>();
    Rigidbody* first = Body(Ball("First", {-2, 5, 0}, 0.2f), true);
    Rigidbody* second = Body(Ball("Second", {-2, 5, 0}, 0.2f), true);
    // The second visitor is moved before the first, so the expected order can only come from
    // creation and not from the moves.
    second->transform()->SetPosition({-2, 0, 0});
    first->transform()->SetPosition({-2, 0, 0});
    FixedSteps(1);
    EXPECT_EQ(ContactProbe::lines, (Lines{"Left enter First", "Left enter Second"}));
    ContactProbe::lines.clear();
    // First goes straight from one zone to the other within a single step, while Second stays
    // behind. The exit must come first, then the enter, then the stay.
    first->transform()->SetPosition({2, 0, 0});
    FixedSteps(1);
    EXPECT_EQ(ContactProbe::lines,
              (Lines{"Left exit First", "Right enter First", "Left stay Second"}));
}

TEST_F(PhysicsEventsTest, ABodyHearsWhatItsChildCollidersTouch) {
    auto* zone = Box("Zone", {0, 0, 0});
    zone->isTrigger = true;
    GameObject* blob = Object("Blob", {5, 0, 0});
    blob->AddComponent<ContactProbe>();
    // The body sits on the parent, which has no collider; the child has a collider but no body.
    blob->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* belly = GameObject::Create("Belly", blob->transform());
    belly->AddComponent<SphereCollider>();
    belly->AddComponent<ContactProbe>();
    // Moving the parent carries the child's sphere into the zone. The one contact is told twice:
    // first to the collider's own object, then to the object with the body.
    blob->transform()->SetPosition({0, 0, 0});
    FixedSteps(1);
    EXPECT_EQ(ContactProbe::lines, (Lines{"Belly enter Zone", "Blob enter Zone"}));
}

TEST_F(PhysicsEventsTest, CollisionEnterComesOnceWithContactsAndTheImpactVelocity) {
    auto* floor = Floor();
    auto* floorProbe = floor->gameObject()->AddComponent<ContactProbe>();
    auto* ball = Ball("Ball", {0, 2.5f, 0});
    auto* ballProbe = ball->gameObject()->AddComponent<ContactProbe>();
    Rigidbody* body = Body(ball);
    Seconds(3);  // it lands and rests: resting contact must not come and go
    // The floor was made first, so its side hears first.
    EXPECT_EQ(ContactProbe::lines, (Lines{"Floor collision Ball", "Ball collision Floor"}));
    // The ball's underside starts at 2.5 - 0.5 = 2 above the floor, and a fall of 2 ends at sqrt(2
    // * 9.81 * 2), about 6.26.
    const float impact = std::sqrt(2 * 9.81f * 2);
    ASSERT_TRUE(ballProbe->collision && floorProbe->collision);
    const Collision& onBall = *ballProbe->collision;
    EXPECT_EQ(onBall.collider, floor);
    // The floor is a collider without a body, so there is none to report.
    EXPECT_EQ(onBall.rigidbody, nullptr);
    ASSERT_FALSE(onBall.contacts.empty());
    EXPECT_GT(onBall.contacts[0].normal.y, 0.99f) << "from the floor towards the ball";
    EXPECT_EQ(onBall.contacts[0].thisCollider, ball);
    EXPECT_NEAR(onBall.contacts[0].point.y, 0, 0.05f);
    // The velocity is the other side's minus one's own: the floor's 0 minus the ball's -6.26 gives
    // +6.26 here, and the floor sees the opposite sign. The tolerance covers the error of moving
    // in steps.
    EXPECT_NEAR(onBall.relativeVelocity.y, impact, 0.3f);
    EXPECT_GT(onBall.impulse.y, 0);
    const Collision& onFloor = *floorProbe->collision;
    EXPECT_EQ(onFloor.collider, ball);
    EXPECT_EQ(onFloor.rigidbody, body);
    // The same contact seen from the floor, so the normal is turned round and points down.
    EXPECT_LT(onFloor.contacts[0].normal.y, -0.99f);
    EXPECT_NEAR(onFloor.relativeVelocity.y, -impact, 0.3f);
}

TEST_F(PhysicsEventsTest, TheCollisionMatrixIgnoresAPairWhenEverItIsSet) {
    constexpr int kBlob = 8, kFloor = 9, kOther = 10;
    enum class When { Before, AfterLanding, LayerChangedAfterLanding };
    for (When when : {When::Before, When::AfterLanding, When::LayerChangedAfterLanding}) {
        ContactProbe::lines.clear();
        auto* floor = Floor();
        // In the last case the floor starts on a layer the blob does collide with, so the blob can
        // land although its pair with kFloor is ignored from the start.
        floor->gameObject()->SetLayer(when == When::LayerChangedAfterLanding ? kOther : kFloor);
        auto* blob = Ball("Blob", {0, 1, 0});
        blob->gameObject()->SetLayer(kBlob);
        blob->gameObject()->AddComponent<ContactProbe>();
        Body(blob);
        // A trigger below the floor on the floor's layer. The blob falls through it, so a line
        // about the zone would show that triggers escape the matrix.
        auto* zone = Box("Zone", {0, -3, 0});
        zone->isTrigger = true;
        zone->gameObject()->SetLayer(kFloor);
        // The last argument is true for Before and LayerChangedAfterLanding, and false for
        // AfterLanding, where the pair is set only once the blob rests.
        Physics::IgnoreLayerCollision(kBlob, kFloor, when != When::AfterLanding);
        // Free fall covers about 11 in this time, so a blob that nothing stops ends near -10, well
        // below the -5 asked for.
        Seconds(1.5);
        if (when == When::Before) {
            EXPECT_LT(blob->transform()->position().y, -5) << "it fell through the floor";
            EXPECT_TRUE(ContactProbe::lines.empty()) << "nor did the zone hear it";
        } else {
            ASSERT_NEAR(blob->transform()->position().y, 0.5f, 0.02f);
            if (when == When::AfterLanding) Physics::IgnoreLayerCollision(kBlob, kFloor);
            // Moves the floor into the ignored pair while the blob lies on it. The contact already
            // made must end, not only new ones be refused.
            if (when == When::LayerChangedAfterLanding) floor->gameObject()->SetLayer(kFloor);
            Seconds(1.5);
            EXPECT_LT(blob->transform()->position().y, -5) << "it drops once the pair is ignored";
            // Only the landing is heard: the end of the contact and the fall through the zone add
            // no lines.
            EXPECT_EQ(ContactProbe::lines, (Lines{"Blob collision Floor"}));
        }
        // Asked with the layers the other way round from the setting, since a pair has no order.
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kFloor, kBlob));
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBlob, kOther));
        // The matrix is changed through static calls and does not belong to the objects destroyed
        // below, so it is put back separately.
        Physics::ResetSettings();
        DestroyImmediate(floor->gameObject());
        DestroyImmediate(blob->gameObject());
        DestroyImmediate(zone->gameObject());
    }
}

}  // namespace
}  // namespace br
