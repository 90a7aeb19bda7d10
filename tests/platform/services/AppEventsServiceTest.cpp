/*
 * Steps an engine by hand to check that initialisation reports back one frame later, and once, and
 * that app activations are counted and logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/AppEventsService.h"
#include "platform/util/Log.h"
#include "support/TestWorld.h"

namespace br {
namespace {

TEST(AppEventsService, InitialisationCompletesOnTheNextFrameAndActivationsCount) {
    TestWorld world;
    AppEventsService& events = AppEventsService::Install(world.engine());
    EXPECT_EQ(AppEventsService::current(), &events);

    int completed = 0;
    events.Init([&] {
        ++completed;
        EXPECT_TRUE(events.IsInitialized()) << "initialised by the time it says so";
    });
    EXPECT_EQ(completed, 0) << "never inside the call";
    EXPECT_FALSE(events.IsInitialized());
    world.Step();
    EXPECT_EQ(completed, 1);
    // Three further frames show that the callback is not repeated.
    world.Step(3);
    EXPECT_EQ(completed, 1);

    std::vector<std::string> lines;
    const int token = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
    // Verbose mode and the listener act on the whole process, so both are undone before the checks
    // that follow.
    Log::SetVerbose(true);
    events.ActivateApp();
    events.ActivateApp();
    Log::SetVerbose(false);
    Log::RemoveListener(token);
    EXPECT_EQ(events.activations(), 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "app events: activation 2"), lines.end());
}

}  // namespace
}  // namespace br
