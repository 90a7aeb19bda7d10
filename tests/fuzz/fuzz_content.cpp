// Feeds hostile bytes to the content loader: as a scene file, and as a data asset. Whatever the
// bytes, loading must end in a scene or an error line, never a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/content/Assets.h"
#include "platform/content/Json.h"
#include "platform/content/ObjectLoader.h"
#include "platform/scene/Scene.h"
#include "platform/util/Log.h"

namespace {

br::Engine& TheEngine() {
    static std::unique_ptr<br::Engine> engine = [] {
        br::Log::SetEchoToStderr(false);
        br::EngineOptions options;
        options.assetsRoot = std::filesystem::temp_directory_path() / "br-fuzz-assets";
        std::filesystem::create_directories(options.assetsRoot / "data");
        return std::make_unique<br::Engine>(options);
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    br::Engine& engine = TheEngine();
    std::string text(reinterpret_cast<const char*>(data), size);

    auto doc = br::ParseJson(text, "fuzz.json");
    if (doc) {
        br::Scene scene("fuzz", -1, false);
        (void)br::ObjectLoader::BuildScene(doc.value(), "fuzz.json", scene);
    }

    // The same bytes as an asset file, through the asset store's own reading and parsing.
    {
        std::ofstream out(engine.assets().root() / "data" / "fuzz.json", std::ios::binary);
        out << text;
    }
    (void)engine.assets().LoadAny("data/fuzz.json");
    engine.assets().UnloadUnused();
    return 0;
}
