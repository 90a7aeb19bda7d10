/*
 * Loads typefaces through FreeType and turns characters into measures and atlas images on demand.
 * A glyph is cached under its codepoint, size, emboldening and outline; the first request measures
 * its advance, and GetRasterised draws its image when the entry's generation differs from that of
 * the shared atlas. A font's methods work on a single FT_Face whose pixel size stays as the last
 * call left it, so those that depend on the size go through UseSize first.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/ui/UIAtlas.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// One FreeType library for all faces, alive while any face is.
struct Library {
    FT_Library handle = nullptr;
    Library() { FT_Init_FreeType(&handle); }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
    // The static pointer is weak, so the library ends with the last face that holds it and a later
    // call starts a new one.
    static std::shared_ptr<Library> Get() {
        static std::weak_ptr<Library> shared;
        auto lib = shared.lock();
        if (!lib) shared = lib = std::make_shared<Library>();
        return lib;
    }
};

// Packs the four parts into separate bit ranges: codepoint from bit 0 (Unicode needs 21 bits),
// size in 12 bits from 21, embolden at 33, outline in 8 bits from 34. The clamps keep a value from
// spilling into the next range. 'A' (65) at 32 pixels, plain, gives 65 + 32 * 2^21 = 67108929.
uint64_t KeyOf(char32_t codepoint, int pixelSize, bool embolden, int outline) {
    return uint64_t(codepoint) | uint64_t(std::clamp(pixelSize, 0, 4095)) << 21 |
           uint64_t(embolden) << 33 | uint64_t(std::clamp(outline, 0, 255)) << 34;
}

}  // namespace

// The destructor body runs before the members are destroyed, so the stroker and face are released
// while the bytes and the library they depend on still exist. Either handle may be null after a
// failed load.
struct Font::Face {
    std::shared_ptr<Library> library = Library::Get();
    std::vector<uint8_t> bytes;  // FreeType reads the file from memory while the face lives
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    ~Face() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
    }
};

Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<Font> font(new Font());
    font->face_ = std::make_unique<Face>();
    Face& f = *font->face_;
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!f.library->handle) return Error{file.string() + ": FreeType did not start"};
    // FreeType keeps pointing into the buffer instead of copying it, so `bytes` must be filled
    // before this call and not changed afterwards.
    if (FT_New_Memory_Face(f.library->handle, f.bytes.data(), FT_Long(f.bytes.size()), 0, &f.face))
        return Error{file.string() + ": not a font FreeType can read"};
    if (!FT_IS_SCALABLE(f.face))
        return Error{file.string() + ": a bitmap font; an outline font is needed"};
    // Lets the other methods pass Unicode codepoints straight to FreeType's character lookups.
    FT_Select_Charmap(f.face, FT_ENCODING_UNICODE);
    FT_Stroker_New(f.library->handle, &f.stroker);
    font->family_ = f.face->family_name ? f.face->family_name : file.stem().string();
    font->bold_ = (f.face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    return font;
}

void Font::RegisterLoader(Assets& assets) {
    auto loader = [](const std::filesystem::path& file,
                     const std::string& key) -> Result<std::shared_ptr<Asset>> {
        auto font = Load(file);
        if (!font) return Error{"assets/" + key + ": " + font.error()};
        return std::shared_ptr<Asset>(font.value());
    };
    assets.RegisterLoader(".ttf", loader);
    assets.RegisterLoader(".otf", loader);
}

std::shared_ptr<Font> Font::Default(bool bold) {
    Assets& assets = Assets::Get();
    // Registered before the load, so the store can read the .ttf even if nobody set the loader up
    // earlier.
    RegisterLoader(assets);
    auto font = assets.Load<Font>(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
    if (!font) {
        // One flag serves both weights: after a failed regular font, a failed bold one is not
        // logged.
        static bool told = false;
        if (!told) Log::Line("interface text: {}; labels stay empty", font.error());
        told = true;
        return nullptr;
    }
    return font.value();
}

UIAtlas& Font::atlas() {
    // Built on first use and shared, so one font filling it also affects the images of the others.
    static UIAtlas glyphs(1024, 512, 4096);
    return glyphs;
}

void Font::UseSize(int pixelSize) {
    // currentSize_ starts at 0, so the first real size is applied.
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(face_->face, 0, FT_UInt(pixelSize));
    currentSize_ = pixelSize;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    UseSize(pixelSize);
    // FreeType gives these in 64ths of a pixel: 1152 means 18 pixels.
    const FT_Size_Metrics& m = face_->face->size->metrics;
    return {float(m.ascender) / 64, float(m.descender) / 64, float(m.height) / 64};
}

Font::Glyph& Font::Entry(char32_t codepoint, int pixelSize, bool embolden, int outline) {
    // Inserts an empty glyph if the key is new. References to unordered_map elements survive
    // rehashing, so a returned glyph stays valid as others are added.
    auto [it, added] = glyphs_.try_emplace(KeyOf(codepoint, pixelSize, embolden, outline));
    Glyph& g = it->second;
    if (!added) return g;
    UseSize(pixelSize);
    FT_Face face = face_->face;
    if (FT_Load_Char(face, FT_ULong(codepoint), FT_LOAD_TARGET_LIGHT) == 0) {
        // Emboldening widens the advance, so it comes before the advance is read. If the load
        // fails, the advance stays 0 and the entry is kept, so the load is not tried again here.
        if (embolden) FT_GlyphSlot_Embolden(face->glyph);
        g.advance = std::round(float(face->glyph->advance.x) / 64);
    }
    return g;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize, bool embolden, int outline) {
    return Entry(codepoint, pixelSize, embolden, outline);
}

const Font::Glyph& Font::GetRasterised(char32_t codepoint, int pixelSize, bool embolden,
                                       int outline) {
    Glyph& g = Entry(codepoint, pixelSize, embolden, outline);
    if (g.generation != atlas().generation()) Rasterise(g, codepoint, pixelSize, embolden, outline);
    return g;
}

void Font::Rasterise(Glyph& g, char32_t codepoint, int pixelSize, bool embolden, int outline) {
    // Marked before any work, so a glyph that fails to load or has no pixels is not tried again on
    // each draw, but once per atlas generation.
    g.generation = atlas().generation();
    g.atlasAt = glm::ivec2(-1);
    UseSize(pixelSize);
    FT_Face face = face_->face;
    // The face has one glyph slot that each load overwrites, so the character is loaded again even
    // though Entry has measured it.
    if (FT_Load_Char(face, FT_ULong(codepoint), FT_LOAD_TARGET_LIGHT)) return;
    if (embolden) FT_GlyphSlot_Embolden(face->glyph);
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph)) return;
    if (outline > 0) {
        // The radius is in 64ths of a pixel: an outline of 2 gives 128.
        FT_Stroker_Set(face_->stroker, FT_Fixed(outline * 64), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // Takes the outer border, which is the shape grown outwards, and replaces the original
        // glyph with it.
        FT_Glyph_StrokeBorder(&glyph, face_->stroker, false, true);
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& b = bitmap->bitmap;
        g.bearing = {bitmap->left, bitmap->top};
        g.size = {int(b.width), int(b.rows)};
        // A space has an empty bitmap; it needs no room and keeps atlasAt at -1.
        if (g.size.x > 0 && g.size.y > 0) {
            UIAtlas& a = atlas();
            if (auto at = a.Reserve(g.size.x, g.size.y)) {
                a.Write(*at, g.size.x, g.size.y, b.buffer, b.pitch);
                g.atlasAt = *at;
            } else {
                // Full at its largest: start again with only what is drawn from now on.
                Log::Verbose("interface text: the glyph atlas is full; it starts afresh");
                a.Clear();
                // Read again after the clear; with the old number the next request would rasterise
                // this glyph a second time.
                g.generation = a.generation();
                if (auto again = a.Reserve(g.size.x, g.size.y)) {
                    a.Write(*again, g.size.x, g.size.y, b.buffer, b.pitch);
                    g.atlasAt = *again;
                }
            }
        }
    }
    // Frees whichever form `glyph` now has, since the stroke and bitmap steps replace it in place.
    FT_Done_Glyph(glyph);
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    FT_Face face = face_->face;
    if (!FT_HAS_KERNING(face)) return 0;
    UseSize(pixelSize);
    FT_Vector delta{0, 0};
    // Kerning pairs are looked up by glyph index, not by codepoint. The result is in 64ths of a
    // pixel and rounded to whole ones, negative when the pair moves closer.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)),
                   FT_Get_Char_Index(face, FT_ULong(right)), FT_KERNING_DEFAULT, &delta);
    return std::round(float(delta.x) / 64);
}

}  // namespace br
