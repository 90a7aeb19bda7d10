// The attention animation of the important buttons: one cycle's shine, flash and punch on
// unscaled time, what Play and Stop do to the button's interactability, and the rest pose
// that Stop puts back.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "ui/UIPerfectButton.h"

namespace br {
namespace {

constexpr float kWidth = 200;
// Not zero, so a sweep that reset the flare's height instead of moving it along X alone would
// show.
constexpr float kFlareY = 7;

// Builds its button by hand in a bare world, with no scene loaded, so each test sets the start
// state it needs.
class PerfectButton : public ::testing::Test {
protected:
    // A 200-wide button with its flare in a mask and its flash overlay, as the prefabs have it.
    UIPerfectButton& Make(bool playOnAwake = false) {
        GameObject* root = GameObject::Create("Button");
        // The root stays inactive until the flare, the flash and `playOnAwake` are set. Were it
        // active, the component could wake on being added, before it had its images and the flag
        // that decides whether it plays.
        root->SetActive(false);
        root->AddComponent<RectTransform>()->sizeDelta = {kWidth, 80};
        root->AddComponent<Image>();
        Button* button = root->AddComponent<Button>();
        // Starts disabled so that a call which enables the button makes a visible difference.
        button->interactable = false;

        GameObject* mask = GameObject::Create("Flare Mask");
        mask->transform()->SetParent(root->transform(), false);
        mask->AddComponent<RectTransform>();
        mask->AddComponent<RectMask2D>();
        GameObject* flare = GameObject::Create("Flare");
        flare->transform()->SetParent(mask->transform(), false);
        auto* flareRect = flare->AddComponent<RectTransform>();
        flareRect->anchoredPosition = {UIPerfectButton::kFlareRestX, kFlareY};
        Image* flareImage = flare->AddComponent<Image>();
        GameObject* flash = GameObject::Create("Flash");
        flash->transform()->SetParent(root->transform(), false);
        flash->AddComponent<RectTransform>();
        Image* flashImage = flash->AddComponent<Image>();
        // Transparent white is the flash's rest colour, which the stop test expects back exactly.
        flashImage->SetColor(Color(1, 1, 1, 0));

        auto* perfect = root->AddComponent<UIPerfectButton>();
        perfect->flare = Ref<Image>(flareImage);
        perfect->flash = Ref<Image>(flashImage);
        perfect->playOnAwake = playOnAwake;
        root->SetActive(true);
        return *perfect;
    }

    static RectTransform& FlareRect(UIPerfectButton& b) {
        return *b.flare->gameObject()->GetComponent<RectTransform>();
    }

    TestWorld world;
};

TEST_F(PerfectButton, OneCycleSweepsFlashesAndPunchesWhileScaledTimeStands) {
    UIPerfectButton& b = Make();
    // With the scaled clock at a standstill, any movement below has to come from unscaled time, so
    // the test's own clock is `unscaledTime` too.
    Time::timeScale = 0;
    b.PlayAnimation(true);
    const float cycle = b.cycleSeconds();
    EXPECT_FLOAT_EQ(cycle, 2.25f) << "the punch ends last, at 0.25 + 1, then a second's pause";

    const double start = Time::unscaledTime;
    const double frame = 1.0 / 60;
    // A time of -1 means not seen yet, so the first frame that meets a condition is kept and later
    // ones don't overwrite it.
    float flashPeak = 0, flashPeakAt = 0, flareEndAt = -1, punchFrom = -1, punchTo = -1;
    float widest = 0;
    // Ends two frames short of the cycle, at about 2.217 s, so rounding can't carry the
    // measurements into the next sweep.
    while (Time::unscaledTime - start < cycle - 2 * frame) {
        world.Step();
        const float t = float(Time::unscaledTime - start);
        const float alpha = b.flash->color().a;
        if (alpha > flashPeak) flashPeak = alpha, flashPeakAt = t;
        // The sweep ends 50 past the button's width, at 250; the half unit of slack takes 249.5 as
        // arrived.
        if (flareEndAt < 0 && FlareRect(b).anchoredPosition.x >= kWidth + 50 - 0.5f) flareEndAt = t;
        EXPECT_FLOAT_EQ(FlareRect(b).anchoredPosition.y, kFlareY);
        // A punch swings to both sides of the rest scale, so the distance from 1 is measured.
        // Anything up to 1e-4 counts as rest.
        const float off = std::abs(b.transform()->localScale().x - 1);
        widest = std::max(widest, off);
        if (off > 1e-4f) {
            if (punchFrom < 0) punchFrom = t;
            punchTo = t;
        }
    }
    EXPECT_NEAR(flashPeak, b.flashFade, 0.02f);
    EXPECT_NEAR(flashPeakAt, 0.4f, 1.5 * frame) << "the flash starts at 0.2 and rises for 0.2 s";
    EXPECT_NEAR(b.flash->color().a, 0, 1e-3f) << "and falls again in as long";
    EXPECT_NEAR(flareEndAt, 0.7f, 1.5 * frame) << "the shine crosses in blinkDuration";
    // At 0.25 s the punch has only begun and the scale is still 1, so the first visible change is
    // due a frame later, near 0.267 s.
    EXPECT_NEAR(punchFrom, 0.25f + frame, 1.5 * frame);
    // The limit is wider here because the dying punch may drop under the 1e-4 threshold before its
    // nominal end.
    EXPECT_NEAR(punchTo, 1.25f, 2.5 * frame);
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.15f + 1e-3f) << "the punch reaches at most scale × 0.15";

