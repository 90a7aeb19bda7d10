// The loading scene as the player meets it: the bar waits a little for the ad service, the
// consent panel holds the switch to the game until "AGREE" is pressed, and app activations are
// reported from the first scene on.

#include <gtest/gtest.h>

#include <chrono>

#include "ads/ADManager.h"
#include "ads/AdsWorld.h"
#include "core/Loading.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Find.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppEventsService.h"
#include "platform/time/Time.h"
#include "platform/ui/Slider.h"

namespace br {

namespace {

std::string ActiveScene() {
    return SceneManager::GetActiveScene().name();
}

float Bar() {
    GameObject* bar = GameObject::Find("Bar");
    return bar && bar->GetComponent<Slider>() ? bar->GetComponent<Slider>()->value() : -1;
}

AdPolicy NeverInitialises() {
    AdPolicy p;
    p.initDelay = 1000;
    return p;
}

AdPolicy ConsentAnsweredAt(float seconds) {
    AdPolicy p;
    p.consentApplies = true;
    p.initDelay = seconds;
    return p;
}

}  // namespace

TEST(LoadingScene, AnAdServiceThatNeverComesUpHoldsTheBarForThreeSeconds) {
    AdsWorld ads(NeverInitialises());
    AppEventsService::Install(ads.world.engine());
    ads.world.LoadScene("Loading");
    ads.world.StepSeconds(1.3);
    const float held = Bar();
    EXPECT_GT(held, 0.35f);
    EXPECT_LT(held, 0.5f);
    ads.world.StepSeconds(2.5);
    EXPECT_FLOAT_EQ(Bar(), held) << "still waiting for the ad service";
    ads.world.StepSeconds(1);
    EXPECT_GT(Bar(), held);
    EXPECT_TRUE(ads.StepUntil([] { return ActiveScene() == "Game"; }, 10));
}

TEST(LoadingScene, TheGameComesInAtTheSameFrameHoweverSlowTheMachineReads) {
    // Headless frames take far less than the reading of a file; a busy machine reads slower.
    uint64_t frameOfSwitch[2] = {0, 0};
    const std::chrono::milliseconds readTimes[2] = {std::chrono::milliseconds(0),
                                                    std::chrono::milliseconds(400)};
    for (int run = 0; run < 2; ++run) {
        AdsWorld ads("fill");
        ads.world.engine().scenes().SlowBackgroundReadsBy(readTimes[run]);
        ads.world.LoadScene("Loading");
        ASSERT_TRUE(ads.StepUntil([] { return ActiveScene() == "Game"; }, 20));
        frameOfSwitch[run] = Time::frameCount;
    }
    EXPECT_EQ(frameOfSwitch[1], frameOfSwitch[0]);
}

TEST(LoadingScene, TheConsentPanelHoldsTheGameUntilThePlayerAgrees) {
    AdsWorld ads("gdpr");
    AppEventsService::Install(ads.world.engine());
    ads.world.LoadScene("Loading");
    ads.world.StepSeconds(15);
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_FLOAT_EQ(Bar(), 0.7f) << "the bar waits at the end of its first part";
    ASSERT_TRUE(GameObject::Find("GDPR"));
    EXPECT_FALSE(AdService::Get().HasUserConsent());

    ASSERT_TRUE(ads.Press("Agree Button"));
    EXPECT_TRUE(AdService::Get().HasUserConsent());
    EXPECT_TRUE(ads.StepUntil([] { return ActiveScene() == "Game"; }, 10));
    ads.world.Step(3);
    ASSERT_TRUE(ADManager::instance) << "the ad manager came along";
    EXPECT_TRUE(AdService::Get().isBannerShowing());

    // Activations: when the service came up, and on every return to the app, in the game too.
    const int activations = AppEventsService::current()->activations();
    EXPECT_EQ(activations, 1);
    ads.world.engine().ApplicationPause(true);
    ads.world.engine().ApplicationPause(false);
    EXPECT_EQ(AppEventsService::current()->activations(), activations + 1);
}

TEST(LoadingScene, AConsentPanelAskedForAtTheLastMomentStillHoldsTheSwitch) {
    // The frame after the switch is allowed, the game scene would come in.
    AdsWorld ads(NeverInitialises());
    ads.world.LoadScene("Loading");
    Loading* loading = FindObjectOfType<Loading>();
    ASSERT_TRUE(loading);
    ASSERT_TRUE(ads.StepUntil([&] { return loading->switchAllowed(); }, 20));
    ASSERT_EQ(ActiveScene(), "Loading");
    loading->ShowGDPR();
    ads.world.StepSeconds(5);
    EXPECT_EQ(ActiveScene(), "Loading");
    ASSERT_TRUE(ads.Press("Agree Button"));
    EXPECT_TRUE(ads.StepUntil([] { return ActiveScene() == "Game"; }, 5));
}

TEST(LoadingScene, AConsentAnswerAfterTheLoadingScreenIsGoneOpensNothing) {
    AdsWorld ads(ConsentAnsweredAt(12));
    ads.world.LoadScene("Loading");
    ASSERT_TRUE(ads.StepUntil([] { return ActiveScene() == "Game"; }, 11));
    ads.world.StepSeconds(13 - Time::unscaledTime);  // the service answers: consent rules apply
    EXPECT_TRUE(ADManager::IsSdkInitialized());
    EXPECT_FALSE(GameObject::Find("GDPR"));
    EXPECT_EQ(ActiveScene(), "Game");
}

}  // namespace br
