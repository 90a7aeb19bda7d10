// The fighter's beam and a trap button: the button lies on "Trap", a layer of the hit mask, so
// a beam resting on it presses it, and its traps start.

#include <gtest/gtest.h>

#include "combat/WeaponRig.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Haptics.h"
#include "traps/KnifeTrap.h"
#include "traps/TrapActivator.h"

namespace br {
namespace {

class TrapBeamTest : public WeaponRig {};

TEST_F(TrapBeamTest, ABeamRestingOnAButtonPressesItAndStartsItsTraps) {
    Equip("Rifle");
    ASSERT_TRUE(weapons->laser);
    const Transform& beam = *weapons->laser->transform();
    const glm::vec3 ahead = beam.position() + 8.f * beam.forward();

    GameObject* traps = GameObject::Create("Traps");
    GameObject* knifeObject = GameObject::Create("Knife", traps->transform());
    knifeObject->SetActive(false);
    auto* knife = knifeObject->AddComponent<KnifeTrap>();
    knife->axisRotate = GameObject::Create("Blade", knifeObject->transform())->transform();
    knifeObject->SetActive(true);

    GameObject* post = Box("Trap Button", ahead, {1, 1, 0.5f}, 12);
    post->SetActive(false);
    auto* face = GameObject::Create("Button", post->transform())->AddComponent<MeshRenderer>();
    auto* button = post->AddComponent<TrapActivator>();
    button->button = face;
    button->parentTraps = traps->transform();
    post->SetActive(true);

    const int buzz = Haptics::count(HapticImpact::Medium);
    for (int i = 0; i < 20; ++i) {
        weapons->LaserStart(true, glm::vec3(0));
        world.Step();
    }
    EXPECT_TRUE(button->isPressed);
    EXPECT_GT(Haptics::count(HapticImpact::Medium), buzz);
    EXPECT_FALSE(knife->isReady) << "the knife is swinging";
    EXPECT_EQ(knife->trapActivator, button);
}

}  // namespace
}  // namespace br
