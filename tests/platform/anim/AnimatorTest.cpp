/*
 * Runs the Animator on small controllers written as JSON and checks states, bone positions and
 * blend-shape weights against exact numbers. SetUp writes the generated rig into a temporary
 * directory that a TestWorld then uses as its assets. Character loads a controller from there and
 * returns a disabled Animator, so a case moves time only through its own Evaluate calls. Since the
 * rig's clips put known values into Root.z, that one number shows which pose or mix of poses was
 * applied. One case enables the Animator again to test its place in the engine's frame, and the
 * last loads only broken controllers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/AnimRig.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/Model.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Reads the root bone's Z in its LateUpdate, which must already see this frame's pose.
class PoseProbe final : public Component {
    BR_TYPE(PoseProbe)
public:
    // Must be set before the first frame, because LateUpdate uses it without a null check.
    Transform* bone = nullptr;
    // Starts at a value outside the 0 to 10 range of the rig's clips, so a LateUpdate that never
    // ran cannot pass for a pose.
    float seen = -1;
    void LateUpdate() override { seen = bone->localPosition().z; }
};

// Sets a hand goal from the IK callback, as a weapon holder would.
class HandReacher final : public Component, public IAnimatorIK {
    BR_TYPE(HandReacher)
public:
    glm::vec3 target{0};
    // Counted before the layer check, so calls for other layers would show up here too.
    int calls = 0;
    void OnAnimatorIK(int layerIndex) override {
        ++calls;
        if (layerIndex != 0) return;
        auto* anim = GetComponent<Animator>();
        anim->SetIKPosition(AvatarIKGoal::LeftHand, target);
        // The weight is set again in each callback because it does not carry over: the IK case
        // disables this component and expects the goal to lapse.
        anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    }
};

}  // namespace

BR_REGISTER_COMPONENT(PoseProbe)
BR_REGISTER_COMPONENT(HandReacher)

namespace {

// Two states of the rig and the parameters most cases use; `extra` adds to the base layer.
std::string Controller(const std::string& states, const std::string& transitions,
                       const std::string& more = "", const std::string& defaultState = "A") {
    // The arguments are pasted in as raw JSON. `states` and `transitions` fill their arrays and
    // need commas between entries, while `more` lands after the base layer's closing brace, so it
    // has to begin with a comma to add another layer. Rate defaults to 1, which leaves a state
    // that uses it as speedParameter at normal speed.
    return R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Hit", "type": "Trigger"},
                       {"name": "Movement", "type": "Int", "defaultInt": 1},
                       {"name": "Rate", "type": "Float", "defaultFloat": 1},
                       {"name": "idle", "type": "Bool"}],
        "layers": [{"name": "Base", "defaultState": ")" +
           defaultState + R"(", "states": [)" + states + R"(], "transitions": [)" + transitions +
           "]}" + more + "]}}";
}

// `rest` follows the clip string directly, so it too begins with a comma: State("Once", "Move", …)
// becomes {"name": "Once", "clip": "models/rig.glb#Move", "loop": false}.
std::string State(const std::string& name, const std::string& clip, const std::string& rest = "") {
    return R"({"name": ")" + name + R"(", "clip": "models/rig.glb#)" + clip + "\"" + rest + "}";
}

// Holds four states. A and B keep Root.z constant at 0 and 10, which makes blends easy to read,
// while Move and Once play the same clip and differ only in looping.
const std::string kTwoStates = State("A", "A") + "," + State("B", "B") + "," +
                               State("Move", "Move") + "," +
                               State("Once", "Move", R"(, "loop": false)");

class AnimatorTest : public ::testing::Test {
protected:
    // The process id and the test's name keep cases that run in parallel processes out of each
    // other's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("br-anim-test-" + std::to_string(getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<TestWorld> world;

    void SetUp() override {
        // Clears what an aborted run with the same process id and test name may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "models");
        std::filesystem::create_directories(root / "animators");
        // The stream is a temporary, so the file is closed and complete at the end of the
        // statement; the same holds for the rig and for the controllers in Load.
        std::ofstream(root / "project.json") << R"({"scenes": []})";
        const auto glb = test::AnimRigGlb();
        std::ofstream(root / "models/rig.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(glb.data()), std::streamsize(glb.size()));
        world = std::make_unique<TestWorld>(TestWorld::Options{.assets = root, .boot = false});
    }
    void TearDown() override {
        // The world goes before the directory, so no engine is left running on assets that are
        // being deleted.
        world.reset();
        std::filesystem::remove_all(root);
    }

    Result<std::shared_ptr<AnimatorController>> Load(const std::string& json,
                                                     const std::string& name = "c") {
        // An existing file of the same name is overwritten, so a case that loads several
        // controllers gives each its own name.
        std::ofstream(root / "animators" / (name + ".json")) << json;
        return Assets::Get().Load<AnimatorController>("animators/" + name + ".json");
    }

    // A character: the rig under an object with an Animator playing `json`.
    Animator* Character(const std::string& json) {
        // Returns null after a failed load. ASSERT macros need a void function, so the failure is
        // recorded with EXPECT here and each caller has to assert the result before using it.
        auto controller = Load(json);
        EXPECT_TRUE(controller.ok()) << (controller.ok() ? "" : controller.error());
        if (!controller.ok()) return nullptr;
        auto* o = GameObject::Create("Character");
        o->AddComponent<ModelInstance>()->SetModel(
            Assets::Get().Load<Model>("models/rig.glb").value());
        auto* anim = o->AddComponent<Animator>();
        anim->SetController(controller.value());
        anim->SetEnabled(false);  // the cases below step it by hand
        return anim;
    }
    // Reads the local position, so where the character stands does not enter into the number. The
    // bone must exist; there is no null check.
    static float RootZ(Animator* a) { return a->GetBoneTransform("Root")->localPosition().z; }
};

TEST_F(AnimatorTest, ClipsSampleLinearStepAndCubicKeys) {
    struct Case {
        const char* clip;
        float time, z;
    } cases[] = {{"Move", 0.25f, 0.25f},    {"Move", 2, 1},
                 {"Steps", 0.49f, 0},       {"Steps", 0.5f, 4},
                 {"Swing", 0.25f, 0.3125f}, {"Swing", 0.5f, 1}};
    // Move at 2 s is past its last key and holds the end value 1 instead of wrapping, so looping
    // is not the sampler's work. Steps changes exactly at its key: 0.49 still gives 0, 0.5 gives
    // 4. Swing follows 2·(3t² − 2t³) with flat tangents, so at 0.25 it is 2·(0.1875 − 0.03125) =
    // 0.3125.
    for (const Case& c : cases) {
        auto clip = AnimationClip::Load(std::string("models/rig.glb#") + c.clip);
        ASSERT_TRUE(clip.ok()) << clip.error();
        ASSERT_EQ(clip.value()->curves.size(), 1u);
        EXPECT_EQ(clip.value()->curves[0].node, "Root");
        EXPECT_NEAR(AnimationClip::SampleVec3(clip.value()->curves[0], c.time).z, c.z, 1e-4f)
            << c.clip << " at " << c.time;
    }
    // Compares the pointers, not the contents: two equal copies would fail.
    EXPECT_EQ(AnimationClip::Load("models/rig.glb#Move").value(),
              AnimationClip::Load("models/rig.glb#Move").value())
        << "clips of one reference are shared";
}

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    auto* anim = Character(Controller(kTwoStates, R"({"from": "A", "to": "B", "duration": 0,
                        "conditions": [{"parameter": "Go", "mode": "If"}]})"));
    ASSERT_TRUE(anim);
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("A")) << "no trigger, no move";
    anim->SetTrigger("Go");
    EXPECT_TRUE(anim->GetBool("Go"));
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(RootZ(anim), 10, 1e-4f);
    EXPECT_FALSE(anim->GetBool("Go")) << "the transition consumed its trigger";
    // Going back to A puts the same transition in reach again. Had the trigger stayed set, this
    // Evaluate would end in B, as the one after SetTrigger did.
    anim->Play("A");
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("A")) << "it fired only once";
}

TEST_F(AnimatorTest, ACrossFadeBlendsTheTwoPosesByItsProgress) {
    auto* anim = Character(Controller(kTwoStates, ""));
    ASSERT_TRUE(anim);
    // Poses A without moving time on, so the fade below is measured from a known start.
    anim->Evaluate(0);
    // CrossFade takes its duration as a fraction of the current state's length: 0.5 of one second
    // is 0.5 s. After 0.25 s the weight is 0.5, and 0·0.5 + 10·0.5 = 5.
    anim->CrossFade("B", 0.5f);  // half of A's one second
    anim->Evaluate(0.25f);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(RootZ(anim), 5, 1e-4f) << "halfway: half of each pose";
    // 0.25 + 0.3 = 0.55 s is past the 0.5 s fade, so B is now the current state and there is no
    // next one.
    anim->Evaluate(0.3f);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(RootZ(anim), 10, 1e-4f);

    // A fade that interrupts another starts from the pose that one had reached.
    anim->CrossFade("A", 1);
    anim->Evaluate(0.5f);  // 5 on the way to 0
    // The new fade starts at the mixed pose of 5, and half of the way from there to 10 is 7.5.
    // Starting from A's own pose would give 5, from B's own pose 10.
    anim->CrossFade("B", 1);
    anim->Evaluate(0.5f);
    EXPECT_NEAR(RootZ(anim), 7.5f, 1e-3f);
}

TEST_F(AnimatorTest, AFixedTimeCrossFadeStartsItsStateAtTheGivenTime) {
    auto* anim = Character(Controller(kTwoStates, ""));
    ASSERT_TRUE(anim);
    anim->Evaluate(0);
    // Here the fade length and the start offset are in seconds. After 0.1 s Move stands at 0.5 +
    // 0.1 = 0.6 with half the weight, giving 0.3. After another 0.1 s the fade is over and Move
    // goes on at 0.7, so finishing a fade does not reset its time.
    anim->CrossFadeInFixedTime("Move", 0.2f, 0, 0.5f);
    anim->Evaluate(0.1f);
    EXPECT_NEAR(RootZ(anim), 0.5f * 0.6f, 1e-4f) << "half of Move at 0.6 over A's 0";
    anim->Evaluate(0.1f);
    const auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Move"));
    EXPECT_NEAR(info.normalizedTime, 0.7f, 1e-4f);
    EXPECT_NEAR(RootZ(anim), 0.7f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroFreezesThePose) {
    auto* anim = Character(
        Controller(kTwoStates + "," + State("Rated", "Move", R"(, "speedParameter": "Rate")"), "",
                   "", "Move"));
    ASSERT_TRUE(anim);
    anim->Evaluate(0.3f);
    EXPECT_NEAR(RootZ(anim), 0.3f, 1e-4f);
    anim->speed = 0;
    anim->Evaluate(0.5f);
    EXPECT_NEAR(RootZ(anim), 0.3f, 1e-4f) << "speed 0 holds the pose where it is";
    anim->speed = 0.5f;
    anim->Play("Rated");
    // The parameter is set after Play but before Evaluate, and still counts for that step: 0.2 s ×
    // 0.5 × 2 = 0.2.
    anim->SetFloat("Rate", 2);
    anim->Evaluate(0.2f);
    EXPECT_NEAR(RootZ(anim), 0.2f, 1e-4f) << "animator speed times the state's parameter";
    // The state info reports the state's own speed of 2, without the Animator's factor of 0.5.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).speed, 2, 1e-6f);
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButDoNotRestartTheirOwn) {
    auto* anim = Character(Controller(kTwoStates,
                                      R"({"from": "Any", "to": "B", "duration": 0,
                       "conditions": [{"parameter": "Hit", "mode": "If"}]},
                      {"from": "Any", "to": "Move", "duration": 0,
                       "conditions": [{"parameter": "idle", "mode": "If"}]})"));
    ASSERT_TRUE(anim);
    anim->SetTrigger("Hit");
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("B"));
    anim->SetBool("idle", true);
    anim->Evaluate(0.1f);
    // The step that takes the transition also advances the new state, so Move stands at 0.1 and
    // then at 0.3. A restart on this second step would leave it at 0.2.
    anim->Evaluate(0.2f);
    const auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Move"));
    EXPECT_NEAR(info.normalizedTime, 0.3f, 1e-4f) << "a held bool does not restart Move";
    // `idle` is still true, so both transitions could fire. The one to B, listed first, is taken,
    // and the step ends there instead of passing on to Move.
    anim->SetTrigger("Hit");
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("B")) << "from any state";
}

TEST_F(AnimatorTest, AnExitTimeTransitionLeavesOnTimeAndKeepsTheOvershoot) {
    auto* anim = Character(Controller(
        kTwoStates, R"({"from": "Once", "to": "Move", "hasExitTime": true, "exitTime": 0.5,
                        "duration": 0})",
        "", "Once"));
    ASSERT_TRUE(anim);
    anim->Evaluate(0.4f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Once"));
    // Once reaches 0.4 + 0.2 = 0.6, which is 0.1 s beyond its exit time, and Move starts with that
    // remainder. Dropping it would give 0, and handing over the whole step 0.2.
    anim->Evaluate(0.2f);
    const auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Move"));
    EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, IntConditionsCompareWithTheirThreshold) {
    auto* anim = Character(Controller(kTwoStates, R"({"from": "Any", "to": "B", "duration": 0,
                        "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 2}]},
                       {"from": "B", "to": "A", "duration": 0,
                        "conditions": [{"parameter": "Movement", "mode": "Less", "threshold": 2}]})"));
    ASSERT_TRUE(anim);
    struct Step {
        int movement;
        const char* state;
    } steps[] = {{1, "A"}, {2, "B"}, {3, "B"}, {1, "A"}};
    // The steps build on each other. 1 stays in A, because the Less condition applies only from B;
    // 2 moves to B; 3 is neither equal to 2 nor below it, so B stays; 1 is below 2 and leads back
    // to A.
    for (const Step& s : steps) {
        anim->SetInteger("Movement", s.movement);
        anim->Evaluate(0.05f);
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(s.state))
            << "Movement " << s.movement;
    }
}

TEST_F(AnimatorTest, AnUpperLayerOverridesByItsWeight) {
    auto* anim = Character(Controller(kTwoStates, "",
                                      R"(, {"name": "Over", "weight": 0.25, "defaultState": "B",
              "states": [{"name": "B", "clip": "models/rig.glb#B"}]})"));
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->GetLayerIndex("Over"), 1);
    anim->Evaluate(0.1f);
    // The base layer's A gives 0 and the upper layer's B gives 10, so a weight of 0.25 makes
    // 0·0.75 + 10·0.25 = 2.5. Weights of 1 and 0 below show one layer alone.
    EXPECT_NEAR(RootZ(anim), 2.5f, 1e-4f);
    anim->SetLayerWeight(1, 1);
    anim->Evaluate(0.1f);
    EXPECT_NEAR(RootZ(anim), 10, 1e-4f);
    anim->SetLayerWeight(1, 0);
    anim->Evaluate(0.1f);
    EXPECT_NEAR(RootZ(anim), 0, 1e-4f);
}

TEST_F(AnimatorTest, AClipDrivesBlendShapeWeightsByName) {
    auto* anim = Character(Controller(kTwoStates + "," + State("Shape", "Shape"), "", "", "Shape"));
    ASSERT_TRUE(anim);
    anim->Evaluate(0.5f);
    // Body is the mesh's node and not part of the bone chain, so GetBoneTransform has to find
    // nodes of the model by name in general.
    auto* body = anim->GetBoneTransform("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    // Weights are in percent: halfway through the clip, Inflate on its way from 0 to 100 stands at
    // 50. The shapes are looked up by name, so their order in the mesh does not matter.
    EXPECT_NEAR(body->GetBlendShapeWeight(body->GetBlendShapeIndex("Inflate")), 50, 1e-3f);
    EXPECT_NEAR(body->GetBlendShapeWeight(body->GetBlendShapeIndex("Squash")), 30, 1e-3f);
}

TEST_F(AnimatorTest, SwappingTheControllerRestartsItAndKeepsSharedParameters) {
    auto* anim = Character(Controller(kTwoStates, "", "", "Move"));
    ASSERT_TRUE(anim);
    anim->SetInteger("Movement", 5);
    anim->SetFloat("Rate", 3);
    anim->Evaluate(0.4f);
    // Movement keeps its type, while Rate changes from Float to Int. Neither gives a default, so
    // the 5 read below can only have been carried over, and the old Rate of 3 is dropped for 0,
    // not converted.
    auto other = Load(R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Movement", "type": "Int"}, {"name": "Rate", "type": "Int"}],
        "layers": [{"name": "Base", "defaultState": "B",
                    "states": [{"name": "B", "clip": "models/rig.glb#B"}]}]}})",
                      "other");
    ASSERT_TRUE(other.ok()) << other.error();
    anim->SetController(other.value());
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    EXPECT_NEAR(RootZ(anim), 10, 1e-4f) << "bound again to the new clips";
    EXPECT_EQ(anim->GetInteger("Movement"), 5) << "same name and type: kept";
    EXPECT_EQ(anim->GetInteger("Rate"), 0) << "another type: its default";
}

TEST_F(AnimatorTest, TheEngineRunsItAfterUpdateAndBeforeLateUpdateOnScaledTime) {
    auto* anim = Character(Controller(kTwoStates, "", "", "Move"));
    ASSERT_TRUE(anim);
    // Character turned it off; here the engine has to call it.
    anim->SetEnabled(true);
    anim->speed = 2;
    auto* probe = anim->gameObject()->AddComponent<PoseProbe>();
    probe->bone = anim->GetBoneTransform("Root");
    // This is global state that would outlast the test. The check below is an EXPECT, so even a
    // failure goes on to the line that sets it back.
    Time::timeScale = 0.5f;
    world->Step();
    // The two factors cancel out, yet losing either one shows: without the time scale the result
    // would be 1/30, without the speed 1/120.
    EXPECT_NEAR(probe->seen, float(1.0 / 60.0), 1e-5f) << "1/60 s × time scale 0.5 × speed 2";
    Time::timeScale = 1;
}

TEST_F(AnimatorTest, TheTwoBoneSolveReachesWhatItCanAndPointsAtWhatItCannot) {
    auto* anim = Character(Controller(kTwoStates, ""));
    ASSERT_TRUE(anim);
    anim->ikBones.upper[size_t(AvatarIKGoal::LeftHand)] = "Upper";
    anim->ikBones.lower[size_t(AvatarIKGoal::LeftHand)] = "Lower";
    anim->ikBones.end[size_t(AvatarIKGoal::LeftHand)] = "Hand";
    // Rebind follows the change of bone names, so that the solver works with the new ones.
    anim->Rebind();
    // It has to sit on the Animator's own object, since its callback finds the Animator with
    // GetComponent.
    auto* reacher = anim->gameObject()->AddComponent<HandReacher>();
    Transform* upper = anim->GetBoneTransform("Upper");
    Transform* hand = anim->GetBoneTransform("Hand");

    // The target is √(1 + 0.25 + 0.25) ≈ 1.22 from Upper, within the 2 units that the two bones
    // span.
    reacher->target = upper->position() + glm::vec3(1, 0.5f, 0.5f);
    anim->Evaluate(0.1f);
    // The controller has one layer, so one Evaluate makes one callback.
    EXPECT_EQ(reacher->calls, 1);
    EXPECT_LT(glm::length(hand->position() - reacher->target), 1e-3f) << "reached";
    EXPECT_NEAR(glm::length(anim->GetBoneTransform("Lower")->position() - upper->position()), 1,
                1e-4f)
        << "bones keep their lengths";

    // This target is 5 units away, more than the arm's 2, so the hand can only lie on the line
    // towards it.
    reacher->target = upper->position() + glm::vec3(0, -3, 4);
    anim->Evaluate(0.1f);
    const glm::vec3 along = hand->position() - upper->position();
    EXPECT_NEAR(glm::length(along), 2, 1e-3f) << "stretched to its full length";
    EXPECT_GT(glm::dot(glm::normalize(along), glm::normalize(reacher->target - upper->position())),
              0.9999f)
        << "and pointing at the target";

    // Without the callback's weight the goal lapses and the animation's pose comes back.
    reacher->SetEnabled(false);
    anim->Evaluate(0.1f);
    // Lower and Hand each sit one unit above their parent, so 2 straight up means that nothing of
    // the last solve remains in the bones.
    EXPECT_NEAR(hand->position().y - upper->position().y, 2, 1e-4f);
}

TEST_F(AnimatorTest, ABrokenControllerIsRefusedWithWhereAndWhat) {
    // `expected` is a part of the message. The cases with a wrong state name also set hasExitTime,
    // so they are not refused for having neither conditions nor an exit time.
    struct Case {
        const char* what;
        std::string json;
        const char* expected;
    } cases[] = {
        {"transition to no state",
         Controller(kTwoStates, R"({"from": "A", "to": "Jump", "hasExitTime": true})"),
         "\"to\" naming a state of the layer (\"Jump\" is none)"},
        {"transition from no state",
         Controller(kTwoStates, R"({"from": "Fly", "to": "A", "hasExitTime": true})"),
         "\"from\" naming a state of the layer or \"Any\" (\"Fly\" is none)"},
        {"default state not in the layer", Controller(kTwoStates, "", "", "Walk"),
         "a defaultState that is one of its states (\"Walk\" is none)"},
        {"condition on an unknown parameter", Controller(kTwoStates, R"({"from": "A", "to": "B",
                                    "conditions": [{"parameter": "Jump", "mode": "If"}]})"),
         "a parameter of the controller (\"Jump\" is none)"},
        {"condition mode against the parameter type",
         Controller(kTwoStates, R"({"from": "A", "to": "B",
                                    "conditions": [{"parameter": "Rate", "mode": "Equals"}]})"),
         "a mode that fits the Float \"Rate\" (Equals does not)"},
        {"speed parameter not a float",
         Controller(State("A", "A", R"(, "speedParameter": "Movement")"), ""),
         "a Float speedParameter (\"Movement\" is a Int)"},
        {"unknown clip", Controller(State("A", "Jump"), ""),
         "an animation of models/rig.glb (it has A, B, Move, Shape, Steps, Swing; no \"Jump\")"},
        {"unknown model", Controller(R"({"name": "A", "clip": "models/none.glb#A"})", ""),
         "a clip of a model that loads"},
        {"clip without an animation name",
         Controller(R"({"name": "A", "clip": "models/rig.glb"})", ""), "a clip \"<model>.glb#"},
        {"transition that would always fire", Controller(kTwoStates, R"({"from": "A", "to": "B"})"),
         "conditions or an exit time"},
        {"unknown condition mode",
         Controller(kTwoStates, R"({"from": "A", "to": "B", "hasExitTime": true,
                                    "conditions": [{"parameter": "Go", "mode": "When"}]})"),
         "/fields/layers/0/transitions/0/conditions/0/mode: one of If, IfNot"},
    };
    // Gives each case its own file, bad0, bad1 and so on, so that no case reads another's
    // controller.
    int n = 0;
    for (const Case& c : cases) {
        auto loaded = Load(c.json, "bad" + std::to_string(n++));
        // An ASSERT, because the lines below read error(), which needs a failed result.
        ASSERT_FALSE(loaded.ok()) << c.what;
        EXPECT_NE(loaded.error().find("assets/animators/bad"), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos)
            << c.what << ": " << loaded.error();
    }
}

}  // namespace
}  // namespace br
