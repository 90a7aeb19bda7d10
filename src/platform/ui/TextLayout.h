#pragma once
// Where the glyphs of a text go, in pixels at one font size: lines broken at '\n' and, when a
// width is given, between words (a word longer than the width is broken between letters).
// Positions are pen positions along each line; a line's width leaves out its trailing spaces.

#include <string_view>
#include <vector>

namespace br {

class Font;

struct TextSettings {
    Font* font = nullptr;
    int pixelSize = 16;
    bool embolden = false;
    float wrapWidth = 0;  // pixels; 0 or less: no wrapping
    float lineSpacing = 1;
};

struct LaidGlyph {
    char32_t codepoint;
    float x;  // pen position from the start of its line
};

struct TextLine {
    int first = 0, count = 0;  // glyphs of the line
    float width = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;        // of the widest line
    float height = 0;       // from the first line's ascender to the last line's descender
    float ascender = 0;     // first baseline below the top
    float lineAdvance = 0;  // from one baseline to the next

    static TextLayout Build(std::u32string_view text, const TextSettings& settings);
};

}  // namespace br
