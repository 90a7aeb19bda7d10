// The scene singletons: each one's static instance points at it while its object lives and
// is cleared with the object, so nothing reaches a destroyed manager through it.

#include <gtest/gtest.h>

#include <functional>

#include "ads/ADManager.h"
#include "core/AudioHandler.h"
#include "core/SoundManager.h"
#include "core/User.h"
#include "enemies/Helicopter.h"
#include "level/FinishCarousel.h"
#include "level/Level.h"
#include "level/StartCursorTarget.h"
#include "level/WaypointsManager.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "support/TestWorld.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// One row of the table: how to put the component on an object, and how to read its static
// instance. Both go through Component*, so otherwise unrelated types share one loop.
struct Singleton {
    const char* name;
    std::function<Component*(GameObject&)> add;
    std::function<Component*()> instance;
};

template <class T>
Singleton Of(const char* name) {
    // Neither lambda captures anything, and the instance is read at the call, not when the row is
    // built. One row can therefore see it before, during and after the object's life.
    return {name, [](GameObject& object) -> Component* { return object.AddComponent<T>(); },
            []() -> Component* { return T::instance; }};
}

TEST(Singletons, EachInstanceIsSetWhileItsObjectLivesAndClearedWithIt) {
    TestWorld world;
    const Singleton cases[] = {
        Of<User>("User"),
        Of<UIManager>("UIManager"),
        Of<UIEffects>("UIEffects"),
        Of<Level>("Level"),
        Of<WaypointsManager>("WaypointsManager"),
        Of<StartCursorTarget>("StartCursorTarget"),
        Of<FinishCarousel>("FinishCarousel"),
        Of<Helicopter>("Helicopter"),
        Of<AudioHandler>("AudioHandler"),
        Of<SoundManager>("SoundManager"),
        Of<ADManager>("ADManager"),
    };
    for (const Singleton& c : cases) {
        // The previous round has destroyed its object by now, so a pointer here is a leftover or
        // was set by another component of the table.
        ASSERT_EQ(c.instance(), nullptr) << c.name << " before its object";
        GameObject* object = GameObject::Create(c.name);
        Component* made = c.add(*object);
        world.Step();
        EXPECT_EQ(c.instance(), made) << c.name << " while it lives";
        // Destroys at once rather than at the end of a frame, so the check below needs no further
        // step.
        DestroyImmediate(object);
        EXPECT_EQ(c.instance(), nullptr) << c.name << " after it is destroyed";
    }
}

}  // namespace
}  // namespace br
