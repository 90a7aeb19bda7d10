#pragma once
// The OpenAL device and context the audio system plays through, and the OpenAL buffers made
// from clips. Opening picks the output (see AudioOutput.h). When the sound card cannot be
// opened, the device falls back to OpenAL Soft's loopback device, which mixes every frame's
// worth of sound into nothing: sources still play, finish and loop as they would be heard.
//
// Used by the audio system only; OpenAL's own headers stay inside AudioDevice.cpp and the
// system's .cpp.

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/util/Result.h"

namespace br {

class AudioClip;

class AudioDevice final {
public:
    static Result<std::unique_ptr<AudioDevice>> Open(const AudioOutput& output, bool headless);
    // The open device, or null.
    static AudioDevice* current() { return current_; }
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // What plays the sound, for the log: "OpenAL Soft: No Output" and the like.
    const std::string& description() const { return description_; }

    // The OpenAL buffer holding a clip's samples, made on first use; 0 if OpenAL refused it.
    unsigned BufferOf(const AudioClip& clip);
    void ForgetClip(const AudioClip& clip);

    // Moves a loopback device on by a frame's worth of mixing; nothing for real outputs,
    // which keep their own time.
    void Advance(double seconds);

private:
    struct State;
    explicit AudioDevice(std::unique_ptr<State> state);

    static inline AudioDevice* current_ = nullptr;
    std::unique_ptr<State> s_;
    std::string description_;
};

}  // namespace br
