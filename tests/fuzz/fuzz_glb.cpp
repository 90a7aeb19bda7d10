// Feeds hostile bytes to the model loader as a glTF binary (".glb"). Models come from outside
// tools, and a broken export must give an error line naming the file, never a crash, a hang
// or a leak.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/util/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        br::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    auto model = br::Model::FromMemory(std::span(data, size), "models/fuzz.glb");
    if (model) {
        // Name lookups walk what the loader built; a dangling index would show up here.
        for (const auto& node : model.value()->nodes)
            (void)model.value()->FindNode(node.name);
        for (const auto& animation : model.value()->animations)
            (void)model.value()->FindAnimation(animation.name);
    }
    return 0;
}
