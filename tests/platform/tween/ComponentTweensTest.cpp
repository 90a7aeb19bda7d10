/*
 * Runs the tween shortcuts for UI, rendering and audio values against small structs that only
 * store what they are given. A test creates the tweens, steps by zero to start them, then steps
 * through their second and reads the stored fields directly. The structs need just the getters and
 * setters that the shortcuts call, so no real widget or sound is involved.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TweenFixture.h"
#include "platform/tween/ComponentTweens.h"

namespace br {
namespace {

// Stand-ins with the members the UI, rendering and audio parts offer.
struct Group : Object {
    float a = 1;
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
};
struct Picture : Object {
    Color c = Color(1, 0, 0, 1);
    float fill = 0;
    Color color() const { return c; }
    void SetColor(Color v) { c = v; }
    float fillAmount() const { return fill; }
    void SetFillAmount(float v) { fill = v; }
};
struct Surface {  // a shared asset, not an engine object
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    // The lookup result is used without a check, so a name must be in the map before it is read.
    // The test fills in _Glow and _Tint for that reason.
    float GetFloat(std::string_view n) const { return floats.find(n)->second; }
    void SetFloat(std::string_view n, float v) { floats[std::string(n)] = v; }
    Color GetColor(std::string_view n) const { return colors.find(n)->second; }
    void SetColor(std::string_view n, Color v) { colors[std::string(n)] = v; }
};
struct Bar : Object {
    float v = 0;
    float value() const { return v; }
    void SetValue(float x) { v = x; }
};
struct Speaker : Object {
    float v = 1;
    float volume() const { return v; }
    void SetVolume(float x) { v = x; }
};

class ComponentTweensTest : public TweenFixture {};

TEST_F(ComponentTweensTest, EachShortcutReachesItsEndAndTargetsItsObject) {
    Group group;
    Picture picture;
    Surface surface{{{"_Glow", 0}}, {{"_Tint", Color::white()}}};
    Bar bar;
    Speaker speaker;
    Tweens::Fade(group, 0, 1);
    Tweens::Fade(picture, 0.5f, 1);
    Tweens::FillAmount(picture, 1, 1);
    Tweens::MaterialFloat(surface, "_Glow", 2, 1);
    Tweens::MaterialColor(surface, "_Tint", Color(0, 0, 1, 1), 1);
    // Works on the same colour as the tween above. That one ends at alpha 1 and this one at alpha
    // 0; being created later, it writes last and 0 remains.
    Tweens::MaterialFade(surface, "_Tint", 0, 1);
    Tweens::SliderValue(bar, 7.6f, 1, true);
    Tweens::Volume(speaker, 0.25f, 1);
    // The surface is missing here because it is not an Object, and this query takes one.
    for (const Object* o : std::initializer_list<const Object*>{&group, &picture, &bar, &speaker})
        EXPECT_TRUE(Tweens::IsTweening(*o));
    Step(0);
    Step(0.5f);
    EXPECT_EQ(bar.v, std::round(bar.v)) << "snapped on the way";
    Step(0.5f);
    EXPECT_EQ(group.a, 0);
    EXPECT_EQ(picture.c, Color(1, 0, 0, 0.5f)) << "Fade leaves the colour alone";
    EXPECT_EQ(picture.fill, 1);
    EXPECT_EQ(surface.floats["_Glow"], 2);
    EXPECT_EQ(surface.colors["_Tint"], Color(0, 0, 1, 0)) << "the later fade wins the alpha";
    // The target of 7.6 was given with snapping on, so the end value is rounded to 8.
    EXPECT_EQ(bar.v, 8);
    EXPECT_EQ(speaker.v, 0.25f);
}

TEST_F(ComponentTweensTest, ColorToTweensTheWholeColour) {
    Picture picture;
    // With a linear ease half the time is half the way: from (1, 0, 0, 1) to (0, 1, 0, 0) each
    // changing channel reads 0.5.
    Tweens::ColorTo(picture, Color(0, 1, 0, 0), 1).SetEase(Ease::Linear);
    Step(0);
    Step(0.5f);
    EXPECT_EQ(picture.c, Color(0.5f, 0.5f, 0, 0.5f));
}

}  // namespace
}  // namespace br
