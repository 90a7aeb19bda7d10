/*
 * Lays out a label's text and writes its shadow, outline, face and caret as textured rectangles.
 * Layout works in whole device pixels and results are divided by the pixel scale to get back to
 * canvas units. Populate picks the font size, gets a cached layout and passes it to DrawGlyphs
 * once per layer. It also stores the pixel scale in shownScale_, which CaretPosition needs in
 * order to place the caret on the layout that was drawn.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/object/Register.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIAtlas.h"
#include "platform/ui/UIMeshWriter.h"
#include "platform/ui/Utf8.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(Text, .fields = FieldTable::Of<Text>()
                                          .Inherit<Graphic>()
                                          .Add("text", &Text::text)
                                          .Add("font", &Text::font)
                                          .Add("fontSize", &Text::fontSize)
                                          .Add("bold", &Text::bold)
                                          .Add("alignment", &Text::alignment)
                                          .Add("wrap", &Text::wrap)
                                          .Add("truncate", &Text::truncate)
                                          .Add("lineSpacing", &Text::lineSpacing)
                                          .Add("autoSize", &Text::autoSize)
                                          .Add("minSize", &Text::minSize)
                                          .Add("maxSize", &Text::maxSize)
                                          .Add("outlineWidth", &Text::outlineWidth)
                                          .Add("outlineColor", &Text::outlineColor)
                                          .Add("shadowOffset", &Text::shadowOffset)
                                          .Add("shadowColor", &Text::shadowColor))

void Text::Awake() {
    Graphic::Awake();
    // Authored sizes that cannot be drawn are named, then drawn as small as they can be.
    if (fontSize <= 0) Log::Warning("{}: Text fontSize must be positive, is {}", name(), fontSize);
    if (autoSize && (minSize <= 0 || maxSize < minSize))
        Log::Warning("{}: Text autoSize needs 0 < minSize <= maxSize, has {} and {}", name(),
                     minSize, maxSize);
}

Font* Text::Resolve() const {
    if (font) return font.get();
    // Asked once per style: missing font files are not looked for again every frame.
    if (!resolvedOnce_ || resolvedBold_ != bold) {
        resolved_ = Font::Default(bold);
        resolvedBold_ = bold;
        // This flag, rather than resolved_ itself, marks the lookup as done, because a null result
        // has to count as an answer too.
        resolvedOnce_ = true;
    }
    return resolved_.get();
}

bool Text::embolden() const {
    const Font* f = Resolve();
    // Glyphs are thickened only when the font found is not bold itself; a real bold font would
    // otherwise be made bold twice.
    return bold && f && !f->isBold();
}

float Text::PixelScale() const {
    const Canvas* c = canvas();
    // Without a canvas, one unit counts as one pixel.
    return c ? c->scaleFactor() : 1;
}

int Text::PixelSize(float size, float pixelScale) const {
    // Size 16 at scale 1.5 gives 24 pixels. The lower bound of 1 is what lets a zero or negative
    // fontSize still be laid out.
    return std::clamp(int(std::lround(size * pixelScale)), 1, 1024);
}

const TextLayout& Text::Layout(Cached& cache, int pixelSize, float wrapWidth) const {
    Font* f = Resolve();
    const bool bolder = embolden();
    // Each value that goes into Build has to be compared here; a new layout option left out of
    // this test would keep showing the old layout. The returned reference points into the cache,
    // so the next miss on the same cache overwrites it.
    if (cache.font == f && cache.pixelSize == pixelSize && cache.wrapWidth == wrapWidth &&
        cache.lineSpacing == lineSpacing && cache.embolden == bolder && cache.text == text)
        return cache.layout;
    // The decoded text is shared by the caches, so several layouts of one string decode it once.
    if (decoded_ != text) {
        codepoints_ = DecodeUtf8(text);
        decoded_ = text;
    }
    cache.text = text;
    cache.font = f;
    cache.pixelSize = pixelSize;
    cache.wrapWidth = wrapWidth;
    cache.lineSpacing = lineSpacing;
    cache.embolden = bolder;
    cache.layout = TextLayout::Build(codepoints_, {.font = f,
                                                   .pixelSize = pixelSize,
                                                   .embolden = bolder,
                                                   .wrapWidth = wrapWidth,
                                                   .lineSpacing = lineSpacing});
    return cache.layout;
}

float Text::preferredWidth() const {
    const float ps = PixelScale();
    // A wrap width of 0 means no wrapping, so this is the width of the text with only its own line
    // breaks. It has its own cache, so measuring doesn't push out the layout being drawn.
    return Layout(unwrapped_, PixelSize(fontSize, ps), 0).width / ps;
}

float Text::preferredHeight() const {
    const float ps = PixelScale();
    // With wrapping on, the height depends on the rectangle's current width, so that width has to
    // be settled before this is asked.
    const float width = wrap ? rectTransform()->rect().width * ps : 0;
    return Layout(measured_, PixelSize(fontSize, ps), width).height / ps;
}

float Text::FitSize(const UIRect& rect, float pixelScale) {
    if (!autoSize) return fontSize;
    // The inputs of the last fit, compared as a whole so that an unchanged label skips the search.
    // The last entry packs two flags into one number: bold alone is 1, wrap alone 2, both 3.
    const std::array<float, 7> key{rect.width,
                                   rect.height,
                                   pixelScale,
                                   minSize,
                                   maxSize,
                                   lineSpacing,
                                   float(bold) + 2 * float(wrap)};
    if (fitText_ == text && fitFor_ == key) return fitSize_;
    // Only whole sizes are tried: 10.5 to 20.7 searches 11 to 20. Swapped limits start from the
    // smaller one, and `high` is never below `low`, so the search always has a size to return.
    const int lo = int(std::ceil(std::min(minSize, maxSize)));
    int low = std::max(lo, 1), high = std::max(int(std::floor(maxSize)), low);
    const float wrapWidth = wrap ? rect.width * pixelScale : 0;
    auto fits = [&](int size) {
        const TextLayout& l = Layout(fitting_, PixelSize(float(size), pixelScale), wrapWidth);
        // Half a pixel of slack keeps rounding from rejecting a size that just fits.
        return l.height <= rect.height * pixelScale + 0.5f &&
               l.width <= rect.width * pixelScale + 0.5f;
    };
    // The largest size that fits; the smallest allowed when none does.
    while (low < high) {
        // Rounded up so that the range always shrinks. With low 11 and high 12, rounding down
        // would give 11 again, and a fit there would loop for ever.
        const int mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    fitText_ = text;
    fitFor_ = key;
    fitSize_ = float(low);
    return fitSize_;
}

float Text::shownFontSize() {
    const float ps = PixelScale();
    return FitSize(rectTransform()->rect(), ps);
}

const TextLayout& Text::LayoutFor(float width, float pixelScale, float size) {
    // Uses the same cache as Populate, so asking with the drawn width, scale and size costs no new
    // layout.
    return Layout(shown_, PixelSize(size, pixelScale), wrap ? width * pixelScale : 0);
}

float Text::TopOffset(const TextLayout& layout, const UIRect& rect, float pixelScale) const {
    // The pixels left free above the text. A 30-pixel layout in a 40-pixel rectangle at fraction
    // 0.5 starts 5 down; the result is negative when the text is taller than the rectangle.
    return (rect.height * pixelScale - layout.height) * (1 - AnchorFraction(alignment).y);
}

float Text::LineOffset(const TextLine& line, const UIRect& rect, float pixelScale) const {
    // Worked out for each line by its own width, so lines of different lengths are centred or
    // right-aligned separately.
    return (rect.width * pixelScale - line.width) * AnchorFraction(alignment).x;
}

UIRect Text::DrawBounds(const UIRect& rect) const {
    // Lines may run past the rectangle; a line or two either way covers what labels do.
    const float reach = 2 * std::max(fontSize, maxSize * float(autoSize)) + outlineWidth +
                        std::max(std::abs(shadowOffset.x), std::abs(shadowOffset.y));
    // With fontSize 16, no auto sizing, an outline of 1 and a shadow offset of (2, -2), this
    // expands by 32 + 1 + 2 = 35.
    return rect.Expanded(reach);
}

void Text::ShowCaret(std::optional<size_t> index, Color color, float width) {
    // An empty index hides the caret, since Populate draws one only when this holds a value.
    caret_ = index;
    caretColor_ = color;
    caretWidth_ = width;
}

void Text::Populate(UIMeshWriter& out, const UIRect& rect) {
    Font* f = Resolve();
    // The caret comes before the test for empty text, so that an empty input field can still show
    // one.
    if (f && caret_) {
        // Set before CaretPosition is called, which reads it; the scale from an earlier draw would
        // put the caret in the wrong place.
        shownScale_ = out.pixelScale();
        glm::vec2 bottom;
        float height;
        if (CaretPosition(*caret_, bottom, height)) {
            // Whole pixels wide, at least one, so it never blurs away.
            const float w = std::max(1.0f, std::round(caretWidth_ * shownScale_)) / shownScale_;
            // Only x is snapped, since it is the thin side that would blur. A caretWidth_ of 1 at
            // scale 1.5 rounds to 2 pixels, which is 1.33 units.
            out.Rect({bottom.x + out.PixelSnap(bottom).x, bottom.y, w, height}, glm::vec2(0),
                     glm::vec2(1), caretColor_.WithAlpha(caretColor_.a * drawColor().a), {});
        }
    }
    if (!f || text.empty()) return;
    const float ps = out.pixelScale();
    shownScale_ = ps;
    const int px = PixelSize(FitSize(rect, ps), ps);
    // The reference stays good through the DrawGlyphs calls below, because they don't call Layout.
    // FitSize searches in a cache of its own and has finished by now.
    const TextLayout& layout = Layout(shown_, px, wrap ? rect.width * ps : 0);
    // A thin outline is kept to at least one pixel, so 0.3 at scale 1 still shows; zero or less
    // turns it off.
    const int outline = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * ps))) : 0;
    const Color c = drawColor();
    // The shadow and the outline fade with the label.
    if (shadowOffset != glm::vec2(0) && shadowColor.a > 0)
        DrawGlyphs(out, layout, rect, px, outline, shadowOffset,
                   shadowColor.WithAlpha(shadowColor.a * c.a));
    // The layers go from back to front, shadow, outline, face, so the order of these calls
    // matters. The shadow is given the outline's thickness too, so it matches the outlined letters
    // and not just their faces.
    if (outline > 0 && outlineColor.a > 0)
        DrawGlyphs(out, layout, rect, px, outline, glm::vec2(0),
                   outlineColor.WithAlpha(outlineColor.a * c.a));
    DrawGlyphs(out, layout, rect, px, 0, glm::vec2(0), c);
}

void Text::DrawGlyphs(UIMeshWriter& out, const TextLayout& layout, const UIRect& rect,
                      int pixelSize, int outline, glm::vec2 offset, Color color) {
    // Dereferenced without a test: the caller must already have made sure that Resolve gives a
    // font, as Populate does.
    Font& f = *Resolve();
    const bool bolder = embolden();
    const float ps = out.pixelScale();
    UIAtlas& atlas = Font::atlas();
    const UITexture tex{atlas.texture(), true};
    const float top = TopOffset(layout, rect, ps);
    const float descent = layout.height - layout.ascender -
                          float(std::max<size_t>(layout.lines.size(), 1) - 1) * layout.lineAdvance;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const float baseline = top + layout.ascender + float(i) * layout.lineAdvance;
        // Whole lines are dropped, not cut. With those numbers, top 0 and a 40-pixel rectangle,
        // the first line ends at 26 and stays, and the second would end at 56 and stops the loop.
        if (truncate && baseline + descent > rect.height * ps + 0.5f) break;
        // Baselines count pixels down from the top while canvas y grows upwards, hence the
        // subtraction from yMax.
        glm::vec2 origin(rect.x + LineOffset(line, rect, ps) / ps, rect.yMax() - baseline / ps);
        origin += offset;
        // Snapped once for the line, after the offset is added, so the glyphs keep their spacing
        // from each other and the shadow is snapped as well.
        origin += out.PixelSnap(origin);
        for (int g = line.first; g < line.first + line.count; ++g) {
            const LaidGlyph& laid = layout.glyphs[size_t(g)];
            const Font::Glyph& glyph = f.GetRasterised(laid.codepoint, pixelSize, bolder, outline);
            // A glyph with no atlas place or no area has nothing to draw. Skipping it doesn't move
            // its neighbours, whose x is already in the layout.
            if (glyph.atlasAt.x < 0 || glyph.size.x <= 0 || glyph.size.y <= 0) continue;
            const glm::vec2 size = glm::vec2(glyph.size) / ps;
            const glm::vec2 topLeft =
                origin + glm::vec2(laid.x + float(glyph.bearing.x), float(glyph.bearing.y)) / ps;
            const glm::vec2 atlasSize(float(atlas.texture()->width()),
                                      float(atlas.texture()->height()));
            const glm::vec2 uvTopLeft = glm::vec2(glyph.atlasAt) / atlasSize;
            const glm::vec2 uvSize = glm::vec2(glyph.size) / atlasSize;
            // The rectangle starts at its bottom left but v grows downwards in the atlas, so the
            // first corner takes the larger v.
            out.Rect({topLeft.x, topLeft.y - size.y, size.x, size.y},
                     {uvTopLeft.x, uvTopLeft.y + uvSize.y}, {uvTopLeft.x + uvSize.x, uvTopLeft.y},
                     color, tex);
        }
    }
}

bool Text::CaretPosition(size_t index, glm::vec2& bottom, float& height) {
    Font* f = Resolve();
    // `bottom` and `height` are written only when this returns true, so callers must check the
    // result before using them.
    if (!f) return false;
    const UIRect rect = rectTransform()->rect();
    const float ps = shownScale_;
    const int px = PixelSize(FitSize(rect, ps), ps);
    const TextLayout& layout = Layout(shown_, px, wrap ? rect.width * ps : 0);
    // Layout decodes only when its cache misses, so codepoints_ is brought up to date here before
    // it is counted.
    if (decoded_ != text) {
        codepoints_ = DecodeUtf8(text);
        decoded_ = text;
    }
    // Line breaks have no glyphs: count them off to find the glyph before the caret.
    index = std::min(index, codepoints_.size());
    // In "ab\ncd", index 4 has one break before it and becomes glyph 3, the "d".
    size_t glyph =
        index - size_t(std::count(codepoints_.begin(), codepoints_.begin() + long(index), U'\n'));
    size_t lineIndex = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i)
        if (size_t(layout.lines[i].first) <= glyph) lineIndex = i;
    // Must come before the indexing below, which needs at least one line.
    if (layout.lines.empty()) return false;
    const TextLine& line = layout.lines[lineIndex];
    float x = 0;
    // Before a glyph the caret sits at that glyph's x. Past the line's last glyph it sits at that
    // glyph's x plus its advance, and on a line with no glyphs it stays at 0.
    if (glyph < size_t(line.first + line.count)) {
        x = layout.glyphs[glyph].x;
    } else if (line.count > 0) {
        const LaidGlyph& last = layout.glyphs[size_t(line.first + line.count - 1)];
        x = last.x + f->GetGlyph(last.codepoint, px, embolden()).advance;
    }
    const float top = TopOffset(layout, rect, ps) + float(lineIndex) * layout.lineAdvance;
    height = layout.lineAdvance / ps;
    // The caret is as tall as a line's advance. Its top is measured in pixels from the rectangle's
    // top, so it is turned into canvas units and lowered by the height to give the bottom left
    // corner.
    bottom = {rect.x + (LineOffset(line, rect, ps) + x) / ps, rect.yMax() - top / ps - height};
    return true;
}

}  // namespace br
