#pragma once
// A label. Its text is laid out at the pixel size it is shown at (font size times the canvas's
// scale factor) and drawn glyph for glyph at whole pixels, so it is as sharp in a small window
// as on a big one. An outline (stroked around each glyph) or a drop shadow keeps it readable
// over the game. With autoSize it takes the largest whole font size between minSize and maxSize
// at which it fits its rectangle. For layout it asks for its unwrapped width and, given a
// width, the height of its wrapped lines.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace br {

class Text final : public Graphic, public ILayoutElement {
    BR_TYPE(Text)

public:
    std::string text;
    std::shared_ptr<Font> font;  // null: DejaVu Sans (Bold when `bold`)
    float fontSize = 32;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    // Lines that fall below the rectangle are left out instead of drawn past it.
    bool truncate = false;
    float lineSpacing = 1;
    bool autoSize = false;
    float minSize = 10;
    float maxSize = 48;
    float outlineWidth = 0;  // canvas units; 0: none
    Color outlineColor{0, 0, 0, 1};
    glm::vec2 shadowOffset{0};  // canvas units, y up; zero: none
    Color shadowColor{0, 0, 0, 0.5f};

    void Awake() override;
    void Populate(UIMeshWriter& out, const UIRect& rect) override;
    UIRect DrawBounds(const UIRect& rect) const override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

    // The size it is drawn at in its current rectangle (fontSize, or the auto size).
    float shownFontSize();
    // The lines as laid out for its current rectangle, in pixels of `pixelScale`.
    const TextLayout& LayoutFor(float width, float pixelScale, float size);
    // The caret an input field shows in this label, before character `index`, `width` canvas
    // units wide; nothing hides it.
    void ShowCaret(std::optional<size_t> index, Color color, float width);
    // Where a caret before character `index` (0 to the text's length in code points) goes, in
    // the label's own space: the bottom of the caret and its height.
    bool CaretPosition(size_t index, glm::vec2& bottom, float& height);

private:
    struct Cached {
        std::string text;
        const Font* font = nullptr;
        int pixelSize = 0;
        float wrapWidth = -1, lineSpacing = 0;
        bool embolden = false;
        TextLayout layout;
    };
    Font* Resolve() const;
    bool embolden() const;
    float PixelScale() const;
    int PixelSize(float size, float pixelScale) const;
    const TextLayout& Layout(Cached& cache, int pixelSize, float wrapWidth) const;
    float FitSize(const UIRect& rect, float pixelScale);
    // Where the first line's top and each line's start go, in pixels from the rectangle's top left.
    float TopOffset(const TextLayout& layout, const UIRect& rect, float pixelScale) const;
    float LineOffset(const TextLine& line, const UIRect& rect, float pixelScale) const;
    void DrawGlyphs(UIMeshWriter& out, const TextLayout& layout, const UIRect& rect, int pixelSize,
                    int outline, glm::vec2 offset, Color color);

    mutable std::shared_ptr<Font> resolved_;
    mutable bool resolvedBold_ = false;
    mutable bool resolvedOnce_ = false;
    mutable std::u32string codepoints_;
    mutable std::string decoded_;  // the text codepoints_ was decoded from
    mutable Cached shown_, unwrapped_, measured_, fitting_;
    // The auto size found for a text, and the rectangle, scale and settings it was found for.
    std::string fitText_;
    std::array<float, 7> fitFor_{-1};
    float fitSize_ = 0;
    float shownScale_ = 1;
    std::optional<size_t> caret_;
    Color caretColor_;
    float caretWidth_ = 2;
};

}  // namespace br
