// The fly effects and the pop-ups on the real game scene: how many icons a burst flies and
// where they land, the centre of one rectangle as another's anchored position, and the
// floating "+1" of a ruby.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "combat/Fighter.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"
#include "ui/UIPopups.h"

namespace br {
namespace {

// The game scene's interface, with rectangles of our own under its canvas.
class GameInterface {
public:
    // Takes a fresh world, loads the scene and steps twice before anything else, because the
    // accessors below dereference the `instance` pointers unchecked. The world is held by
    // reference, so it has to be declared before this object in a test and outlive it.
    explicit GameInterface(TestWorld& world) : world_(world) {
        world_.LoadScene("Game");
        world_.Step(2);
    }

    Transform& canvas() { return *UIManager::instance->transform(); }
    UIEffects& effects() { return *UIEffects::instance; }
    UIPopups& popups() { return *UIManager::instance->popupsModule; }

    // The parent receives the new object at creation and the layout fields are set afterwards.
    // What comes back is a live reference, so a test can go on changing the rectangle, as the
    // switch test does with its turn, scale and position.
    RectTransform& Rect(Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        GameObject* o = GameObject::Create("Rect", &parent);
        RectTransform& r = RectTransform::On(*o);
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return r;
    }

    // Averages two opposite corners, so the result is the middle whatever the pivot, turn or
    // scale, and rectangles under different parents can be compared. The check is an EXPECT
    // because gtest's ASSERT macros can't be used in a function that returns a value.
    static glm::vec2 ScreenCentre(const RectTransform& r) {
        glm::vec3 c[4];
        EXPECT_TRUE(r.GetWorldCorners(c));
        return glm::vec2(c[0] + c[2]) * 0.5f;
    }

