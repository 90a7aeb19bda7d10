/*
 * Checks how text is measured, wrapped, sized to its box, drawn and decoded. MakeLabel puts a Text
 * on the shared canvas, and the measuring tests question it directly, without running a frame. The
 * glyph test does step frames, because it reads the vertices that the UI put in its draw list. The
 * UTF-8 test uses neither labels nor the canvas.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace br {
namespace {

class UITextTest : public UIFixture {
protected:
    UITextTest() : canvas(MakeCanvas()) {}
    // The size is that of the label's box, in canvas units. Tests that measure unwrapped text pass
    // a box far wider than the text.
    Text& MakeLabel(const std::string& s, glm::vec2 size, float fontSize = 30) {
        RectTransform& r = MakeRect(canvas, "label", {0, 0}, size);
        auto* t = r.gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return *t;
    }
    Canvas& canvas;
};

TEST_F(UITextTest, LabelsMeasureAndWrapBetweenWords) {
    Text& one = MakeLabel("Hello", {1000, 100});
    Text& two = MakeLabel("Hello world", {1000, 100});
    // The wider of the two words.
    const float word =
        std::max(one.preferredWidth(), MakeLabel("world", {1000, 100}).preferredWidth());
    const float both = two.preferredWidth();
    EXPECT_GT(word, 30 * 2) << "five letters of a 30-unit font";
    // Not a full 2, because `word` is the wider of the two and the other may be narrower.
    EXPECT_GT(both, word * 1.8f);
    EXPECT_NEAR(one.preferredHeight(), two.preferredHeight(), 1e-3f) << "both on one line";
    const float lineHeight = one.preferredHeight();

    // Just wider than either word: "world" goes to a second line.
    two.rectTransform()->sizeDelta.x = word + 2;
    // LayoutFor is given its width directly, while preferredHeight below goes by the rectangle, so
    // both get the same word + 2.
    const TextLayout& wrapped = two.LayoutFor(word + 2, 1, 30);
    // Stops the test here on failure, since lines[1] is indexed below.
    ASSERT_EQ(wrapped.lines.size(), 2u);
    for (const TextLine& line : wrapped.lines)
        EXPECT_LE(line.width, word + 2);
    EXPECT_EQ(wrapped.lines[1].count, 5) << "the space stays at the end of the first line";
    EXPECT_GT(two.preferredHeight(), lineHeight * 1.8f);
    EXPECT_LT(two.preferredHeight(), lineHeight * 2.5f);

    // Sized to its own width, a text never wraps.
    two.rectTransform()->sizeDelta.x = both;
    // The boundary case: a width exactly equal to the preferred one must still hold the whole
    // text.
    EXPECT_NEAR(two.preferredHeight(), lineHeight, 1e-3f);

    // Line breaks always break; a word longer than the width is broken between letters.
    Text& lines = MakeLabel("a\nb\n\nc", {1000, 100});
    // The empty line between the two breaks counts, giving a, b, nothing and c.
    EXPECT_EQ(lines.LayoutFor(1000, 1, 30).lines.size(), 4u);
    Text& longWord = MakeLabel("Supercalifragilistic", {100, 100});
    const TextLayout& broken = longWord.LayoutFor(100, 1, 30);
    EXPECT_GT(broken.lines.size(), 2u);
    int letters = 0;
    for (const TextLine& line : broken.lines) {
        EXPECT_LE(line.width, 100.01f);
        letters += line.count;
    }
    // The word has 20 letters, so breaking it neither loses nor adds one.
    EXPECT_EQ(letters, 20);
}

TEST_F(UITextTest, AutoSizeTakesTheLargestSizeThatFits) {
    Text& t = MakeLabel("Level complete! Tap to continue", {300, 80});
    t.autoSize = true;
    t.minSize = 10;
    t.maxSize = 60;
    const float size = t.shownFontSize();
    EXPECT_GE(size, 10);
    EXPECT_LT(size, 60);
    // Lays the text out at the label's own width and allows half a unit of slack against its
    // 300×80 box.
    auto fits = [&](float s) {
        const TextLayout& l = t.LayoutFor(300, 1, s);
        return l.height <= 80.5f && l.width <= 300.5f;
    };
    // This check and the next bracket the answer: the chosen size fits and a size one unit larger
    // does not, so it lies within one unit of the limit.
    EXPECT_TRUE(fits(size));
    EXPECT_FALSE(fits(size + 1)) << "one size up no longer fits";

    t.text = "OK";
    EXPECT_EQ(t.shownFontSize(), 60) << "a short text takes the largest size";
    t.text = std::string(400, 'W');
    EXPECT_EQ(t.shownFontSize(), 10) << "too much text: the smallest, overflowing";
}

TEST_F(UITextTest, GlyphsAreRasterisedAtTheShownPixelSize) {
    Text& t = MakeLabel("Ag", {400, 100}, 30);
    t.alignment = TextAnchor::MiddleCenter;
    Step();
    // The vertical extent of everything drawn. An empty list would give -2e9 from the starting
    // values, which cannot meet the comparison below.
    auto heightOf = [&] {
        const DrawList2D& list = ui.drawList();
        float top = 1e9f, bottom = -1e9f;
        for (const Vertex2D& v : list.vertices) {
            top = std::min(top, v.position.y);
            bottom = std::max(bottom, v.position.y);
        }
        return bottom - top;
    };
    const float small = heightOf();
    // The same label in a window twice as large: twice the pixels, each still whole.
    Screen::width = 1080;
    Screen::height = 1920;
    Step();
    // The slack of 3 pixels allows for glyph edges being rounded to whole pixels at each size.
    EXPECT_NEAR(heightOf(), 2 * small, 3);
    for (const Vertex2D& v : ui.drawList().vertices) {
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_EQ(v.position.y, std::round(v.position.y));
    }
}

TEST_F(UITextTest, BrokenUtf8ShowsReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("caf\xC3\xA9"), U"café");
    // The literal is split because a hex escape swallows every hex digit after it, and b is one.
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              U"a\uFFFD"
              "b");
    // The first two bytes of a three-byte sequence; each becomes a replacement character of its
    // own.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD") << "cut short";
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD") << "overlong";
    // Covers encodings of two, three and four bytes.
    EXPECT_EQ(EncodeUtf8(U"é€😀"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace br
