// Feeds hostile text to the deployment configuration parser, with no environment variables
// set. A broken config/deployment.json must give one error line naming the file and the place
// in it, never a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/DeploymentConfig.h"
#include "platform/util/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        br::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const br::DeploymentConfig::Environment noEnvironment =
        [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    auto config =
        br::DeploymentConfig::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                    "config/deployment.json", noEnvironment);
    if (config) {
        (void)config.value().webAddresses();
        (void)config.value().Describe();
    }
    return 0;
}