    // Landed icons stay in the list, only deactivated, so the list's size would not tell how many
    // are in the air. Empty references count as nothing.
    int IconsFlying() {
        int n = 0;
        for (const Ref<Image>& icon : effects().flyingIcons())
            n += icon && icon->gameObject()->activeSelf();
        return n;
    }

private:
    TestWorld& world_;
};

struct BurstCase {
    int coins, icons;
};

TEST(UIEffectsFly, ABurstFliesAFewIconsForManyCoinsAndHidesThemOnLanding) {
    // Up to 10 coins fly one icon each; the later pairs hold both sides of the steps: 37 coins
    // still give 10 icons but 40 give 15, and 499 still give 15 but 500 give 25. The order matters
    // for `made`, which carries over from burst to burst.
    const BurstCase cases[] = {{0, 0}, {9, 9}, {10, 10}, {37, 10}, {40, 15}, {499, 15}, {500, 25}};
    TestWorld world{{.systems = true}};
    GameInterface ui(world);
    RectTransform& start =
        ui.Rect(ui.canvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {120, 120});
    // The burst goes to the real coin counter's icon, which is why the haptics below include one
    // impact for the counter's punch.
    RectTransform& end = RectTransform::On(*UIManager::instance->coinsIcon->gameObject());
    size_t made = 0;
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins");
        // The counts are shared statics, so without this each case would also count the impacts of
        // the bursts before it.
        Haptics::ResetCounts();
        ui.effects().FlyCoins(start, end, c.coins, 1.0f);
        // At 0.4 s the whole burst must be in the air with nothing landed yet; at 1.9 s in all,
        // even the last icon must be down.
        world.StepSeconds(0.4);
        EXPECT_EQ(ui.IconsFlying(), c.icons);
        world.StepSeconds(1.5);
        EXPECT_EQ(ui.IconsFlying(), 0) << "every icon has landed and is hidden";
        // One light impact for each landing and one for the counter's punch; none for nothing.
        EXPECT_EQ(Haptics::count(HapticImpact::Light), c.icons ? c.icons + 1 : 0);
        // Hidden icons fly again: a burst only makes the icons the biggest one before it lacked.
        made = std::max(made, size_t(c.icons));
        // After the 37-coin burst the list stays at 10, the 40-coin one brings it to 15 and the
        // 500-coin one to 25.
        EXPECT_EQ(ui.effects().flyingIcons().size(), made);
    }
}

TEST(UIEffectsFly, IconsLandOnTheCentreOfTheEndRectangle) {
    TestWorld world{{.systems = true}};
    GameInterface ui(world);
    // Corner pivots keep the anchored position and the centre apart. This centre is (40 + 50, 60 +
    // 50) = (90, 110) from the canvas's lower left corner, and the end's is (-30 - 40, -50 - 20) =
    // (-70, -70) from its upper right, so an icon sent to the pivots would miss by far more than
    // the 2 units allowed.
    RectTransform& start = ui.Rect(ui.canvas(), {0, 0}, {0, 0}, {0, 0}, {40, 60}, {100, 100});
    RectTransform& end = ui.Rect(ui.canvas(), {1, 1}, {1, 1}, {1, 1}, {-30, -50}, {80, 40});
    // Landing at 1.1 s of a 1 s flight, while the end rectangle is punched about its corner
    // pivot: where its centre was at rest is where the icon lands.
    world.Step();
    const glm::vec2 endCentre = GameInterface::ScreenCentre(end);
    // One coin flies one icon, so entry 0 of the list is the icon to follow. The closing 90 is the
    // turn in degrees that the last check reads back in radians.
    ui.effects().FlyCoins(start, end, 1, 1.0f, nullptr, 0.5f, std::nullopt, 0, 90);
    world.Step();
    const Ref<Image> icon = ui.effects().flyingIcons().at(0);
    const glm::vec2 leaving = GameInterface::ScreenCentre(RectTransform::On(*icon->gameObject()));
    EXPECT_NEAR(glm::distance(leaving, GameInterface::ScreenCentre(start)), 0, 2.0f);
    // Being hidden is the sign of landing, and the hidden icon keeps its last place, so it can
    // still be measured. This is an ASSERT because a position read in mid-flight would say nothing
    // about the landing.
    ASSERT_TRUE(world.StepUntil([&] { return !icon->gameObject()->activeSelf(); }, 3));
    const glm::vec2 landed = GameInterface::ScreenCentre(RectTransform::On(*icon->gameObject()));
    EXPECT_NEAR(glm::distance(landed, endCentre), 0, 2.0f);
    EXPECT_NEAR(glm::eulerAngles(icon->transform()->localRotation()).z, glm::radians(90.0f), 0.01f);
}

// The target has no position field, since that is the value under test. `toTurn` is in degrees
// about Z and `toScale` is the same on every axis.
struct SwitchCase {
    const char* what;
    glm::vec2 fromAnchorMin, fromAnchorMax, fromPivot, fromPosition, fromSize;
    glm::vec2 toAnchorMin, toAnchorMax, toPivot;
    glm::vec2 parentPivot, parentPosition;
    float toTurn, toScale;
};

TEST(UIEffects, SwitchToRectTransformPutsOneCentreOnTheOther) {
    const SwitchCase cases[] = {
        {"centred on centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         0,
         1},
        {"corner pivots",
         {0, 0},
         {0, 0},
         {0, 0},
         {30, 40},
         {120, 60},
         {1, 1},
         {1, 1},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         0,
         1},
        {"stretched into an offset parent",
         {0, 0.2f},
         {1, 0.4f},
         {0.2f, 0.8f},
         {10, -5},
         {-40, 20},
         {0, 1},
         {0, 1},
         {0, 1},
         {0, 0},
         {-90, 120},
         0,
         1},
        {"a turned and grown target",
         {1, 0},
         {1, 0},
         {1, 0},
         {-60, 80},
         {90, 90},
         {0.5f, 0},
         {0.5f, 0},
         {0.25f, 0.75f},
         {1, 1},
         {40, -30},
         135,
         1.5f},
    };
    TestWorld world{{.systems = true}};
    GameInterface ui(world);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& from = ui.Rect(ui.canvas(), c.fromAnchorMin, c.fromAnchorMax, c.fromPivot,
                                      c.fromPosition, c.fromSize);
        RectTransform& parent = ui.Rect(ui.canvas(), {.5f, .5f}, {.5f, .5f}, c.parentPivot,
                                        c.parentPosition, {300, 200});
        RectTransform& to =
            ui.Rect(*parent.transform(), c.toAnchorMin, c.toAnchorMax, c.toPivot, {0, 0}, {50, 70});
        // Turn and scale come before the call because they move the centre about the pivot. In the
        // last case the centre is (12.5, -17.5) from the pivot, (18.75, -26.25) after growing by
        // 1.5 and about (5.3, 31.8) after turning by 135 degrees.
        to.transform()->SetLocalEulerAngles({0, 0, c.toTurn});
        to.transform()->SetLocalScale(glm::vec3(c.toScale));
        // The function only returns the position, in the terms of the target's own anchors and
        // parent, and the caller has to assign it.
        to.anchoredPosition = UIEffects::SwitchToRectTransform(from, to);
        EXPECT_NEAR(
            glm::distance(GameInterface::ScreenCentre(to), GameInterface::ScreenCentre(from)), 0,
            0.05f);
    }
}

