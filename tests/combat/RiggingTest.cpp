// The rigging pieces: a ragdoll held upright that knocks topple and that stands again once
// they stop, and skinned equipment bound to another character's skeleton by bone name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/Equipmentizer.h"
#include "combat/ProceduralRagdoll.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/util/Log.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// A dummy of two bodies, a hip and a head hinged on it, that starts without its pushes (so
// only a knock and the wait after it can stand it up).
struct Dummy {
    Rigidbody* hip = nullptr;
    Rigidbody* head = nullptr;
    ProceduralRagdoll* balance = nullptr;

    Dummy() {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};

        GameObject* root = GameObject::Create("Dummy");
        GameObject* hipObject = GameObject::Create("Hip", root->transform());
        hipObject->transform()->SetPosition({0, 0.3f, 0});
        hipObject->AddComponent<SphereCollider>()->radius = 0.3f;
        hip = hipObject->AddComponent<Rigidbody>();
        hip->mass = 4;
        GameObject* headObject = GameObject::Create("Head", hipObject->transform());
        headObject->transform()->SetPosition({0.8f, 0.3f, 0});  // lying on the floor
        headObject->AddComponent<SphereCollider>()->radius = 0.3f;
        head = headObject->AddComponent<Rigidbody>();
        auto* neck = headObject->AddComponent<HingeJoint>();  // it may turn all the way up
        neck->connectedBody = hip;
        neck->anchor = {-0.8f, 0, 0};
        neck->axis = {0, 0, 1};

        balance = root->AddComponent<ProceduralRagdoll>();
        balance->hip = hip;
        balance->partsForBalance = {{head, 30}};
        balance->tryToStand = true;
        balance->breakBalanceMagnitude = 4;  // 2 m/s
        balance->balance = false;
    }
    void Knock() const { hip->SetVelocity({3, 0, 0}); }
};

TEST(ProceduralRagdoll, EveryKnockRestartsTheWaitAndTheDummyStandsAfterTheLast) {
    TestWorld world{{.systems = true}};
    Dummy dummy;
    world.StepSeconds(0.5);
    EXPECT_FALSE(dummy.balance->balance);
    EXPECT_LT(dummy.head->position().y, 0.5f) << "lying down before any knock";

    dummy.Knock();
    world.StepSeconds(2);
    dummy.Knock();  // the second knock restarts the 3 s
    world.StepSeconds(2);
    EXPECT_FALSE(dummy.balance->balance) << "4 s after the first knock, 2 s after the second";
    EXPECT_GT(dummy.balance->resetBalanceTime, 0.5f);
    world.StepSeconds(1.5);
    EXPECT_TRUE(dummy.balance->balance) << "3 s after the last knock";

    world.StepSeconds(2);
    EXPECT_GT(dummy.head->position().y, dummy.hip->position().y + 0.5f) << "standing";

    dummy.balance->destoroyed = true;
    world.StepSeconds(2);
    EXPECT_LT(dummy.head->position().y, dummy.hip->position().y + 0.5f)
        << "a destroyed dummy is pushed no more";
}

// A skeleton of named bones in a row and a skinned mesh bound to it.
SkinnedMeshRenderer* Skeleton(const std::string& name, const std::vector<std::string>& bones) {
    GameObject* root = GameObject::Create(name);
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    Transform* parent = root->transform();
    for (const std::string& bone : bones) {
        parent = GameObject::Create(bone, parent)->transform();
        skin->bones.emplace_back(parent);
    }
    return skin;
}

TEST(Equipmentizer, BindsAPieceToTheWearersBonesByName) {
    TestWorld world;
    SkinnedMeshRenderer* wearer = Skeleton("Blob", {"Pelvis", "Spine", "Chest", "Head"});
    SkinnedMeshRenderer* strap = Skeleton("Strap", {"Chest", "Pelvis"});
    auto* equipment = strap->gameObject()->AddComponent<Equipmentizer>();
    equipment->Equip(*wearer);
    ASSERT_EQ(strap->bones.size(), 2u);
    EXPECT_EQ(strap->bones[0].get(), wearer->bones[2].get());
    EXPECT_EQ(strap->bones[1].get(), wearer->bones[0].get());
}

TEST(Equipmentizer, AMissingFirstBoneLeavesEveryEntryEmptyAndSaysSo) {
    TestWorld world;
    std::vector<std::string> lines;
    const int token = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
    SkinnedMeshRenderer* wearer = Skeleton("Blob", {"Pelvis", "Spine", "Chest"});
    SkinnedMeshRenderer* plate = Skeleton("Plate", {"Tail", "Chest", "Pelvis"});
    plate->gameObject()->AddComponent<Equipmentizer>()->Equip(*wearer);
    Log::RemoveListener(token);
    ASSERT_EQ(plate->bones.size(), 3u) << "the array is still assigned";
    for (const Ref<Transform>& bone : plate->bones)
        EXPECT_FALSE(bone);
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Unable to map bone \"Tail\" to target skeleton."),
        1);
}

}  // namespace
}  // namespace br
