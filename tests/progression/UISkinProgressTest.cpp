// The skin bar of the real finish screen: where a step takes it, what the label reads, when it
// hands the skin on, what it stores, and the picture it shows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progression/UIFinish.h"
#include "progression/UIShopItem.h"
#include "progression/UISkinProgress.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// The finish screen's bar in a loaded game scene, and a level skin with or without a picture.
class SkinBar {
public:
    explicit SkinBar(TestWorld& world) : world_(world) {
        world_.LoadScene("Game");
        world_.Step(2);
        bar().onProgressComplete.Subscribe([this](Ref<ISkin> skin) { completed.push_back(skin); });
    }

    UISkinProgress& bar() { return *UIManager::instance->finishModule->skinProgress; }

    static std::shared_ptr<UIShopItem> Skin(std::shared_ptr<Sprite> picture) {
        auto skin = std::make_shared<UIShopItem>();
        skin->onlyForPassedLevel = true;
        if (picture) skin->additionalData.push_back(picture);
        return skin;
    }

    // One win's step as the finish screen asks for it, played to its end.
    void Step() {
        bar().ProgressNext(0.75f, false);
        world_.StepSeconds(1.0);
    }

    std::vector<Ref<ISkin>> completed;

private:
    TestWorld& world_;
};

struct StepCase {
    float start, step;
    const char* shown;
    size_t raised;
};

TEST(UISkinProgress, AStepFillsTheBarAndHandsTheSkinOnOnceItIsFull) {
    const StepCase cases[] = {
        {0.8f, 0.2f, "100%", 1},         {0.4f, 0.2f, "60%", 0}, {0.0f, 0.25f, "25%", 0},
        {5.0f / 6, 1.0f / 6, "100%", 1},  // a level skin six levels after the last one
        {0.9f, 0.2f, "100%", 1},          // past the end: the bar stops full
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", step " << c.step);
        TestWorld world{{.systems = true}};
        SkinBar scene(world);
        auto skin = SkinBar::Skin(nullptr);
        UISkinProgress& bar = scene.bar();
        bar.InitializeProgress(c.start, c.step, Ref<ISkin>(skin.get()), 1);
        EXPECT_TRUE(bar.gameObject()->activeSelf());
        Haptics::ResetCounts();
        bar.ProgressNext(0.75f, false);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(UISkinProgress::kStoredKey, -1), c.start + c.step)
            << "stored with the step, before the bar has moved";
        world.StepSeconds(0.4);
        EXPECT_TRUE(scene.completed.empty()) << "nothing is handed on while the bar moves";
        world.StepSeconds(0.6);
        EXPECT_EQ(bar.itemProgress->text, c.shown);
        EXPECT_GT(Haptics::count(HapticImpact::Light), 0) << "the filling bar ticks";
        ASSERT_EQ(scene.completed.size(), c.raised);
        if (c.raised) {
            EXPECT_EQ(scene.completed[0].get(), skin.get());
        }
    }
}

TEST(UISkinProgress, WithoutAStepGivenFiveWinsFillTheBarFromWhatWasStored) {
    TestWorld world{{.systems = true}};
    SkinBar scene(world);
    auto skin = SkinBar::Skin(nullptr);
    for (int win = 1; win <= 5; ++win) {
        SCOPED_TRACE(testing::Message() << "win " << win);
        // Each win is a new finish screen that reads the stored progress.
        scene.bar().InitializeProgress(std::nullopt, std::nullopt, Ref<ISkin>(skin.get()), 1);
        EXPECT_EQ(scene.bar().itemProgress->text,
                  UISkinProgress::PercentText(0.2f * float(win - 1)));
        scene.Step();
        EXPECT_NEAR(Prefs::GetFloat(UISkinProgress::kStoredKey), 0.2f * float(win), 1e-5);
        EXPECT_EQ(scene.completed.size(), win == 5 ? 1u : 0u);
    }
    EXPECT_EQ(scene.bar().itemProgress->text, "100%");
}

TEST(UISkinProgress, TheIconShowsTheSkinsPictureOrKeepsItsOwnWithoutOne) {
    TestWorld world{{.systems = true}};
    SkinBar scene(world);
    Image& icon = *scene.bar().itemIcon;
    const std::shared_ptr<Sprite> authored = icon.sprite;
    ASSERT_TRUE(authored) << "the bar's icon has a picture of its own";

    auto picture = std::make_shared<Sprite>();
    auto shell = SkinBar::Skin(picture);
    scene.bar().InitializeProgress(0, 0.2f, Ref<ISkin>(shell.get()), 0.5f);
    EXPECT_EQ(icon.sprite, picture);
    EXPECT_FLOAT_EQ(icon.transform()->localScale().x, 0.5f);

    auto noPicture = SkinBar::Skin(nullptr);
    icon.sprite = authored;
    scene.bar().InitializeProgress(0, 0.2f, Ref<ISkin>(noPicture.get()), 1);
    EXPECT_EQ(icon.sprite, authored) << "a level skin without a picture keeps the bar's icon";
    EXPECT_FLOAT_EQ(icon.transform()->localScale().x, 1);
}

}  // namespace
}  // namespace br
