// Feeds hostile bytes to the WAV reader. A sound under assets/ can be anything a tool wrote or
// a download cut short; reading it must end in a clip or an error line, never a crash, a hang
// or a leak.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/util/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        br::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const auto bytes = std::as_bytes(std::span(data, size));
    auto clip = br::AudioClip::FromWav(bytes, "sounds/fuzz.wav");
    // A clip that loads is whole frames of one or two channels; touch every sample so a
    // reader that kept a view past the input shows up under ASan.
    if (clip) {
        int64_t sum = 0;
        for (int16_t s : clip.value()->data())
            sum += s;
        (void)sum;
        (void)clip.value()->length();
    }
    return 0;
}
