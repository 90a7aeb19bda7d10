/*
 * Steps a headless world frame by frame and checks the clock and the number of fixed updates it
 * yields. A counting component is added to an object, the world steps once so that it starts, and
 * the count is then cleared before the measured frames. The time settings are static, so they are
 * set after the world exists and before the frames they should affect.
 */
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace br {
namespace {

class Counter final : public Component {
    BR_TYPE(Counter)
public:
    int fixed = 0;
    void FixedUpdate() override {
        ++fixed;
        // During a fixed step deltaTime reads as the fixed step; once the frame is over it reads
        // as the scaled frame time again.
        EXPECT_FLOAT_EQ(Time::deltaTime, Time::fixedDeltaTime);
    }
};

TEST(FrameLoop, HeadlessFramesAreExactlyOneSixtiethOfASecond) {
    TestWorld world{{.boot = false}};
    world.Step(60);
    EXPECT_EQ(Time::frameCount, 60u);
    EXPECT_NEAR(Time::unscaledTime, 1.0, 1e-9);
    EXPECT_NEAR(Time::time, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60.0f);
}

TEST(FrameLoop, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale, fixedDelta;
        int expected;  // fixed steps in one second of frames
    };
    // Sixty frames are one unscaled second. At scale 0.5 that is 0.5 s of game time, and 0.5 /
    // 0.02 gives 25 steps.
    const Case cases[] = {{1, 0.02f, 50}, {1, 0.01f, 100}, {0.5f, 0.02f, 25}, {0, 0.02f, 0}};
    for (const auto& c : cases) {
        TestWorld world{{.boot = false}};
        auto* counter = GameObject::Create("c")->AddComponent<Counter>();
        world.Step();  // Start runs; fixed steps begin with the next frame
        counter->fixed = 0;
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDelta;
        world.Step(60);
        // One step of slack, because a remainder close to a whole step can fall on either side of
        // the last frame.
        EXPECT_NEAR(counter->fixed, c.expected, 1)
            << "scale " << c.timeScale << " step " << c.fixedDelta;
        EXPECT_FLOAT_EQ(Time::deltaTime, Time::unscaledDeltaTime * c.timeScale);
    }
}

TEST(FrameLoop, FixedStepsPerFrameAreCapped) {
    TestWorld world{{.boot = false}};
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    world.Step();
    counter->fixed = 0;
    Time::fixedDeltaTime = 0.001f;  // 16 steps wanted per frame
    world.Step();
    EXPECT_EQ(counter->fixed, Time::maxFixedStepsPerFrame);
}

}  // namespace

BR_REGISTER_COMPONENT(Counter)

}  // namespace br