TEST(UIPopups, ARubyWithAPopupFloatsAPlusOneAndHidesIt) {
    TestWorld world{{.systems = true}};
    GameInterface ui(world);
    User& user = *User::instance;
    // Taken as a baseline so the test holds whatever count the user starts with; both calls, with
    // and without the popup, must add to it, hence the + 2 below.
    const int rubies = user.secondoryMoneys;
    user.AddRuby(1, false);
    world.Step();
    EXPECT_TRUE(ui.popups().floatingTexts().empty()) << "no popup was asked for";

    user.AddRuby(1, true);
    world.Step();
    ASSERT_EQ(ui.popups().floatingTexts().size(), 1u);
    const Ref<Text> text = ui.popups().floatingTexts()[0];
    EXPECT_TRUE(text->gameObject()->activeInHierarchy());
    EXPECT_EQ(text->text, "+1");
    EXPECT_EQ(user.secondoryMoneys, rubies + 2);
    world.StepSeconds(0.3);
    EXPECT_GT(text->color().a, 0.9f);
    EXPECT_GT(RectTransform::On(*text->gameObject()).anchoredPosition.y, 5);
    // About 0.8 s after the popup the text must be inactive, though at 0.3 s it was still nearly
    // opaque and rising.
    world.StepSeconds(0.5);
    EXPECT_FALSE(text->gameObject()->activeSelf());

    user.AddRuby(1, true);
    world.Step();
    EXPECT_EQ(ui.popups().floatingTexts().size(), 1u) << "the hidden copy floats again";
    EXPECT_TRUE(text->gameObject()->activeSelf());
}

TEST(UIPopups, TheFeverFrameFollowsTheFighterAndFadesWhenTheTimeRunsOut) {
    TestWorld world{{.systems = true}};
    GameInterface ui(world);
    UIPopups& popups = ui.popups();
    Fighter& fighter = *User::instance->fighter;
    // The time is set before the popup opens, since the slider is expected to show it.
    fighter.feverModeTime = 4;
    popups.FeverModePopup();
    EXPECT_TRUE(popups.feverModeON);
    EXPECT_TRUE(popups.feverModeGroup->gameObject()->activeInHierarchy());
    world.StepSeconds(0.4);
    EXPECT_NEAR(popups.feverModeGroup->alpha(), 1, 1e-3);
    // Still exactly 4 after 0.4 s: nothing in this test runs the time down, so the later values
    // are set by hand and the frame has one step to follow each.
    EXPECT_FLOAT_EQ(popups.feverModeSlider->value(), 4);
    fighter.feverModeTime = 2.5f;
    world.Step();
    EXPECT_FLOAT_EQ(popups.feverModeSlider->value(), 2.5f);
    EXPECT_FLOAT_EQ(popups.feverModeSlider->maxValue, 4) << "the maximum keeps the largest time";
    fighter.feverModeTime = 0;
    world.Step();
    // The flag drops on the first frame that sees zero, while the group still needs its fade, so
    // alpha is checked only after another 0.4 s.
    EXPECT_FALSE(popups.feverModeON);
    world.StepSeconds(0.4);
    EXPECT_NEAR(popups.feverModeGroup->alpha(), 0, 1e-3);
}

}  // namespace
}  // namespace br
