// Where the built-in player expects a trap to strike: the box TrapReach gives must hold the
// trap's kill volumes at every frame they are live while the trap fires, for the kinds as the
// stages place them (the game's own prefabs).

#include <gtest/gtest.h>

#include "autoplay/TrapReach.h"
#include "core/User.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Instantiate.h"
#include "support/TestWorld.h"
#include "traps/Trap.h"
#include "traps/TrapActivator.h"
#include "traps/TrapTrigger.h"

namespace br {
namespace {

// Far from the stage the game scene loads, so nothing of it walks into the traps.
constexpr glm::vec3 kSite{120, 0, 0};
// Room for rounding in the corners' positions.
constexpr float kTolerance = 0.01f;

GameObject* InstantiateFrom(const std::string& path, Transform* parent) {
    auto prefab = Assets::Get().Load<Prefab>(path);
    EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
    return prefab.ok() ? Instantiate(*prefab.value(), parent) : nullptr;
}

// The world corners of the trap's volumes that are live now.
std::vector<glm::vec3> LiveCorners(const Trap& trap) {
    std::vector<glm::vec3> corners;
    std::vector<int> indices;
    for (TrapTrigger* volume : trap.gameObject()->GetComponentsInChildren<TrapTrigger>())
        for (Collider* collider : volume->gameObject()->GetComponents<Collider>())
            if (collider->enabled()) collider->AppendWorldTriangles(corners, indices);
    return corners;
}

TEST(TrapReach, HoldsEveryKindsLiveVolumesThroughoutItsFiring) {
    struct Case {
        const char* prefab;
        float turn;  // about y, as the stages turn it at the arena's edge
    };
    const Case cases[] = {
        {"Axe", 90},  {"Hammer", -90}, {"Knife", 0},   {"Japan Press", 90},
        {"Spike", 0}, {"Fan", -90},    {"Cannon", 90},
    };
    for (const Case& c : cases) {
        TestWorld world{{.systems = true}};
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance);

        GameObject* set = GameObject::Create("Trap Set");
        set->SetActive(false);
        set->transform()->SetPosition(kSite);
        GameObject* traps = GameObject::Create("Traps", set->transform());
        GameObject* trapObject =
            InstantiateFrom(std::string("Resources/Traps/") + c.prefab, traps->transform());
        GameObject* buttonObject = InstantiateFrom("Resources/Traps/Button", set->transform());
        ASSERT_TRUE(trapObject && buttonObject) << c.prefab;
        trapObject->transform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, c.turn, 0))));
        buttonObject->transform()->SetLocalPosition({0, 0, -4});
        auto* button = buttonObject->GetComponent<TrapActivator>();
        auto* trap = trapObject->GetComponent<Trap>();
        ASSERT_TRUE(button && trap) << c.prefab;
        button->parentTraps = traps->transform();
        set->SetActive(true);
        world.Step();

        const auto reach = TrapReach::Of(*trap);
        ASSERT_TRUE(reach) << c.prefab;
        EXPECT_EQ(reach->delay, trap->delayStart) << c.prefab;
        Bounds box = reach->box;
        box.Expand(2 * kTolerance);

        bool ended = false;
        const SubscriptionToken token =
            trap->onEndTrapActivate.Subscribe([&](Trap*) { ended = true; });
        button->TakeHit(button->transform(), nullptr, button->transform()->position(), nullptr, 1);
        double liveSeconds = 0;
        int outside = 0;
        world.StepUntil(
            [&] {
                const auto corners = LiveCorners(*trap);
                if (!corners.empty()) liveSeconds += Time::deltaTime;
                for (glm::vec3 corner : corners)
                    outside += !box.Contains(corner);
                return ended;
            },
            20);
        trap->onEndTrapActivate.Unsubscribe(token);
        ASSERT_TRUE(ended) << c.prefab << " never ended its motion";
        EXPECT_GT(liveSeconds, 0) << c.prefab << ": its volumes never went live";
        EXPECT_EQ(outside, 0) << c.prefab << ": a live volume left the reach";
        // The volumes are live no longer than the reach says, give or take a couple of frames.
        EXPECT_LE(liveSeconds, reach->seconds + 0.05) << c.prefab;
    }
}

}  // namespace
}  // namespace br
