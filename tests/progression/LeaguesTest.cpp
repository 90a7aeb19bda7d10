/*
 * Checks the leagues strip, the experience bar and the players list's field table by reading back
 * their state after each change. A strip test takes the shipped strip from the fixture, draws a
 * stage with InitializeUI, sometimes moves on with ProgressTo, and steps the test world until the
 * animations reach the moment in question. Stages count from 0 while positions in a league count
 * from 1, so position p is drawn by the point at index p - 1. One test looks at rendered pixels
 * instead, and another feeds broken content to the loader. The experience tests build on the
 * strip's fixture for its world and canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/content/Assets.h"
#include "platform/content/ObjectLoader.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "progression/UILeaguesProgress.h"
#include "progression/UIPlayersList.h"
#include "progression/UIXP.h"
#include "support/TestWorld.h"

namespace br {
namespace {

constexpr const char* kPrefab = "prefabs/ui/LeaguesProgress.json";

// The strip as the game ships it, instantiated on a 540×960 start screen.
class LeaguesTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the world and the UI system exist when the
    // canvas is created. The Screen size is static and outlives a test, so it is set again for
    // each one.
    LeaguesTest() {
        Screen::width = 540;
        Screen::height = 960;
        GameObject* menu = GameObject::Create("Start Menu");
        canvas = menu->AddComponent<Canvas>();
        menu->AddComponent<CanvasScaler>();
        canvas->rectTransform()->sizeDelta = glm::vec2(540, 960);
    }

    // Each call loads the prefab and instantiates another strip under the canvas, so a test calls
    // it once and keeps the reference. The fixture holds the prefab in prefab_ until the test
    // ends.
    UILeaguesProgress& Strip() {
        auto prefab = Assets::Get().Load<Prefab>(kPrefab);
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        prefab_ = prefab.value();
        GameObject* strip = Instantiate(*prefab_, canvas->transform());
        return *strip->GetComponent<UILeaguesProgress>();
    }

    // The fill image is a child of its point. The pulse scales the point while the fill carries
    // the alpha, so scale is read from the parent and alpha from the image itself.
    static Transform& PointObject(const UILeaguesProgress& strip, int index) {
        return *strip.levelsPointsFill[size_t(index)]->transform()->parent();
    }
    static float Alpha(const UILeaguesProgress& strip, int index) {
        return strip.levelsPointsFill[size_t(index)]->color().a;
    }
    // Keys are shown and hidden by scale: 0 is an unearned key, 1 an earned one, and a value above
    // 1 is the overshoot of a pop in progress.
    static float KeyScale(const UILeaguesProgress& strip, int key) {
        return strip.keysDone[size_t(key)]->transform()->localScale().x;
    }

    // Declared before ui because members are initialised in order and ui's initialiser calls
    // world.engine().
    TestWorld world{{.boot = false}};
    UISystem& ui = UISystem::Install(world.engine());
    Canvas* canvas = nullptr;

private:
    std::shared_ptr<Prefab> prefab_;
};

// ---- the league arithmetic -------------------------------------------------------------

struct StageChoice {
    // The stage passed in, then the expected league index from 0 and position from 1.
    int stage, league, position;
    bool bonus;
    // Rows that leave this out expect the first pass through the leagues.
    int loops = 0;
};

// With one authored size of 11 and three pictures, a full loop is 33 stages. Stage 38 is 38 - 33 =
// 5 stages into loop 1, so league 0, position 6. Stage 32 is 32 - 22 = 10 stages into league 2, so
// position 11. The bonus is expected at position 6.
TEST_F(LeaguesTest, PositionAndBonusFollowTheStageCounter) {
    const StageChoice cases[] = {
        {0, 0, 1, false},
        {5, 0, 6, true},
        {10, 0, 11, false},
        {11, 1, 1, false},
        {16, 1, 6, true},
        {32, 2, 11, false},
        {33, 0, 1, false, 1},  // three league pictures:
                               // the league index wraps
        {38, 0, 6, true, 1},
        {44, 1, 1, false, 1},
        {66, 0, 1, false, 2},
    };
    UILeaguesProgress& leagues = Strip();
    // The rows are worked out for leagues of 11, so the test stops here if the authored sizes
    // change.
    ASSERT_EQ(leagues.stagesInLeague, std::vector<int>{11}) << "the game's authored leagues";
    for (const StageChoice& c : cases) {
        leagues.InitializeUI(c.stage);
        EXPECT_EQ(leagues.league, c.league) << "stage " << c.stage;
        EXPECT_EQ(leagues.level, c.position) << "stage " << c.stage;
        EXPECT_EQ(leagues.isBonusLevel(), c.bonus) << "stage " << c.stage;
        EXPECT_EQ(leagues.loops, c.loops) << "stage " << c.stage;
        EXPECT_EQ(leagues.GetLevelInLeague(c.stage), c.position) << "stage " << c.stage;
    }
}

// Two sizes serve three leagues, the last size standing for those after it, so a loop is 15 + 20 +
// 20 = 55 stages. Stage 34 is 34 - 15 = 19 into league 1, so position 20. Stage 40 is 40 - 35 = 5
// into league 2, so position 6 and a bonus. Stage 55 opens loop 1.
TEST_F(LeaguesTest, LeaguesOfTheirOwnSizesAndTheLastSizeRepeating) {
    const StageChoice cases[] = {
        {0, 0, 1, false},   {5, 0, 6, true},      {14, 0, 15, false}, {15, 1, 1, false},
        {20, 1, 6, true},   {34, 1, 20, false},   {35, 2, 1, false},  {40, 2, 6, true},
        {54, 2, 20, false}, {55, 0, 1, false, 1},
    };
    UILeaguesProgress& leagues = Strip();
    // Set before InitializeUI, which works out the league from these sizes on each call.
    leagues.stagesInLeague = {15, 20};
    for (const StageChoice& c : cases) {
        // More positions than the 11 points: the strip draws the points there are.
        leagues.InitializeUI(c.stage);
        EXPECT_EQ(leagues.league, c.league) << "stage " << c.stage;
        EXPECT_EQ(leagues.level, c.position) << "stage " << c.stage;
        EXPECT_EQ(leagues.isBonusLevel(), c.bonus) << "stage " << c.stage;
        EXPECT_EQ(leagues.loops, c.loops) << "stage " << c.stage;
    }
}

// A position may exceed the number of points. Position 14 lies past all 11, so each point counts
// as finished and there is no current image, yet ProgressTo must still advance the position and
// pop its key.
TEST_F(LeaguesTest, PositionsPastThePointsDrawThePointsThereAre) {
    UILeaguesProgress& leagues = Strip();
    leagues.stagesInLeague = {15, 20};
    leagues.InitializeUI(13);  // position 14 of 15, on a strip of 11 points
    for (int p = 0; p < 11; ++p)
        EXPECT_FLOAT_EQ(Alpha(leagues, p), 1) << "point " << p;
    EXPECT_EQ(leagues.currentLevelImage.get(), nullptr) << "the current point is not there";
    leagues.ProgressTo();
    // Long enough for the key's pop to end, since a pop in progress could read above 1.
    world.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(KeyScale(leagues, 2), 1) << "position 15 still earns the third key";
    EXPECT_EQ(leagues.currentLevelImage.get(), nullptr);
}

// The query also works for stages outside the drawn league. Stage 27 is 27 - 22 = 5 into league 2,
// so position 6, while league and level must keep what stage 16 set.
TEST_F(LeaguesTest, GetLevelInLeagueChangesNothing) {
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(16);
    EXPECT_EQ(leagues.GetLevelInLeague(0), 1);
    EXPECT_EQ(leagues.GetLevelInLeague(10), 11);
    EXPECT_EQ(leagues.GetLevelInLeague(27), 6);
    EXPECT_EQ(leagues.league, 1);
    EXPECT_EQ(leagues.level, 6);
}

// The list holds stage counters from 0, not the numbers shown to the player. Stage 16 lies in
// league 1, which covers 11 to 21. A second draw must replace the list, not append to it: stage 3
// with a first league of 15 gives 0 to 14.
TEST_F(LeaguesTest, TheStageNumbersOfTheCurrentLeague) {
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(16);
    EXPECT_EQ(leagues.LevelNumbersInCurrentLeague,
              (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    leagues.stagesInLeague = {15, 20};
    leagues.InitializeUI(3);
    ASSERT_EQ(leagues.LevelNumbersInCurrentLeague.size(), 15u);
    EXPECT_EQ(leagues.LevelNumbersInCurrentLeague.front(), 0);
    EXPECT_EQ(leagues.LevelNumbersInCurrentLeague.back(), 14);
}

// ---- the strip as drawn ----------------------------------------------------------------

TEST_F(LeaguesTest, TheLevelTextCountsFromOne) {
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(0);
    EXPECT_EQ(leagues.levelText->text, "LEVEL 1");
    // The number runs on across leagues: stage 41 is in the fourth league, and the text still
    // shows 41 + 1.
    leagues.InitializeUI(41);
    EXPECT_EQ(leagues.levelText->text, "LEVEL 42");
}

// Stage 14 is 14 - 11 = 3 into league 1, so points 0 to 2 are finished, point 3 pulses and points
// 4 to 10 stay empty. The pulse acts on two objects at once: the fill's alpha and the point's
// scale.
TEST_F(LeaguesTest, FinishedPointsAreFilledAndTheCurrentOnePulses) {
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(14);  // league 1, position 4
    // Stops partway through the pulse, because the checks below need an alpha still under 1 and a
    // scale already above it.
    world.StepSeconds(0.15);
    for (int p = 0; p < 3; ++p) {
        EXPECT_FLOAT_EQ(Alpha(leagues, p), 1) << "finished point " << p;
        EXPECT_EQ(leagues.levelsPointsFill[size_t(p)]->sprite, leagues.completeSprite);
    }
    Image& current = *leagues.levelsPointsFill[3];
    EXPECT_EQ(current.sprite, leagues.currentSprite);
    EXPECT_EQ(leagues.currentLevelImage.get(), &current);
    EXPECT_GT(current.color().a, 0.5f);
    EXPECT_LT(current.color().a, 1);
    EXPECT_GT(PointObject(leagues, 3).localScale().x, 1) << "the point swells";
    for (int p = 4; p < 11; ++p)
        EXPECT_FLOAT_EQ(Alpha(leagues, p), 0) << "point " << p << " is still to play";

    // A yoyo: back down to where it began, and up again, forever.
    float lowest = 2, highest = 0;
    // The start values lie outside the pulse's range, so the first sample replaces both. The 90
    // frames must be enough to meet both ends of the swing.
    for (int frame = 0; frame < 90; ++frame) {
        world.Step();
        lowest = std::min(lowest, PointObject(leagues, 3).localScale().x);
        highest = std::max(highest, PointObject(leagues, 3).localScale().x);
    }
    EXPECT_NEAR(lowest, 1, 0.02);
    EXPECT_NEAR(highest, 1.1, 0.02);

    // Drawn again for another stage, the old current point stands still as a finished one.
    leagues.InitializeUI(0);
    // A tween still attached to the old point would move its scale or alpha off the expected
    // values during these steps.
    world.Step(5);
    // A point still to play already holds the complete sprite and is hidden by its alpha of 0.
    EXPECT_EQ(current.sprite, leagues.completeSprite);
    EXPECT_FLOAT_EQ(PointObject(leagues, 3).localScale().x, 1);
    EXPECT_FLOAT_EQ(Alpha(leagues, 3), 0);
    EXPECT_EQ(leagues.currentLevelImage.get(), leagues.levelsPointsFill[0].get());
}

// With leagues of 8, stage 9 is 1 into league 1, and points 8 to 10 are switched off. The second
// draw goes back to 11 points, which shows that InitializeUI also switches points on again.
TEST_F(LeaguesTest, AShortLeagueShowsOnlyItsPoints) {
    UILeaguesProgress& leagues = Strip();
    leagues.stagesInLeague = {8};
    leagues.InitializeUI(9);  // league 1, position 2
    for (int p = 0; p < 11; ++p)
        EXPECT_EQ(PointObject(leagues, p).gameObject()->activeSelf(), p < 8) << "point " << p;
    leagues.stagesInLeague = {11};
    leagues.InitializeUI(9);
    EXPECT_TRUE(PointObject(leagues, 10).gameObject()->activeSelf());
}

// In the first league the position is the stage plus one: stage 4 is position 5, one short of the
// first key, and stage 5 earns it. Stage 15 opens the next league at position 1, so the keys start
// again from none.
TEST_F(LeaguesTest, KeysAreShownFromPositionsSixElevenAndFifteen) {
    struct Case {
        int stage;
        float keys[3];
    };
    const Case cases[] = {
        {0, {0, 0, 0}},  {4, {0, 0, 0}},  {5, {1, 0, 0}},  {9, {1, 0, 0}},
        {10, {1, 1, 0}}, {13, {1, 1, 0}}, {14, {1, 1, 1}}, {15, {0, 0, 0}},
    };
    UILeaguesProgress& leagues = Strip();
    leagues.stagesInLeague = {15, 20};  // position 15 has no point of its own, but earns its key
    for (const Case& c : cases) {
        leagues.InitializeUI(c.stage);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(KeyScale(leagues, k), c.keys[k])
                << "stage " << c.stage << " (position " << leagues.level << "), key " << k;
    }
}

// Position 15 would show three keys, but one is left, so both the drawing and the pop must stay
// inside keysDone.
TEST_F(LeaguesTest, FewerThanThreeKeysShowWhatThereIs) {
    UILeaguesProgress& leagues = Strip();
    leagues.keysDone.resize(1);
    leagues.stagesInLeague = {15};
    leagues.InitializeUI(14);
    EXPECT_FLOAT_EQ(KeyScale(leagues, 0), 1);
    // Set by hand so that ProgressTo steps from 10 to 11, the position that earns the key at index
    // 1. The step must still make point 10 the current one.
    leagues.level = 10;
    leagues.ProgressTo();  // would pop key 1, which is not there
    world.StepSeconds(1.2);
    EXPECT_FLOAT_EQ(KeyScale(leagues, 0), 1);
    EXPECT_EQ(leagues.currentLevelImage.get(), leagues.levelsPointsFill[10].get());
}

// Both pictures wrap by three: stage 22 is league 2, so it shows picture 2 now and picture (2 + 1)
// % 3 = 0 next.
TEST_F(LeaguesTest, LeaguePicturesWrapRoundTheThreePictures) {
    struct Case {
        int stage, current, next;
    };
    const Case cases[] = {
        {0, 0, 1},  {11, 1, 2}, {22, 2, 0},  // the picture after the last league's is the first
        {33, 0, 1}, {44, 1, 2},              // league 3 shows picture 0, league 4 picture 1
    };
    UILeaguesProgress& leagues = Strip();
    ASSERT_EQ(leagues.stageSkins.size(), 3u);
    for (const Case& c : cases) {
        leagues.InitializeUI(c.stage);
        EXPECT_EQ(leagues.currentSkin->sprite, leagues.stageSkins[size_t(c.current)])
            << "stage " << c.stage;
        EXPECT_EQ(leagues.nextSkin->sprite, leagues.stageSkins[size_t(c.next)])
            << "stage " << c.stage;
    }
    // Equal neighbours would let the comparisons above pass on a wrong index.
    EXPECT_NE(leagues.stageSkins[0], leagues.stageSkins[1]);
    EXPECT_NE(leagues.stageSkins[1], leagues.stageSkins[2]);
}

// Drawn through the real renderer at a third of the phone's size: each league wears its own
// picture, finished points are green and the ones to come dark.
TEST(LeaguesRender, EachLeagueWearsItsOwnPicture) {
    // RenderWorld brings its own world, so this test builds the canvas and strip by hand instead
    // of using the fixture.
    RenderWorld r(180, 320);
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    UISystem::Install(r.world().engine());
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // White is neither dark nor greener than it is red, so a point that was not drawn fails the
    // checks below.
    camera->backgroundColor = Color(1, 1, 1);
    GameObject* menu = GameObject::Create("Start Menu");
    Canvas* canvas = menu->AddComponent<Canvas>();
    menu->AddComponent<CanvasScaler>();
    auto prefab = Assets::Get().Load<Prefab>(kPrefab);
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    auto& leagues =
        *Instantiate(*prefab.value(), canvas->transform())->GetComponent<UILeaguesProgress>();

    // Canvas units from the bottom left: the strip's middle is 205 below the top of the screen;
    // the current league's picture is 212 left of the middle, the first point 160 left.
    auto at = [&](const Texture& frame, float x, float y) {
        // Dividing by 3 turns canvas units into pixels: the sample at (-212, -24) lands at (270 -
        // 212) / 3 = 19 across and (960 - 205 - 24) / 3 = 243 up.
        return RenderWorld::At(frame, int((270 + x) / 3), int((960 - 205 + y) / 3));
    };
    struct Case {
        int stage;
        const char* look;
        // Lambdas without captures convert to this plain function pointer. Each compares channels
        // with one another instead of matching an exact colour, so a small change of shade still
        // passes.
        bool (*looks)(Color);
    };
    // Stages 1, 12 and 23 fall in leagues 0, 1 and 2. Stage 34 is one past a full loop of 33, so
    // it must look like stage 1.
    const Case cases[] = {
        // Second positions, so that the first point is finished.
        {1, "green", [](Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }},
        {12, "sand", [](Color c) { return c.r > c.g && c.g > c.b + 0.15f; }},
        {23, "purple", [](Color c) { return c.b > c.g + 0.2f && c.r > c.g + 0.1f; }},
        {34, "green", [](Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }},
    };
    for (const Case& c : cases) {
        leagues.InitializeUI(c.stage);
        auto frame = r.Frame();
        ASSERT_TRUE(frame);
        const Color face = at(*frame, -212, -24);
        EXPECT_TRUE(c.looks(face)) << "stage " << c.stage << ": the picture should be " << c.look
                                   << ", is " << face.r << " " << face.g << " " << face.b;
        // The samples mirror each other about the strip's middle: at position 2 the left point is
        // finished and the right one is still to play.
        const Color finished = at(*frame, -160, 0), toCome = at(*frame, 160, 0);
        EXPECT_GT(finished.g, finished.r + 0.2f) << "stage " << c.stage << ": a green tick";
        EXPECT_LT(toCome.r + toCome.g + toCome.b, 1.0f) << "stage " << c.stage << ": a dark slot";
    }
}

// ---- the bonus label -------------------------------------------------------------------

TEST_F(LeaguesTest, TheBonusLabelSitsOverTheSixthPoint) {
    // Position 6 is the point at index 5. The label shown is a copy placed under the points' own
    // parent, while the template in labels[0] stays inactive.
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(2);
    world.Step();
    leagues.ShowLabelAt(0, 6, -4);  // what the screen manager does when it starts

    Transform& points = *PointObject(leagues, 5).parent();
    ASSERT_EQ(points.gameObject(), leagues.layout->gameObject());
    // The copy is looked up as the last child, so an object added after it would break this line.
    Transform* label = points.children().back();
    EXPECT_EQ(label->gameObject()->name, "Bonus Label");
    EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    EXPECT_FALSE(leagues.labels[0]->gameObject()->activeSelf()) << "the template stays hidden";

    const RectTransform& point = *RectTransform::Of(PointObject(leagues, 5).gameObject());
    const RectTransform& placed = *RectTransform::Of(label->gameObject());
    EXPECT_EQ(placed.anchoredPosition, point.anchoredPosition + glm::vec2(0, 21));

    // On screen, after the frame's layout: above the point, centred on it, and the points keep
    // their places (the label is not one of the layout's children).
    const glm::vec2 before = point.anchoredPosition;
    world.Step();
    EXPECT_EQ(point.anchoredPosition, before);
    glm::vec3 labelCorners[4], pointCorners[4];
    ASSERT_TRUE(placed.GetWorldCorners(labelCorners));
    ASSERT_TRUE(point.GetWorldCorners(pointCorners));
    // Corner 0 is the bottom left and corner 2 the top right, so the mean of their x is the
    // middle. Corners 0 and 1 give the bottom and top of the left edge.
    const float pointMiddle = (pointCorners[0].x + pointCorners[2].x) / 2;
    EXPECT_NEAR((labelCorners[0].x + labelCorners[2].x) / 2, pointMiddle, 0.5f);
    EXPECT_GT(labelCorners[0].y, (pointCorners[0].y + pointCorners[1].y) / 2);
    EXPECT_GT(labelCorners[1].y, pointCorners[1].y);
}

// Label indexes start at 0 and positions at 1. The calls try an index past the only label, a
// position past the 11 points and a position below the first. An unchanged child count shows that
// no copy was left behind.
TEST_F(LeaguesTest, ALabelWithNothingToGoOverIsNotMade) {
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(0);
    const size_t children = leagues.layout->transform()->children().size();
    leagues.ShowLabelAt(1, 6, -4);   // no label 1
    leagues.ShowLabelAt(0, 12, -4);  // no twelfth point
    leagues.ShowLabelAt(0, 0, -4);
    EXPECT_EQ(leagues.layout->transform()->children().size(), children);
}

// ---- the step to the next level --------------------------------------------------------

TEST_F(LeaguesTest, ProgressToFillsTheFinishedPointAndMovesThePulseOn) {
    // The step runs on a timeline that starts at ProgressTo: the finished point is emptied and
    // stilled at once, fills after 0.5 s, and the next point starts to pulse after 1 s. The checks
    // fall at 0.45, 0.9 and 1.3 s, between those moments.
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(3);  // position 4
    // The pulse must be under way, or the return to scale 1 and alpha 0 would prove nothing.
    world.StepSeconds(0.2);
    leagues.ProgressTo();
    Image& done = *leagues.levelsPointsFill[3];
    Image& next = *leagues.levelsPointsFill[4];
    EXPECT_EQ(done.sprite, leagues.completeSprite);
    EXPECT_FLOAT_EQ(done.color().a, 0);
    EXPECT_FLOAT_EQ(PointObject(leagues, 3).localScale().x, 1);
    // The current image moves on at once, ahead of what is drawn.
    EXPECT_EQ(leagues.currentLevelImage.get(), &next);

    world.StepSeconds(0.45);
    EXPECT_FLOAT_EQ(done.color().a, 0) << "the fill waits half a second";
    EXPECT_EQ(next.sprite, leagues.completeSprite) << "the next point waits a second";
    world.StepSeconds(0.45);
    EXPECT_FLOAT_EQ(done.color().a, 1);
    world.StepSeconds(0.4);
    EXPECT_EQ(next.sprite, leagues.currentSprite);
    EXPECT_GT(next.color().a, 0);
    EXPECT_GT(PointObject(leagues, 4).localScale().x, 1);
    EXPECT_FLOAT_EQ(PointObject(leagues, 3).localScale().x, 1);
}

// The checks at 0.5, 0.75 and 1 s after the step catch the key before, during and after its pop.
// The easing passes 1 and comes back, so the middle check expects more than the final scale.
TEST_F(LeaguesTest, ProgressToTheSixthPositionPopsTheFirstKey) {
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(4);  // position 5
    EXPECT_FLOAT_EQ(KeyScale(leagues, 0), 0);
    leagues.ProgressTo();
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(KeyScale(leagues, 0), 0);
    world.StepSeconds(0.25);
    EXPECT_GT(KeyScale(leagues, 0), 1) << "out-back overshoots";
    world.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(KeyScale(leagues, 0), 1);
}

// No point follows position 11, so the step fills point 10 and starts no new pulse. At 1.5 s, past
// the moment when a next pulse would begin, the points must rest at scale 1.
TEST_F(LeaguesTest, ProgressFromTheLastPointHasNoNextPoint) {
    UILeaguesProgress& leagues = Strip();
    leagues.InitializeUI(10);  // position 11 of 11
    leagues.ProgressTo();
    world.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(leagues.levelsPointsFill[10]->color().a, 1);
    EXPECT_EQ(leagues.levelsPointsFill[10]->sprite, leagues.completeSprite);
    for (int p = 0; p < 11; ++p)
        EXPECT_FLOAT_EQ(PointObject(leagues, p).localScale().x, 1) << "point " << p;
}

// ---- content rules ---------------------------------------------------------------------

TEST_F(LeaguesTest, ContentThatBreaksTheLeagueRulesIsRefused) {
    // Each case changes one field of the shipped prefab and expects a refusal that gives the
    // field's path and, for a bad size, the entry's index and value.
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* error;
    };
    const Case cases[] = {
        {"stagesInLeague", nlohmann::json::array({0}),
         "/fields/stagesInLeague: league sizes of 1 or more (entry 0 is 0)"},
        {"stagesInLeague", nlohmann::json::array({11, -3}),
         "/fields/stagesInLeague: league sizes of 1 or more (entry 1 is -3)"},
        {"stagesInLeague", nlohmann::json::array(),
         "/fields/stagesInLeague: at least one league size"},
        {"stageSkins", nlohmann::json::array(), "/fields/stageSkins: at least one league picture"},
    };
    auto text = Assets::Get().ReadText(kPrefab);
    ASSERT_TRUE(text.ok()) << text.error();
    const nlohmann::json shipped = nlohmann::json::parse(text.value());
    // The unchanged content must build first, so that a refusal below can come only from the
    // changed field.
    ASSERT_TRUE(ObjectLoader::BuildPrefab(shipped, kPrefab).ok());
    for (const Case& c : cases) {
        // A fresh copy keeps one case's change out of the next.
        nlohmann::json broken = shipped;
        // The strip's component is the second in the prefab's list; the contains check below
        // notices if that order changes.
        nlohmann::json& fields = broken["prefab"]["components"][1]["fields"];
        ASSERT_TRUE(fields.contains(c.field));
        fields[c.field] = c.value;
        auto built = ObjectLoader::BuildPrefab(broken, kPrefab);
        ASSERT_FALSE(built.ok()) << c.field << " = " << c.value.dump();
        EXPECT_NE(built.error().find(c.error), std::string::npos) << built.error();
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the path.
        EXPECT_EQ(built.error().rfind(kPrefab, 0), 0u) << "the line names the file";
    }
}

// ---- the experience bar ----------------------------------------------------------------

class XPTest : public LeaguesTest {
protected:
    // xp must be set before Label is called, because Label hangs its texts under it. The haptic
    // counts are static and carry over between tests, so they are cleared here.
    XPTest() {
        GameObject* o = GameObject::Create("XP", canvas->transform());
        RectTransform::On(*o);
        xp = o->AddComponent<UIXP>();
        GameObject* bar = GameObject::Create("Bar", o->transform());
        RectTransform::On(*bar);
        xp->slider = Ref<Slider>(bar->AddComponent<Slider>());
        xp->currentLevelText = Ref<Text>(Label("Rank"));
        xp->nextLevelText = Ref<Text>(Label("Next Rank"));
        xp->rankXPText = Ref<Text>(Label("Rank XP"));
        Haptics::ResetCounts();
    }
    Text* Label(const char* name) {
        GameObject* o = GameObject::Create(name, xp->transform());
        RectTransform::On(*o);
        return o->AddComponent<Text>();
    }
    UIXP* xp = nullptr;
};

// The threshold is 500 + 300 × rank, held between 0 and 5000. Rank 14 gives 500 + 4200 = 4700 and
// rank 15 reaches 5000 exactly. Rank 40 would give 12500 and is capped, and rank -2 would give
// -100 and is raised to 0.
TEST_F(XPTest, EachRankNeedsThreeHundredMoreUpToFiveThousand) {
    const std::pair<int, float> cases[] = {{0, 500},   {1, 800},   {5, 2000}, {14, 4700},
                                           {15, 5000}, {40, 5000}, {-2, 0}};
    for (auto [rank, threshold] : cases)
        EXPECT_FLOAT_EQ(UIXP::RankThreshold(rank), threshold) << "rank " << rank;
}

// Rank 1 needs 500 + 300 = 800, which must appear both as the slider's maximum and in the text.
TEST_F(XPTest, InitializeShowsTheRankAndTheBar) {
    xp->Initialize(250, 1);
    EXPECT_EQ(xp->currentRank, 1);
    EXPECT_EQ(xp->currentLevelText->text, "1");
    EXPECT_EQ(xp->nextLevelText->text, "2");
    EXPECT_EQ(xp->rankXPText->text, "250/800");
    EXPECT_FLOAT_EQ(xp->slider->maxValue, 800);
    EXPECT_FLOAT_EQ(xp->slider->value(), 250);
}

// Starts at 400 of the 500 that rank 0 needs and gains 300. The flow waits 0.5 s, then runs at 300
// / 1.2 = 250 a second, so the missing 100 takes 0.4 s and about 200 is left for rank 1. The rank,
// its texts and the medium buzz change during the flow, while onLevelUP comes after it.
TEST_F(XPTest, XPPastTheThresholdRaisesTheRank) {
    std::vector<std::pair<int, float>> raised;
    xp->onLevelUP.Subscribe([&](int rank, float value) { raised.emplace_back(rank, value); });
    xp->Initialize(400, 0);
    xp->SetXP(300, 0.5f);
    world.StepSeconds(0.45);
    EXPECT_FLOAT_EQ(xp->slider->value(), 400) << "nothing flows before the delay";

    // This is 1.1 s after the call and 0.6 s into the flow: past the rank-up, but before the flow
    // ends at 1.7 s.
    world.StepSeconds(0.65);  // the bar reaches 500 about 0.4 s into the flow
    EXPECT_EQ(xp->currentRank, 1);
    EXPECT_EQ(xp->currentLevelText->text, "1");
    EXPECT_EQ(xp->nextLevelText->text, "2");
    EXPECT_FLOAT_EQ(xp->slider->maxValue, 800);
    EXPECT_EQ(Haptics::count(HapticImpact::Medium), 1);
    EXPECT_TRUE(raised.empty()) << "the event waits for the whole gain";

    world.StepSeconds(1);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, 1);
    // What overshot 500 in the frame of the rank-up is dropped: at most one frame's flow.
    const float perFrame = 300 / 1.2f / 60;
    // One frame carries 300 / 1.2 / 60, about 4.17, so the value lies between about 195.8 and 200.
    // The 0.01 allows for float rounding.
    EXPECT_LE(raised[0].second, 200.01f);
    EXPECT_GE(raised[0].second, 200 - perFrame - 0.01f);
    EXPECT_FLOAT_EQ(xp->slider->value(), raised[0].second);
    EXPECT_EQ(xp->rankXPText->text, std::to_string(int(std::lround(raised[0].second))) + "/800");
    // A light buzz every tenth of a second over the 1.2 s of flow.
    EXPECT_NEAR(Haptics::count(HapticImpact::Light), 12, 1);
}

// Rank 3 needs 500 + 900 = 1400 and the gain ends at 700, so neither a rank-up nor a medium buzz
// may occur. With no delay, 1.5 s outlasts the 1.2 s flow.
TEST_F(XPTest, AGainBelowTheThresholdKeepsTheRank) {
    xp->Initialize(100, 3);  // 1400 to go up
    xp->SetXP(600, 0);
    world.StepSeconds(1.5);
    EXPECT_EQ(xp->currentRank, 3);
    EXPECT_NEAR(xp->slider->value(), 700, 0.01);
    EXPECT_EQ(xp->rankXPText->text, "700/1400");
    EXPECT_EQ(Haptics::count(HapticImpact::Medium), 0);
}

// ---- the players list ------------------------------------------------------------------

TEST(PlayersList, HoldsItsAuthoredLookOnly) {
    // Reads the type's static field table, so no world is needed. Names are compared by index, so
    // adding, removing or reordering a field fails the test.
    const FieldTable& fields = *UIPlayersList::StaticType().fields;
    ASSERT_EQ(fields.fields().size(), 3u);
    EXPECT_EQ(fields.fields()[0].name, "playerColor");
    EXPECT_EQ(fields.fields()[1].name, "playersList");
    EXPECT_EQ(fields.fields()[2].name, "playerListSprites");
}

}  // namespace
}  // namespace br
