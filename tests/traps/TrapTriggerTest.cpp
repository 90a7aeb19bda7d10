// Which visitors a kill volume hands to its trap: those on its layerTrigger, those on the
// always-triggering layer 28 (twice when on both), and solids tagged "Glass" that are not on
// the glass layer 15.

#include <gtest/gtest.h>

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "support/TestWorld.h"
#include "traps/Trap.h"
#include "traps/TrapTrigger.h"

namespace br {

// A trap that keeps what its volumes handed it.
class RecordingTrap final : public Trap {
    BR_TYPE(RecordingTrap)
public:
    std::vector<GameObject*> handed;
    void GetSettings() override {}
    void ActivateTrapLogics() override {}
    void TriggerEffect(GameObject* target) override { handed.push_back(target); }
};
BR_REGISTER_COMPONENT(RecordingTrap)

namespace {

struct Visitor {
    const char* name;
    int layer;
    const char* tag;
    bool solid;      // a contact with a solid volume instead of an entry into a trigger
    bool maskHas28;  // layerTrigger holds layer 28 beside "Enemy"
    int handed;
};

TEST(TrapTrigger, HandsItsTrapWhatItsLayersAndTheGlassRuleLetIn) {
    const Visitor cases[] = {
        {"an enemy", 9, "Untagged", false, false, 1},
        {"scenery", 0, "Untagged", false, false, 0},
        {"layer 28 outside the mask", 28, "Untagged", false, false, 1},
        {"layer 28 inside the mask too", 28, "Untagged", false, true, 2},
        {"glass that is not on the glass layer", 0, "Glass", true, false, 1},
        {"glass on the glass layer", 15, "Glass", true, false, 0},
        {"glass on a layer of the mask", 9, "Glass", true, false, 2},
        {"an enemy touching a solid volume", 9, "Untagged", true, false, 1},
    };
    TestWorld world{{.systems = true}};
    for (const Visitor& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* trapObject = GameObject::Create("Trap");
        auto* trap = trapObject->AddComponent<RecordingTrap>();
        GameObject* volume = GameObject::Create("Volume", trapObject->transform());
        volume->AddComponent<BoxCollider>()->isTrigger = !c.solid;
        auto* trigger = volume->AddComponent<TrapTrigger>();
        trigger->layerTrigger = 1u << 9;
        if (std::string(c.name) == "layer 28 inside the mask too")
            trigger->layerTrigger |= 1u << 28;
        world.Step();
        ASSERT_EQ(trigger->currentTrap, trap);

        GameObject* other = GameObject::Create(c.name);
        other->SetLayer(c.layer);
        other->tag = c.tag;
        auto* body = other->AddComponent<BoxCollider>();
        if (c.solid) {
            Collision contact;
            contact.collider = body;
            contact.gameObject = other;
            contact.transform = other->transform();
            trigger->OnCollisionEnter(contact);
        } else {
            trigger->OnTriggerEnter(*body);
        }
        EXPECT_EQ(int(trap->handed.size()), c.handed);
        for (GameObject* handed : trap->handed)
            EXPECT_EQ(handed, other);
    }
}

}  // namespace
}  // namespace br
