#include "platform/render/TextureIO.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
// No texture of the game comes near this; a file claiming more is broken or hostile.
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>
#include <stb_image_write.h>

namespace br {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Every chunk's length must fit in the bytes that are there. The decoder sizes its buffers
// from the lengths a file claims before it reads them, so a few hundred bytes could make it
// ask for gigabytes.
bool ChunksFitTheFile(std::span<const uint8_t> bytes) {
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint64_t length = BigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - 12) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;  // no end chunk before the bytes ran out
}

}  // namespace

Result<std::shared_ptr<Texture>> TextureIO::DecodePng(std::span<const uint8_t> bytes,
                                                      const std::string& name) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return Error{name + ": not a PNG image"};
    if (!ChunksFitTheFile(bytes)) return Error{name + ": a PNG whose chunks do not fit the file"};
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels)
        return Error{name + ": a PNG that cannot be decoded (" + stbi_failure_reason() + ")"};
    auto texture = std::make_shared<Texture>(w, h);
    std::memcpy(texture->mutablePixels().data(), pixels, size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    texture->MarkChanged();
    return texture;
}

Result<std::shared_ptr<Texture>> TextureIO::LoadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return DecodePng(bytes, file.string());
}

Result<void> TextureIO::WritePng(const std::filesystem::path& file, const Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0)
        return Error{file.string() + ": no image to write (it is empty)"};
    int ok = stbi_write_png(file.string().c_str(), texture.width(), texture.height(), 4,
                            texture.pixels().data(), texture.width() * 4);
    if (!ok) return Error{file.string() + ": cannot be written"};
    return Ok();
}

}  // namespace br
