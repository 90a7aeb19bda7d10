/*
 * Checks that haptic impacts are counted by strength while haptics are switched on, and logged
 * only in verbose mode. The switch, the counts and the verbose flag are shared by the whole
 * process, so the fixture resets the counts before each test and puts all three back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/services/Haptics.h"
#include "platform/util/Log.h"

namespace br {
namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::ResetCounts();
        token_ = Log::AddListener([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        Log::RemoveListener(token_);
        Log::SetVerbose(false);
        Haptics::SetEnabled(true);
        Haptics::ResetCounts();
    }
    std::vector<std::string> lines;

private:
    int token_ = 0;
};

TEST_F(HapticsTest, ImpactsAreCountedOnlyWhileSwitchedOn) {
    Haptics::SetEnabled(false);
    Haptics::HeavyImpact();
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::count(HapticImpact::Heavy), 0);
    EXPECT_EQ(Haptics::count(HapticImpact::Light), 0);

    // The counts start from zero here because the two impacts made while switched off left no
    // trace.
    Haptics::SetEnabled(true);
    Haptics::LightImpact();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::HeavyImpact();
    EXPECT_EQ(Haptics::count(HapticImpact::Light), 2);
    EXPECT_EQ(Haptics::count(HapticImpact::Medium), 1);
    EXPECT_EQ(Haptics::count(HapticImpact::Heavy), 1);
}

TEST_F(HapticsTest, ImpactsWithoutADeviceArePrintedOnlyWhenVerbose) {
    Haptics::MediumImpact();
    EXPECT_TRUE(lines.empty());
    Log::SetVerbose(true);
    Haptics::HeavyImpact();
    // Exactly one line: the medium impact made before verbose mode is not printed late.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "haptics: heavy impact");
}

}  // namespace
}  // namespace br
