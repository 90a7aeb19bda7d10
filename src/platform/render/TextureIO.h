#pragma once
// PNG files in and out: textures load from assets/*.png through the asset store, and
// screenshots are written with the same code.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/render/Texture.h"
#include "platform/util/Result.h"

namespace br {

struct TextureIO final {
    // Any PNG (grey, grey and alpha, RGB, RGBA) becomes 8-bit RGBA, rows top first. `name`
    // names the source in the error.
    static Result<std::shared_ptr<Texture>> DecodePng(std::span<const uint8_t> bytes,
                                                      const std::string& name);
    static Result<std::shared_ptr<Texture>> LoadPng(const std::filesystem::path& file);
    static Result<void> WritePng(const std::filesystem::path& file, const Texture& texture);
};

}  // namespace br
