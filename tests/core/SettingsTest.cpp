#include "core/Settings.h"

#include <gtest/gtest.h>

#include "core/User.h"

namespace br {
namespace {

// Every physics step reads the settings; before the game manager holds them there is no asset
// to hand out, and the program ends with one line saying so rather than reading a null.
TEST(SettingsDeathTest, ReadingTheSettingsWithNoGameManagerEndsTheProgramWithOneLine) {
    ASSERT_EQ(User::instance, nullptr);
    EXPECT_DEATH((void)Settings::GetSettings(),
                 "Fatal: cannot go on: the settings are read once the game manager holds them");
}

}  // namespace
}  // namespace br
