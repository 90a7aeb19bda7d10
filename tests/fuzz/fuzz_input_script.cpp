// Feeds hostile text to the scripted-input parser (--input FILE and the tests' scripts), then
// plays what parses. A bad script gets an error line naming the line, never a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/input/InputScript.h"
#include "platform/util/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        br::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    auto script = br::InputScript::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.input");
    if (!script) return 0;
    // Play it out in big steps, so percent positions and mixed frame and time steps are turned
    // into events too. Each step hands out at least what is due, so this ends.
    auto& played = script.value();
    uint64_t frames = 0;
    double seconds = 0;
    for (int round = 0; round < 64 && !played.finished(); ++round) {
        frames = frames * 4 + 1;
        seconds = seconds * 4 + 0.5;
        (void)played.TakeDue(frames, seconds, glm::vec2(10, 20));
    }
    (void)played.TakeDue(UINT64_MAX, 1e300, glm::vec2(0, 0));
    return 0;
}
