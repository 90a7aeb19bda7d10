/*
 * Checks the order in which components hear their calls as objects wake, run, switch off and are
 * destroyed. Most tests build a small hierarchy, step the world by whole frames and compare the
 * shared Journal with the exact lines expected. A Recorder adds lines such as "a:Awake" to it, so
 * the order of lines is the order of calls across objects. Tests clear the Journal once the setup
 * noise is over, so the comparison starts at the step that matters. Others follow Ref handles,
 * which turn empty when their object goes.
 */
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/scene/Instantiate.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace br {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // The Journal is static and outlives a fixture, so lines left by one test would otherwise show
    // up in the next.
    void SetUp() override { Journal::Clear(); }
    TestWorld world{{.boot = false}};
};

TEST_F(LifecycleTest, OneFrameRunsStartThenUpdateThenLateUpdate) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Journal::lines, (Lines{"a:Awake", "a:OnEnable"})) << "Awake and OnEnable run at once";
    // The first frame brings Start, Update and LateUpdate; the second only Update and LateUpdate,
    // because Start has had its turn.
    world.Step();
    world.Step();
    EXPECT_EQ(Journal::lines, (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                     "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeRunsParentsFirstAndExecutionOrderFirstOfAll) {
    // Built inactive, woken at once by activating the root.
    auto* root = GameObject::Create("root");
    // Must come before any component is added: on an active object Awake runs inside AddComponent,
    // and the order under test would be lost.
    root->SetActive(false);
    auto* child = GameObject::Create("child", root->transform());
    auto* grandchild = GameObject::Create("grandchild", child->transform());
    auto* sibling = GameObject::Create("sibling", root->transform());
    // Components are added in an order unlike the expected one, so a pass cannot come from waking
    // them in the order they were added.
    grandchild->AddComponent<Recorder>();
    sibling->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    root->AddComponent<Recorder>();
    // Added last but woken first. The sibling therefore appears twice among the awakes: at the
    // front for this component and at the end for its plain Recorder.
    sibling->AddComponent<EarlyRecorder>();
    EXPECT_TRUE(Journal::lines.empty()) << "nothing wakes under an inactive parent";

    root->SetActive(true);
    // OnEnable lines are mixed in with the awakes, so only the latter are picked out, in the order
    // they came.
    Lines awakes;
    for (auto& l : Journal::lines)
        if (l.ends_with(":Awake")) awakes.push_back(l);
    EXPECT_EQ(awakes, (Lines{"sibling:Awake", "root:Awake", "child:Awake", "grandchild:Awake",
                             "sibling:Awake"}));

    Journal::Clear();
    world.Step();
    Lines updates;
    for (auto& l : Journal::lines)
        if (l.ends_with(":Update")) updates.push_back(l);
    EXPECT_EQ(updates.front(), "sibling:Update") << "the early type updates first";
    // Four plain Recorders and one EarlyRecorder make five updates in one frame.
    EXPECT_EQ(updates.size(), 5u);
}

TEST_F(LifecycleTest, DeactivationDisablesTheWholeHierarchyOnce) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root->transform());
    auto* off = GameObject::Create("off", root->transform());
    child->AddComponent<Recorder>();
    off->AddComponent<Recorder>();
    // Its Awake, OnEnable and OnDisable fall before the Clear below. Being off already, it must
    // not hear a second OnDisable when the root goes.
    off->SetActive(false);
    world.Step();
    Journal::Clear();

    root->SetActive(false);
    EXPECT_EQ(Journal::lines, (Lines{"child:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Only the root's own switch changed. The child keeps its own, which is why it comes back with
    // the root while "off" stays silent.
    EXPECT_TRUE(child->activeSelf());
    world.Step();
    EXPECT_EQ(Journal::lines, (Lines{"child:OnDisable"})) << "no Update while inactive";

    Journal::Clear();
    root->SetActive(true);
    EXPECT_EQ(Journal::lines, (Lines{"child:OnEnable"})) << "Awake and Start run once only";
    world.Step();
    EXPECT_EQ(Journal::lines, (Lines{"child:OnEnable", "child:Update", "child:LateUpdate"}));
}

TEST_F(LifecycleTest, TheEnabledSwitchOfOneComponent) {
    auto* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>();
    world.Step();
    Journal::Clear();
    // OnDisable is heard at once and the frame that follows adds nothing; switching back on gives
    // OnEnable but no second Start.
    r->SetEnabled(false);
    world.Step();
    r->SetEnabled(true);
    world.Step();
    EXPECT_EQ(Journal::lines, (Lines{"o:OnDisable", "o:OnEnable", "o:Update", "o:LateUpdate"}));

    // A component disabled before its first frame wakes but does not start.
    Journal::Clear();
    auto* late = GameObject::Create("late");
    late->SetActive(false);
    // The object is inactive here, so the component is already disabled when activation wakes it:
    // Awake comes, OnEnable and Start do not.
    late->AddComponent<Recorder>()->SetEnabled(false);
    late->SetActive(true);
    world.Step();
    EXPECT_EQ(Journal::lines, (Lines{"late:Awake", "o:Update", "o:LateUpdate"}));
}

TEST_F(LifecycleTest, OffAndOnWithinAFrameThenDestroyed) {
    auto* o = GameObject::Create("flicker");
    auto* r = o->AddComponent<Recorder>();
    world.Step();
    // Switching off and on between frames must not enter the component twice in the update list:
    // updates goes from 1 to 2, not to 3.
    o->SetActive(false);
    o->SetActive(true);
    world.Step();
    EXPECT_EQ(r->updates, 2) << "one Update a frame, not two";
    DestroyImmediate(o);
    // Runs a frame after the object is gone, to catch a stale entry left by the flicker. The
    // pointer r is dead by now and must not be read.
    world.Step();
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndEmptiesRefs) {
    auto* o = GameObject::Create("doomed");
    auto* child = GameObject::Create("child", o->transform());
    auto* r = child->AddComponent<Recorder>();
    // Raw pointers cannot tell that their object was destroyed; these handles can, so they are
    // what the checks after the frame read.
    Ref<GameObject> ref(o);
    Ref<Recorder> childRef(r);
    world.Step();
    Journal::Clear();

    // The object is only marked here, so its child still gets this frame's Update and LateUpdate
    // before OnDisable and OnDestroy.
    Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(Journal::lines,
              (Lines{"child:Update", "child:LateUpdate", "child:OnDisable", "child:OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyOfOneComponentAndImmediateDestroy) {
    auto* o = GameObject::Create("o");
    Ref<Recorder> r(o->AddComponent<Recorder>());
    Destroy(r.get(), 0.5f);
    world.StepSeconds(0.4);
    EXPECT_TRUE(r);
    // The clock reaches 0.4 + 0.2 = 0.6 seconds, past the delay of 0.5; at 0.4 the component was
    // still there.
    world.StepSeconds(0.2);
    EXPECT_FALSE(r);
    EXPECT_NE(o->transform(), nullptr);

    Ref<GameObject> gone(GameObject::Create("gone"));
    DestroyImmediate(gone.get());
    EXPECT_FALSE(gone);
}

// Destroys its own object and a neighbour while the frame iterates over both.
class Vandal final : public Component {
    BR_TYPE(Vandal)
public:
    Ref<GameObject> victim;
    void Update() override {
        // The victim goes in the middle of the update pass, while its own object goes at the end
        // of the frame, so both kinds of removal meet one iteration.
        if (victim) DestroyImmediate(victim.get());
        Destroy(gameObject());
    }
};

TEST_F(LifecycleTest, DestroyingWhatTheFrameIteratesIsSafe) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* vandal = a->AddComponent<Vandal>();
    b->AddComponent<Recorder>();
    vandal->victim = Ref<GameObject>(b);
    world.Step();
    // A second frame shows that neither object left anything behind that would still be updated.
    world.Step();
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, LookUpsByNameTagTypeAndHierarchy) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root->transform());
    auto* hidden = GameObject::Create("hidden", child->transform());
    child->tag = "Enemy";
    hidden->SetActive(false);
    auto* r = hidden->AddComponent<Recorder>();

    EXPECT_EQ(GameObject::Find("child"), child);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), child);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    // The search upwards starts at the object itself, so it gives hidden's own Transform and not
    // its parent's.
    EXPECT_EQ(hidden->GetComponentInParent<Transform>(true), hidden->transform());
    // Unlike GameObject::Find, the search from a Transform takes a path of names and reaches
    // inactive children.
    EXPECT_EQ(root->transform()->Find("child/hidden"), hidden->transform());
}

}  // namespace

// Vandal lives in the unnamed namespace above, whose names are still visible here in br.
BR_REGISTER_COMPONENT(Vandal)

}  // namespace br
