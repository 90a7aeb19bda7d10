// The training dummy as the stages place it: a ragdoll on a post that stands upright, that a
// barrel's blast throws over, and that is back on its feet a few seconds after the last blast.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "BlastRig.h"
#include "combat/ExplosionItem.h"
#include "combat/ProceduralRagdoll.h"
#include "combat/Ragdoll.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Instantiate.h"

namespace br {
namespace {

class DummyTest : public BlastRig {
protected:
    GameObject* Place(const std::string& path, glm::vec3 at) {
        auto prefab = Assets::Get().Load<Prefab>(path);
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        if (!prefab.ok()) return nullptr;
        return Instantiate(*prefab.value(), at, glm::quat(1, 0, 0, 0), nullptr);
    }
    void Blast(glm::vec3 at) {
        GameObject* barrel = Place("Resources/Props/Barrel", at);
        ASSERT_TRUE(barrel);
        world.Step();
        barrel->GetComponent<ExplosionItem>()->OnExplosionItem(barrel->transform()->position());
        world.Step();
    }
    // How far the head leans off the top of the post, sideways.
    float Lean() const {
        const glm::vec3 off = head->position() - base->position();
        return glm::length(glm::vec2(off.x, off.z));
    }

    GameObject* dummy = nullptr;
    ProceduralRagdoll* balance = nullptr;
    Rigidbody* base = nullptr;
    Rigidbody* head = nullptr;
};

TEST_F(DummyTest, ABlastThrowsTheDummyOverAndItStandsAgainAfterTheLastKnock) {
    dummy = Place("Resources/Props/Dummy", kSite);
    ASSERT_TRUE(dummy);
    world.StepSeconds(1);
    balance = dummy->GetComponent<ProceduralRagdoll>();
    ASSERT_TRUE(balance && balance->hip) << "the hip named by its bone is the ragdoll's body";
    ASSERT_EQ(balance->partsForBalance.size(), 1u);
    head = balance->partsForBalance[0].rg.get();
    ASSERT_TRUE(head);
    base = Ragdoll::FindBone(*dummy->transform(), "Base")->gameObject()->GetComponent<Rigidbody>();
    ASSERT_TRUE(base);
    const glm::vec3 baseAt = base->position();
    EXPECT_FALSE(head->isKinematic) << "a live ragdoll";
    EXPECT_LT(Lean(), 0.1f) << "standing before any blast";

    Blast(kSite + glm::vec3(1.5f, 0, 0.5f));
    float lean = 0;
    for (int frame = 0; frame < 30; ++frame, world.Step())
        lean = std::max(lean, Lean());
    EXPECT_GT(lean, 0.4f) << "thrown over";
    EXPECT_GT(balance->resetBalanceTime, 0) << "the knock counts";

    Blast(kSite + glm::vec3(-1.5f, 0, 0));  // a second knock restarts the wait
    world.StepSeconds(3.4);
    EXPECT_LE(balance->resetBalanceTime, 0) << "3 s after the last knock";
    EXPECT_TRUE(balance->balance);
    EXPECT_LT(Lean(), 0.1f) << "standing again";
    EXPECT_GT(head->position().y, base->position().y + 0.8f);
    EXPECT_LT(glm::length(base->position() - baseAt), 1e-4f) << "its top held to the post";
}

}  // namespace
}  // namespace br
