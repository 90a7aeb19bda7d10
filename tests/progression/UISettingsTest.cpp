// The settings screen's switches: what a new and a returning player start with, and what
// closing the screen keeps.

#include <gtest/gtest.h>

#include <optional>

#include "core/AudioHandler.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "progression/UISettings.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {

namespace {

// Runs the settings screen of the loaded game scene against the stored preferences. One test
// rewrites the haptic key and initialises the screen again for each case; the other flips the
// toggles, closes the screen and reads back what was stored. Both compare the screen with the
// services behind it, so a switch that moves without its service is caught.
class SettingsScreen : public ::testing::Test {
protected:
    // The haptics switch is static and a test may leave it off, so it is turned on again for
    // whatever runs next in the process.
    void TearDown() override { Haptics::SetEnabled(true); }

    UISettings& StartGame() {
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(User::instance && User::instance->UIManager->settings);
        return *User::instance->UIManager->settings;
    }

    TestWorld world{{.systems = true}};
};

TEST_F(SettingsScreen, TheStoredHapticChoiceDecidesWhateverTheScreenStartsWith) {
    // An empty stored value means the key is absent; authored is what the screen holds before it
    // initialises, and on is what the screen, the service and the toggle must all show afterwards.
    struct Case {
        std::optional<int> stored;
        bool authored, on;
    };
    const Case cases[] = {
        {std::nullopt, false, true},  // a new player has haptics on
        {0, false, false},
        {0, true, false},  // switched off stays off
        {1, false, true},
    };
    UISettings& settings = StartGame();
    // One loaded scene serves all the cases, so each must set or delete the key first; otherwise
    // the value of the case before it would decide.
    for (const Case& c : cases) {
        if (c.stored)
            Prefs::SetInt("haptic", *c.stored);
        else
            Prefs::DeleteKey("haptic");
        // This overwrites what the first initialisation left. In the case {0, true, false} the
        // field starts on, and the stored 0 must turn it off.
        settings.hapticOn = c.authored;
        settings.InitializeSettings();
        const std::string what = (c.stored ? std::to_string(*c.stored) : "absent") +
                                 (c.authored ? ", authored on" : ", authored off");
        EXPECT_EQ(settings.hapticOn, c.on) << what;
        EXPECT_EQ(Haptics::enabled(), c.on) << what;
        EXPECT_EQ(settings.hapticToggle->isOn(), c.on) << what;
    }
}

TEST_F(SettingsScreen, TogglesSwitchAndCloseSavesThem) {
    UISettings& settings = StartGame();
    settings.Show();
    world.StepSeconds(0.5);
    ASSERT_TRUE(settings.gameObject()->activeSelf());

    // Changing the toggles rather than calling the setters also tests that the toggles are wired
    // to the services, which must follow before the screen is closed.
    settings.hapticToggle->SetIsOn(false);
    settings.soundToggle->SetIsOn(false);
    settings.musicToggle->SetIsOn(false);
    EXPECT_FALSE(Haptics::enabled());
    EXPECT_FALSE(AudioHandler::soundsOn);
    EXPECT_FALSE(AudioHandler::musicOn());

    settings.closeButton->onClick.Raise();
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(Prefs::GetInt("haptic", -1), 0);
    EXPECT_EQ(Prefs::GetInt("sounds", -1), 0);
    EXPECT_EQ(Prefs::GetInt("music", -1), 0);
    world.StepSeconds(0.5);
    EXPECT_FALSE(settings.gameObject()->activeSelf());

    // The second round goes through the setters on the screen that has already closed; Close must
    // still write the new values over the zeros.
    settings.SetSound(true);
    settings.SetMusic(true);
    settings.SetHaptic(true);
    settings.Close();
    EXPECT_EQ(Prefs::GetInt("haptic", -1), 1);
    EXPECT_EQ(Prefs::GetInt("sounds", -1), 1);
}

}  // namespace

}  // namespace br
