#include "platform/render/TextureIO.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>
#include <stb_image_write.h>

namespace br {

Result<std::shared_ptr<Texture>> TextureIO::DecodePng(std::span<const uint8_t> bytes,
                                                      const std::string& name) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return Error{name + ": not a PNG image"};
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
