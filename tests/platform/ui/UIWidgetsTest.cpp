/*
 * Drives UI widgets with simulated touches, typed text, tweens and stepped frames, then checks
 * their values, events, rectangles and draw commands. The tests build their widgets under the
 * canvas the fixture makes, except the last, which loads a whole popup with its own canvas from
 * JSON. Input goes in through the fixture's touch helpers or the feeds of `ui`, and the tests step
 * a frame before they read sizes, labels or the results of tweens.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UIFixture.h"
#include "platform/content/ObjectLoader.h"
#include "platform/content/Prefab.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UITweens.h"

namespace br {
namespace {

// One canvas unit is one pixel here, so a widget's offset from the centre can be added straight to
// `middle` to get the screen point to touch.
class UIWidgetsTest : public UIFixture {
protected:
    // The base fixture is complete before the members are initialised, so MakeCanvas can be called
    // here, where the reference has to be bound.
    UIWidgetsTest() : canvas(MakeCanvas()) {}
    Canvas& canvas;
    const glm::vec2 middle{270, 480};
};

TEST_F(UIWidgetsTest, ASliderFollowsTheFingerAndFillsToItsValue) {
    // A 400-wide bar: fill area over it, the fill inside.
    Image& bar = MakeImage(canvas, "bar", {0, 0}, {400, 40});
    auto* slider = bar.gameObject()->AddComponent<Slider>();
    RectTransform& area = MakeRect(bar, "fill area", {0, 0}, {0, 0});
    // With no margin the area is exactly as large as the bar, so the fill's width can be compared
    // with the bar's 400.
    area.Stretch();
    RectTransform& fill = MakeRect(area, "fill", {0, 0}, {0, 0});
    fill.gameObject()->AddComponent<Image>();
    slider->fillRect = &fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> heard;
    slider->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });

    Press(middle + glm::vec2(100, 0));  // three quarters along
    // The bar runs from x = 70 to x = 470, so the press at 370 is (370 - 70) / 400 = 0.75 of the
    // range from 0 to 10.
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    Move(middle + glm::vec2(-500, 0));  // past the left end
    Release(middle + glm::vec2(-500, 0));
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // The release repeats the point of the last move, and an unchanged value is not announced, so
    // three touch steps give two events.
    EXPECT_EQ(heard, (std::vector<float>{7.5f, 0}));

    // From here 3.4 rounds to 3, and 99 is held at the maximum of 10, which fills the whole width.
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    Step();
    EXPECT_FLOAT_EQ(fill.rect().width, 400);

    // As a progress bar: not interactable, filled by a tween.
    slider->interactable = false;
    slider->SetValueWithoutNotify(0);
    // The middle of the bar stands for 5, so a slider that still took touches would leave 0 here.
    Tap(middle);
    EXPECT_FLOAT_EQ(slider->value(), 0) << "a progress bar ignores the finger";
    Tweens::SliderValue(*slider, 5, 0.5f);
    // At 60 frames a second the tween's 0.5 s is 30 frames, and one more makes sure it has ended.
    // A value of 5 out of 10 then fills half of the 400.
    Step(31);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_FLOAT_EQ(fill.rect().width, 200);
}

TEST_F(UIWidgetsTest, ScreensFadeSlideAndFillWithTweens) {
    Image& panel = MakeImage(canvas, "panel", {0, 0}, {200, 200});
    // The timer is a child of the panel that carries this group, so an alpha of 0 has to take both
    // images out of the draw list.
    auto* group = panel.gameObject()->AddComponent<CanvasGroup>();
    Image& timer = MakeImage(panel, "timer", {0, 0}, {100, 100});
    timer.imageType = Image::Type::Filled;
    timer.fillMethod = Image::FillMethod::Radial360;
    Tweens::Fade(*group, 0, 0.5f);
    Tweens::FillAmount(timer, 0.25f, 0.5f);
    Tweens::ColorTo(timer, Color(1, 0, 0), 0.5f);
    Tweens::AnchorPos(*panel.rectTransform(), {0, 300}, 0.5f);
    Step(31);
    // The four tweens ran side by side for the same time. These comparisons are exact, so each
    // tween must land on its end value and not merely near it.
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_EQ(timer.fillAmount(), 0.25f);
    EXPECT_EQ(timer.color(), Color(1, 0, 0));
    EXPECT_EQ(panel.rectTransform()->anchoredPosition, glm::vec2(0, 300));
    EXPECT_TRUE(ui.drawList().commands.empty()) << "faded out";
}

TEST_F(UIWidgetsTest, TogglesInAGroupKeepOneOn) {
    GameObject* tabs = GameObject::Create("tabs", canvas.transform());
    auto* group = tabs->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The tabs are centred at -120, 0 and 120 and are 100 wide, so they do not overlap, and a
        // tap 120 right of the middle hits only the third.
        Image& tab = MakeImage(*tabs->transform(), "tab", {float(i) * 120 - 120, 0}, {100, 60});
        auto* t = tab.gameObject()->AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    Step();
    EXPECT_TRUE(toggles[0]->isOn()) << "a group that cannot be empty turns its first one on";

    int changes = 0;
    // Subscribed after the group has turned this toggle on, so the single change counted below is
    // its switching off when the third one is tapped.
    toggles[0]->onValueChanged.Subscribe([&](bool) { ++changes; });
    Tap(middle + glm::vec2(120, 0));
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(changes, 1);
    Tap(middle + glm::vec2(120, 0));
    EXPECT_TRUE(toggles[2]->isOn()) << "the one that is on stays on";

    // The same tap that had no effect a moment ago now turns the last toggle off and leaves the
    // group empty.
    group->allowSwitchOff = true;
    Tap(middle + glm::vec2(120, 0));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UIWidgetsTest, AnInputFieldTakesFilteredTextUpToItsLimit) {
    Image& box = MakeImage(canvas, "name", {0, 0}, {300, 60});
    auto* field = box.gameObject()->AddComponent<InputField>();
    RectTransform& textRect = MakeRect(box, "text", {0, 0}, {0, 0});
    textRect.Stretch(8);
    auto* label = textRect.gameObject()->AddComponent<Text>();
    field->textComponent = label;
    field->characterLimit = 8;
    field->contentType = InputField::ContentType::Name;
    std::vector<std::string> ended;
    field->onEndEdit.Subscribe([&](std::string s) { ended.push_back(s); });

    ui.FeedText("ignored");
    Step();
    EXPECT_EQ(field->text(), "") << "typing does nothing until it has the focus";
    Tap(middle);
    EXPECT_TRUE(field->isFocused());
    // The second space, the 4 and the space after it are dropped, since one space is already
    // there. That leaves "Blob Rescuer", cut after eight characters to "Blob Res".
    ui.FeedText("blob  4 rescuer!");
    Step();
    EXPECT_EQ(field->text(), "Blob Res") << "capitals, one space, no digits or marks, 8 at most";
    EXPECT_EQ(label->text, "Blob Res");
    // Backspace removes the "s" and makes room for one character, and Home puts the caret in
    // front, so the "é" goes in first.
    ui.FeedKey({"Backspace", true});
    ui.FeedKey({"Home", true});
    ui.FeedText("é");
    Step();
    EXPECT_EQ(field->text(), "éBlob Re") << "letters of any script; capitals made for a-z only";
    // The "é" takes two bytes in UTF-8, so a caret at 1 shows that positions count characters, not
    // bytes. The limit of 8 does too, as the text is now nine bytes long.
    EXPECT_EQ(field->caretPosition(), 1u);

    Tap({5, 5});  // elsewhere
    EXPECT_FALSE(field->isFocused());
    // Losing the focus reports the final text once; the edits before it were not reported here.
    EXPECT_EQ(ended, (std::vector<std::string>{"éBlob Re"}));

    field->contentType = InputField::ContentType::Password;
    field->SetText("secret99");
    Step();
    // The label shows one asterisk for each of the eight characters.
    EXPECT_EQ(label->text, "********");
}

TEST_F(UIWidgetsTest, ScreensLoadFromContentWithEveryWidgetField) {
    // The "type" beside "fields" names the component, while the "type" inside the Image's fields
    // sets its imageType.
    const json doc = json::parse(R"({"prefab": {
        "name": "Popup",
        "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}},
                       {"type": "CanvasScaler", "fields": {"screenMatchMode": "matchWidthOrHeight",
                                                           "matchWidthOrHeight": 0.5}},
                       {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
        "children": [{
            "name": "Panel",
            "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 300]}},
                           {"type": "Image", "fields": {"shape": "roundedRect", "cornerRadius": 24,
                                                        "color": "#3080FF", "type": "sliced"}},
                           {"type": "Button", "fields": {"transition": "scale", "pressedScale": 0.9}}],
            "children": [{
                "name": "Title",
                "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
                                                                     "anchorMax": [1, 1]}},
                               {"type": "Text", "fields": {"text": "Revive?", "bold": true,
                                                           "alignment": "middleCenter",
                                                           "outlineWidth": 2}}]
            }]
        }]
    }})");
    auto prefab = ObjectLoader::BuildPrefab(doc, "popup.json");
    ASSERT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
    GameObject* popup = Instantiate(*prefab.value());
    Step();
    auto* panel = popup->transform()->Find("Panel")->gameObject();
    auto* image = panel->GetComponent<Image>();
    EXPECT_EQ(image->shape, Image::Shape::RoundedRect);
    EXPECT_EQ(image->imageType, Image::Type::Sliced);
    EXPECT_EQ(panel->GetComponent<Button>()->transition, Selectable::Transition::Scale);
    auto* title = popup->transform()->Find("Panel/Title")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(popup->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_EQ(popup->GetComponent<Canvas>()->sortingOrder, 3);
    // At half alpha the popup still has draw commands, unlike the panel faded to 0 in the tween
    // test.
    EXPECT_FALSE(ui.drawList().commands.empty()) << "the loaded popup draws";

    // A misspelt value is refused with where it is and what was expected.
    json bad = doc;
    // Component 1 of the panel is its Image, after the RectTransform. The change is made in a
    // copy, so `doc` keeps the valid spelling.
    bad["prefab"]["children"][0]["components"][1]["fields"]["shape"] = "rounded";
    auto refused = ObjectLoader::BuildPrefab(bad, "popup.json");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("popup.json"), std::string::npos) << refused.error();
    // The message has to offer the accepted spelling as well as name the source passed to
    // BuildPrefab.
    EXPECT_NE(refused.error().find("roundedRect"), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace br
