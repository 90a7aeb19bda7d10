// Blob bodies, their ragdoll and the prisons, on a rig of the game's own blob model: a body
// with its bones prepared as physics parts (head, chest, arms, hands, legs), the tuning asset of
// the game and a floor. Beam hits come one per physics step, as the laser gives them.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Ragdoll.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/BlobLogics.h"
#include "enemies/BlobPrison.h"
#include "enemies/Enemy.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Gives the asset at a path, or null after recording a failure. EXPECT does not end the test, so
// callers have to cope with null.
template <class T>
std::shared_ptr<T> Load(const std::string& path) {
    auto loaded = Assets::Get().Load<T>(path);
    EXPECT_TRUE(loaded.ok()) << path << ": " << (loaded.ok() ? "" : loaded.error());
    return loaded.ok() ? loaded.value() : nullptr;
}

// One part per swelling region of the model; neighbours follow the skeleton outwards from the
// chest.
struct PartLayout {
    // Name by which the tests look a part up with FindPart, for example "Spine" for the part on
    // bone "Chest".
    const char* name;
    const char* bone;
    // Blend shapes of the body mesh that swell together with this part: the Spine drives shape 1
    // and also the belly, shape 6.
    std::vector<int> shapes;
    // Holds bone names, not part names: the hand lists "UpperArmL", not "ArmL". MakeBlob matches
    // them against `bone`.
    std::vector<std::string> parents;
};
const std::vector<PartLayout> kParts{
    {"Spine", "Chest", {1, 6}, {}},        {"Head", "Head", {0, 7}, {"Chest"}},
    {"ArmL", "UpperArmL", {2}, {"Chest"}}, {"HandL", "HandL", {8}, {"UpperArmL"}},
    {"ArmR", "UpperArmR", {3}, {"Chest"}}, {"HandR", "HandR", {9}, {"UpperArmR"}},
    {"LegL", "ThighL", {4}, {"Chest"}},    {"LegR", "ThighR", {5}, {"Chest"}},
};

// Builds the tuning asset, the User that holds it and a floor for every test. The blob itself is
// made only when a test calls MakeBlob, so prison tests can share the setup without one.
class BlobTest : public ::testing::Test {
protected:
    TestWorld world{{.systems = true}};
    std::shared_ptr<Settings> settings;
    Enemy* enemy = nullptr;
    BlobLogics* blob = nullptr;
    SkinnedMeshRenderer* body = nullptr;

    BlobTest() {
        settings = Load<Settings>("data/Settings.json");
        // With an empty asset the setup below can go on after a failed load, and the test reports
        // that failure instead of dereferencing null.
        if (!settings) settings = std::make_shared<Settings>();
        settings->hitParticles = {Load<Prefab>("Resources/Effects/Hit.json"),
                                  Load<Prefab>("Resources/Effects/Hit Critical.json"),
                                  Load<Prefab>("Resources/Effects/Death.json"),
                                  Load<Prefab>("Resources/Effects/Burst.json")};
        settings->deathSplat = Load<Prefab>("Resources/Effects/Splat.json");
        GameObject* manager = GameObject::Create("User");
        manager->SetActive(false);  // holds the tuning asset; never starts a game
        User* user = manager->AddComponent<User>();
        user->settings = settings;
        // The prison tests hand no settings to the prison, yet expect it to swell by this asset's
        // inflationValue, so the instance has to be in place before any hit.
        User::instance = user;

        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(11);
        // The box is 1 thick and centred half a unit down, which puts its top at y = 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
    }

