#pragma once
// A typeface read with FreeType (TrueType or OpenType files under assets/fonts/), rasterised on
// demand at the exact pixel size a label is shown at, with light hinting, so text stays crisp
// at phone sizes. Glyph images of every font share one atlas texture (coverage in alpha).
// Bold, when the face is not bold itself, is made by emboldening the outlines; outlines for
// readability are stroked around the glyph shape rather than faked with offset copies.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/content/Asset.h"
#include "platform/util/Result.h"

namespace br {

class Assets;
class UIAtlas;

class Font final : public Asset {
public:
    ~Font() override;

    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& file);
    // Lets the asset store load .ttf and .otf files, so content can name fonts by path.
    static void RegisterLoader(Assets& assets);
    // DejaVu Sans, or DejaVu Sans Bold, from assets/fonts; null (said once in the log) when
    // the files are missing.
    static std::shared_ptr<Font> Default(bool bold);

    bool isBold() const { return bold_; }
    const std::string& familyName() const { return family_; }

    // In pixels at a size: ascender above the baseline, descender below it (negative), and the
    // distance from one baseline to the next.
    struct Metrics {
        float ascender = 0, descender = 0, lineHeight = 0;
    };
    Metrics GetMetrics(int pixelSize);

    struct Glyph {
        float advance = 0;       // pixels to the next pen position
        glm::ivec2 bearing{0};   // the image's left edge and top edge from the pen (y up)
        glm::ivec2 size{0};      // of the image, in pixels
        glm::ivec2 atlasAt{-1};  // in the atlas, once rasterised; -1 when it did not fit
        uint32_t generation = 0;
    };
    // The measures of a glyph; `outline` is the stroke width in pixels, 0 for the plain glyph.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool embolden, int outline = 0);
    // The same, with its image in the atlas.
    const Glyph& GetRasterised(char32_t codepoint, int pixelSize, bool embolden, int outline = 0);
    float Kerning(char32_t left, char32_t right, int pixelSize);

    // The atlas every font's glyphs go to.
    static UIAtlas& atlas();

private:
    struct Face;
    Font() = default;
    void UseSize(int pixelSize);
    Glyph& Entry(char32_t codepoint, int pixelSize, bool embolden, int outline);
    void Rasterise(Glyph& glyph, char32_t codepoint, int pixelSize, bool embolden, int outline);

    std::unique_ptr<Face> face_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::string family_;
    bool bold_ = false;
    int currentSize_ = 0;
};

}  // namespace br
