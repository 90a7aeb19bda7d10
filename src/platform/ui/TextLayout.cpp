/*
 * Turns code points into pen positions and line records. Build splits the text at line breaks and
 * gives each paragraph a fresh Builder, which appends to the one shared TextLayout. The Builder
 * measures a whole word first, breaks the line if needed, then places the word glyph by glyph.
 * Once the last paragraph has closed its line, Build works out the overall width and height.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>

#include "platform/ui/Font.h"

namespace br {
namespace {

class Builder {
public:
    Builder(const TextSettings& s, TextLayout& out) : s_(s), out_(out) {}

    // One paragraph: the text between two line breaks.
    void Paragraph(std::u32string_view text) {
        // A line is opened before any text is looked at, so an empty paragraph still gets one and
        // Build can count on at least one line.
        NewLine();
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == U' ') {
                // Spaces never start a new line, and passing false for ink keeps trailing ones out
                // of the line's width.
                Place(U' ', Advance(U' ', 0), false);
                ++i;
                continue;
            }
            size_t end = i;
            float width = 0;
            for (char32_t prev = 0; end < text.size() && text[end] != U' '; prev = text[end++])
                width += Advance(text[end], prev);
            PlaceWord(text.substr(i, end - i), width);
            i = end;
        }
        Finish();
    }

private:
    float Advance(char32_t c, char32_t previous) {
        float a = s_.font->GetGlyph(c, s_.pixelSize, s_.embolden).advance;
        if (previous) a += s_.font->Kerning(previous, c, s_.pixelSize);
        return a;
    }

    // A small allowance, so a box sized to the text's own width never wraps it.
    bool Fits(float w) const { return s_.wrapWidth <= 0 || w <= s_.wrapWidth + 0.01f; }

    void PlaceWord(std::u32string_view word, float width) {
        // Spaces before the word stay at the end of the line it leaves.
        if (hasInk_ && !Fits(pen_ + width)) NewLine();
        // Tested again because the pen may just have gone back to 0. With a wrap width of 100 and
        // three letters of 40, the third would end at 120, so it starts the next line. Requiring
        // ink puts at least one glyph on every line, however narrow the width.
        const bool whole = Fits(pen_ + width);
        char32_t prev = 0;
        for (char32_t c : word) {
            float a = Advance(c, prev);
            if (!whole && hasInk_ && !Fits(pen_ + a)) {  // longer than a line: between letters
                NewLine();
                // The previous letter stayed on the line above, so its kerning no longer applies.
                a = Advance(c, 0);
            }
            Place(c, a, true);
            prev = c;
        }
    }

    void Place(char32_t c, float advance, bool ink) {
        out_.glyphs.push_back({c, pen_});
        pen_ += advance;
        if (ink) {
            inkEnd_ = pen_;
            hasInk_ = true;
        }
    }

    void NewLine() {
        Finish();
        TextLine line;
        line.first = int(out_.glyphs.size());
        out_.lines.push_back(line);
        open_ = true;
        pen_ = inkEnd_ = 0;
        hasInk_ = false;
    }

    void Finish() {
        // NewLine and Paragraph both call this; the flag makes a second call, or one before any
        // line exists, do nothing.
        if (!open_) return;
        open_ = false;
        TextLine& line = out_.lines.back();
        line.count = int(out_.glyphs.size()) - line.first;
        line.width = inkEnd_;
    }

    const TextSettings& s_;
    TextLayout& out_;
    float pen_ = 0, inkEnd_ = 0;
    bool hasInk_ = false;
    bool open_ = false;  // the last line still takes glyphs
};

}  // namespace

TextLayout TextLayout::Build(std::u32string_view text, const TextSettings& s) {
    TextLayout out;
    if (!s.font || s.pixelSize <= 0) return out;
    const Font::Metrics m = s.font->GetMetrics(s.pixelSize);
    out.ascender = std::round(m.ascender);
    out.lineAdvance = std::round(m.lineHeight * s.lineSpacing);
    size_t start = 0;
    for (;;) {
        size_t end = text.find(U'\n', start);
        Builder b(s, out);
        b.Paragraph(text.substr(start, end == std::u32string_view::npos ? end : end - start));
        if (end == std::u32string_view::npos) break;
        // A break at the very end leaves an empty last paragraph, so "a\n" gives two lines.
        start = end + 1;
    }
    for (const TextLine& line : out.lines)
        out.width = std::max(out.width, line.width);
    const float descent = std::round(-m.descender);
    // With ascender 15, descent 4, line advance 20 and three lines, this gives 15 + 4 + 2 * 20 =
    // 59.
    out.height = out.ascender + descent + float(out.lines.size() - 1) * out.lineAdvance;
    return out;
}

}  // namespace br