    // Wires the parts while the root is inactive, switches it on, and calls Bind last, once the
    // mesh is known. Only bone names are filled in here; the tests read `part` and `rg`
    // afterwards, so those links have to be resolved by then.
    void MakeBlob() {
        GameObject* root = GameObject::Create("Blob");
        root->SetActive(false);
        root->AddComponent<ModelInstance>()->SetModel(Load<Model>("models/blob.glb"));
        enemy = root->AddComponent<Enemy>();
        auto* ragdoll = root->AddComponent<Ragdoll>();
        blob = root->AddComponent<BlobLogics>();
        blob->host = enemy;
        enemy->blobLogics = blob;
        for (const PartLayout& layout : kParts) {
            ragdoll->bones.push_back({.name = layout.bone, .radius = 0.12f, .mass = 1});
            BlobLogics::BlobPart part;
            part.Name = layout.name;
            part.bone = layout.bone;
            part.keyBlendShape = layout.shapes;
            part.connectedParentBones = layout.parents;
            blob->blobParts.push_back(part);
        }
        // The layout names only parents, and this pass derives the children from them. HandL lists
        // UpperArmL, so the arm gains HandL as a child; the Chest ends up with Head, both upper
        // arms and both thighs. It needs a second loop because a parent can be looked up only once
        // the parts are in the list.
        for (BlobLogics::BlobPart& p : blob->blobParts)
            for (const std::string& up : p.connectedParentBones)
                for (BlobLogics::BlobPart& q : blob->blobParts)
                    if (q.bone == up) q.connectedChildBones.push_back(p.bone);
        root->SetActive(true);
        body = Ragdoll::FindBone(*root->transform(), "Body")
                   ->gameObject()
                   ->GetComponent<SkinnedMeshRenderer>();
        enemy->mesh = body;
        blob->Bind();
    }

    Transform* Bone(const std::string& name) { return blob->FindPart(name)->part.get(); }

    // The beam resting on one part for `steps` physics steps.
    void Beam(const std::string& part, int steps, float rate) {
        // Calls HitPart directly without stepping the world, so no time passes; each call stands
        // for one fixed step and adds rate * fixedDeltaTime to a part that is not full.
        for (int i = 0; i < steps; ++i)
            blob->HitPart(Bone(part), rate);
    }
};

// The rate comes from the data file, so the step count is derived from it. At a rate of 1.5 and a
// step of 0.02 s, a hit adds 0.03, and 1666 hits give 49.98.
TEST_F(BlobTest, TheBeamSwellsThePartItRestsOnAtTheTuningRate) {
    MakeBlob();
    const float rate = settings->inflationValue;
    // Long enough to show the rate, short of filling the part.
    const int steps = std::max(1, int(50 / (rate * Time::fixedDeltaTime)));
    Beam("Spine", steps, rate);
    const float expected = float(steps) * rate * Time::fixedDeltaTime;
    EXPECT_NEAR(blob->FindPart("Spine")->blendShapeValue, expected, 1e-3f);
    EXPECT_NEAR(body->GetBlendShapeWeight(1), expected, 1e-3f);  // Spine
    EXPECT_NEAR(body->GetBlendShapeWeight(6), expected, 1e-3f);  // Belly, driven with it
    EXPECT_EQ(blob->FindPart("Head")->blendShapeValue, 0) << "nothing spreads before it is full";
}

TEST_F(BlobTest, AFullPartSpreadsToItsNeighboursAndNoFurther) {
    MakeBlob();
    BlobLogics::BlobPart& spine = *blob->FindPart("Spine");
    // Value and flag are set together by hand to skip the thousands of hits that filling the chest
    // would take.
    spine.blendShapeValue = spine.maxBlendShapeValue;
    spine.full = true;
    int hits = 0;
    blob->onHitPart.Subscribe([&] { ++hits; });
    Beam("Spine", 10, 1.5f);
    // 10 hits of 1.5 * 0.02 give 0.3 to each neighbour: the share is passed on whole, not divided
    // among the five.
    const float each = 10 * 1.5f * Time::fixedDeltaTime;
    for (const char* near : {"Head", "ArmL", "ArmR", "LegL", "LegR"})
        EXPECT_NEAR(blob->FindPart(near)->blendShapeValue, each, 1e-4f) << near;
    for (const char* far : {"HandL", "HandR"})
        EXPECT_EQ(blob->FindPart(far)->blendShapeValue, 0) << far << " waits for its arm";
    // The event is raised for each part a hit reaches: the chest itself and its five neighbours, 6
    // per hit.
    EXPECT_EQ(hits, 10 * 6);
}

