/*
 * Registers the render texture as an authored asset with a width and a height, each checked
 * against the same allowed range.
 */
#include "platform/render/RenderTexture.h"

#include <optional>
#include <string>

#include "platform/object/Register.h"

namespace br {
namespace {

// Large enough for a full-screen view, small enough for every device's framebuffer.
constexpr int kMaxSide = 4096;

// Empty means the side is acceptable; otherwise the text says what was expected. Both ends are
// allowed: 1 and 4096 pass, 0 and 4097 don't.
std::optional<std::string> SideExpected(int side) {
    if (side >= 1 && side <= kMaxSide) return std::nullopt;
    return "a size in pixels from 1 to " + std::to_string(kMaxSide);
}

}  // namespace

BR_REGISTER_ASSET(
    RenderTexture,
    .fields = FieldTable::Of<RenderTexture>()
                  .Add<int>("width", &RenderTexture::width_)
                  .Add<int>("height", &RenderTexture::height_)
                  .Check("width", [](const RenderTexture& t) { return SideExpected(t.width()); })
                  .Check("height", [](const RenderTexture& t) { return SideExpected(t.height()); }))

RenderTexture::RenderTexture(int width, int height) {
    width_ = width;
    height_ = height;
}

}  // namespace br
