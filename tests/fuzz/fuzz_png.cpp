// Feeds hostile bytes to the PNG decoder behind textures and sprites. Whatever the bytes, the
// decoder must hand back a texture or an error line, never a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/render/TextureIO.h"
#include "platform/util/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        br::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    (void)br::TextureIO::DecodePng(std::span(data, size), "textures/fuzz.png");
    return 0;
}