// The neck shape runs against the head: 500 hits of 0.1 bring the head to 50 and the neck to 50.
// Another 600 would make 110, more than the head needs, so it is full and the neck is within about
// one or two hits of zero. Further hits must leave the neck exactly as it is.
TEST_F(BlobTest, TheHeadThinsTheNeckUntilItIsFull) {
    MakeBlob();
    BlobLogics::BlobPart& head = *blob->FindPart("Head");
    Beam("Head", 500, 5);  // 0.1 a step
    EXPECT_NEAR(body->GetBlendShapeWeight(BlobLogics::kNeckBlendShape), 50, 1e-2f);
    Beam("Head", 600, 5);
    EXPECT_TRUE(head.full);
    const float neck = body->GetBlendShapeWeight(BlobLogics::kNeckBlendShape);
    EXPECT_LT(neck, 0.2f);
    Beam("Head", 10, 5);
    EXPECT_EQ(body->GetBlendShapeWeight(BlobLogics::kNeckBlendShape), neck);
}

// Full parts that name each other as neighbours, in rings and chains, hand a wave on once per
// part: the wave reaches every part once and comes back to none.
TEST_F(BlobTest, SpreadingBetweenFullPartsVisitsEachPartOnce) {
    struct Ring {
        const char* what;
        std::vector<std::vector<int>> neighbours;  // by index of part
    };
    // In the ring of four, parts 1 and 3 both name part 2, so the wave can reach it by two ways
    // and still must count it once: 4 hits, not 5.
    const Ring rings[] = {
        {"two full parts naming each other", {{1}, {0}}},
        {"a chain of three full parts", {{1}, {0, 2}, {1}}},
        {"a ring of four", {{1, 3}, {0, 2}, {1, 3}, {2, 0}}},
    };
    for (const Ring& ring : rings) {
        GameObject* root = GameObject::Create("Ring");
        auto* logic = root->AddComponent<BlobLogics>();
        std::vector<Transform*> bones;
        // All bones are made before any part, since a part may name a neighbour with a higher
        // index.
        for (size_t i = 0; i < ring.neighbours.size(); ++i)
            bones.push_back(GameObject::Create("Part", root->transform())->transform());
        for (size_t i = 0; i < ring.neighbours.size(); ++i) {
            BlobLogics::BlobPart p;
            p.part = bones[i];
            // These parts are linked by hand, with no model, mesh or Bind; only the spreading and
            // its event are under test.
            p.keyBlendShape = {0};
            p.blendShapeValue = p.maxBlendShapeValue;
            p.full = true;
            for (int n : ring.neighbours[i])
                p.connectedChildParts.push_back(bones[size_t(n)]);
            logic->blobParts.push_back(p);
        }
        int hits = 0;
        logic->onHitPart.Subscribe([&] { ++hits; });
        logic->HitPart(bones[0], 1.5f);
        EXPECT_EQ(hits, int(bones.size())) << ring.what;
    }
}

// The stray transform belongs to no part, so the hit has to be dropped before the event is raised
// or any part swells.
TEST_F(BlobTest, AHitOffTheBodyChangesNothing) {
    MakeBlob();
    GameObject* stray = GameObject::Create("Stray");
    int hits = 0;
    blob->onHitPart.Subscribe([&] { ++hits; });
    blob->HitPart(stray->transform(), 1.5f);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(blob->TotalSwelling(), 0);
}

TEST_F(BlobTest, AnInflatedBodyBecomesARagdollThatRises) {
    MakeBlob();
    // Held on the chest, the swelling spreads until the whole body is full.
    Beam("Spine", 10100, 1.5f);  // chest, then arms and legs, then hands
    for (const BlobLogics::BlobPart& p : blob->blobParts)
        EXPECT_TRUE(p.full) << p.Name;
    ASSERT_GT(blob->TotalSwelling(), Enemy::kRagdollInflation);
    int raised = 0;
    blob->onRagdollEnabled.Subscribe([&] { ++raised; });
    blob->EnableRagdoll();
    // The second call must find the ragdoll already on and raise no second event.
    blob->EnableRagdoll();
    EXPECT_EQ(raised, 1);
    Rigidbody* chest = blob->FindPart("Spine")->rg.get();
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->isKinematic);
    const float start = chest->transform()->position().y;
    world.StepSeconds(1.5);
    EXPECT_GT(chest->transform()->position().y, start + 0.5f) << "the swollen body floats up";
}