    world.StepSeconds(4 * frame);  // into the next cycle: it starts over
    EXPECT_TRUE(b.isPlaying);
    EXPECT_LT(FlareRect(b).anchoredPosition.x, 0) << "the next sweep starts from the left again";
    // The new sweep is only a few frames old, so another 0.7 s takes it past its end, where the
    // flare waits at 250.
    world.StepSeconds(0.7);
    EXPECT_NEAR(FlareRect(b).anchoredPosition.x, kWidth + 50, 1);
}

struct InteractCase {
    const char* name;
    bool playing;                  // the animation runs before the call
    bool play;                     // PlayAnimation (else StopAnimation)
    bool argument;                 // enableInteractable / disableInteractable
    bool before;                   // the button's interactability before the call
    bool interactable, isPlaying;  // after
};

TEST_F(PerfectButton, PlayAndStopSwitchInteractabilityEvenWhenNothingElseChanges) {
    // Where the argument is true, `before` is the opposite of the expected result, so the switch
    // must really happen. Where it is false, `before` is the value a true argument would have
    // changed, so an unwanted switch would show.
    const InteractCase cases[] = {
        {"play a stopped one, enabling", false, true, true, false, true, true},
        {"play a stopped one, leaving it", false, true, false, false, false, true},
        {"play a playing one: only enables", true, true, true, false, true, true},
        {"stop a playing one, disabling", true, false, true, true, false, false},
        {"stop a playing one, leaving it", true, false, false, true, true, false},
        {"stop a stopped one: only disables", false, false, true, true, false, false},
    };
    for (const auto& c : cases) {
        UIPerfectButton& b = Make();
        if (c.playing) b.PlayAnimation(false);
        world.Step(3);
        const Sequence running = b.sequence;
        // Set after the preparing PlayAnimation, so nothing done there can affect the value the
        // tested call starts from.
        b.button->interactable = c.before;
        if (c.play)
            b.PlayAnimation(c.argument);
        else
            b.StopAnimation(c.argument);
        EXPECT_EQ(b.button->interactable, c.interactable) << c.name;
        EXPECT_EQ(b.isPlaying, c.isPlaying) << c.name;
        if (c.playing && c.play) {
            // Comparing the handles tells a cycle that goes on from one that was replaced, which
            // `isPlaying` alone could not.
            EXPECT_TRUE(b.sequence == running) << c.name << ": the same cycle goes on";
        }
        Destroy(b.gameObject());
        world.Step();
    }
}

TEST_F(PerfectButton, StopPutsBackTheScaleTheFlashAndTheFlareAndRestartPlaysAgain) {
    UIPerfectButton& b = Make();
    // A scale other than 1, set before playing, shows that Stop returns to the scale it found and
    // not to a fixed one.
    b.transform()->SetLocalScale(glm::vec3(1.4f));
    b.PlayAnimation(true);
    world.StepSeconds(0.45);  // mid-punch, the flash up, the flare half way
    // Both ASSERTs make sure the pose is really disturbed; otherwise the checks after Stop would
    // pass without anything being put back.
    ASSERT_NE(b.transform()->localScale().x, 1.4f);
    ASSERT_GT(b.flash->color().a, 0.1f);

    // The pose is compared without a step in between, so Stop has to restore it at once and not
    // ease it back.
    b.StopAnimation(false);
    EXPECT_EQ(b.transform()->localScale(), glm::vec3(1.4f));
    EXPECT_EQ(b.flash->color(), Color(1, 1, 1, 0));
    EXPECT_EQ(FlareRect(b).anchoredPosition, glm::vec2(UIPerfectButton::kFlareRestX, kFlareY));
    // The punch would have run to 1.25 s, so a tween left alive would move the scale within this
    // second.
    world.StepSeconds(1);
    EXPECT_EQ(b.transform()->localScale(), glm::vec3(1.4f)) << "the cycle is gone";
    EXPECT_TRUE(b.button->interactable);

    b.Restart();
    EXPECT_TRUE(b.isPlaying);
    EXPECT_TRUE(b.button->interactable);
    // Restart must record the restored 1.4. Had it caught a mid-punch scale, each restart would
    // shift the rest pose a little.
    EXPECT_EQ(b.lastScale, glm::vec3(1.4f));
    world.StepSeconds(0.7);
    EXPECT_NEAR(FlareRect(b).anchoredPosition.x, kWidth + 50, 1);
}

TEST_F(PerfectButton, PlaysOnItsOwnAtCreationUnlessToldNot) {
    // Make activates the root last, and no step follows, so the animation has to start during that
    // activation.
    EXPECT_TRUE(Make(true).isPlaying);
    EXPECT_FALSE(Make(false).isPlaying);
}

}  // namespace
}  // namespace br