// The counterpart of the rising body: the same ragdoll with no hits before it, so nothing offsets
// gravity and the chest must sink.
TEST_F(BlobTest, ALittleSwellingLetsTheRagdollFall) {
    MakeBlob();
    blob->EnableRagdoll();
    Rigidbody* chest = blob->FindPart("Spine")->rg.get();
    ASSERT_NE(chest, nullptr);
    const float start = chest->transform()->position().y;
    world.StepSeconds(1);
    EXPECT_LT(chest->transform()->position().y, start) << "no swelling, no lift";
}

class PrisonTest : public BlobTest {
protected:
    BlobPrison* prison = nullptr;
    SkinnedMeshRenderer* bubble = nullptr;

    void MakePrison() {
        GameObject* root = GameObject::Create("Prison");
        root->transform()->SetPosition({2, 0, 3});
        root->AddComponent<ModelInstance>()->SetModel(Load<Model>("models/prison.glb"));
        prison = root->AddComponent<BlobPrison>();
        bubble = root->GetComponentInChildren<SkinnedMeshRenderer>();
        // ASSERT_NE needs a function that returns void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_NE(bubble, nullptr);
        prison->mesh = bubble;
        prison->fxColor = Color(0.2f, 0.6f, 1, 1);
    }
    // Hides the Beam of BlobTest, which takes a part name. One call counts as one physics step and
    // swells the prison by inflationValue * fixedDeltaTime.
    void Beam(int steps) {
        for (int i = 0; i < steps; ++i)
            prison->TakeHit(prison->transform(), nullptr, glm::vec3(0), nullptr, 1);
    }
};

TEST_F(PrisonTest, SwellsUnderTheBeamAndBurstsOnceAtFullSize) {
    MakePrison();
    // A Ref turns false once its object is destroyed, so it can be checked after the burst, when
    // the plain `prison` pointer must no longer be used.
    Ref<GameObject> object = prison->gameObject();
    int bursts = 0;
    prison->onDestroyed.Subscribe([&] { ++bursts; });
    const float step = settings->inflationValue * Time::fixedDeltaTime;
    // Rounded up to the first hit that reaches 100. With 0.03 a hit that is 3334: 3333 hits give
    // 99.99 and no burst, and one more gives 100.02.
    const int toBurst = int(std::ceil(100 / step));
    Beam(toBurst - 1);
    EXPECT_EQ(bursts, 0);
    EXPECT_NEAR(bubble->GetBlendShapeWeight(0), (toBurst - 1) * step, 1e-2f);
    Beam(1);
    EXPECT_EQ(bursts, 1);
    EXPECT_TRUE(prison->destroyed);
    // Still the frame of the burst, so the object exists and can be hit again. Neither more hits
    // nor a direct DestroyPrison may raise the event twice; these calls have to stay before the
    // world step that removes the prison.
    Beam(5);
    prison->DestroyPrison();
    EXPECT_EQ(bursts, 1);
    world.Step();
    EXPECT_FALSE(object) << "the burst prison is gone";
}

TEST_F(PrisonTest, TheBurstLeavesEffectsInTheFxColour) {
    MakePrison();
    const Color fxColor = prison->fxColor;  // the prison is gone after the frame of its burst
    prison->DestroyPrison();
    world.Step();
    GameObject* burst = GameObject::Find("Burst");
    ASSERT_NE(burst, nullptr);
    auto* ps = burst->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->startColor, fxColor);
    GameObject* splat = GameObject::Find("Splat");
    ASSERT_NE(splat, nullptr);
    // The prison stands at y = 0, so the splat's projector hangs 5 above it.
    EXPECT_NEAR(splat->transform()->position().y, 5, 1e-4f);
    auto* projector = splat->GetComponent<Projector>();
    // The splat is still fully opaque after 0.3 s and gone by 6.8 s. It is read through the same
    // pointer at the end, so the test relies on it being switched off, not destroyed.
    world.StepSeconds(0.3);
    EXPECT_NEAR(projector->material->color.a, 1, 1e-4f);
    EXPECT_EQ(projector->material->color.r, fxColor.r);
    world.StepSeconds(6.5);
    EXPECT_FALSE(splat->activeSelf()) << "the splat fades and goes";
}

}  // namespace
}  // namespace br
