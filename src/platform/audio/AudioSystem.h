#pragma once
// The engine's sound: the OpenAL device, the voices that play the clips of audio sources, and
// once a frame (at its end) the sync of every voice with its source, its mixer group and the
// listener. A source's clip plays on a voice of its own; each one-shot takes another from a
// shared pool, and when the pool is spent the oldest one-shot gives its voice up.
//
// Install it once per engine. The first audio system of the process also settles where sound
// goes for the whole process (see AudioOutput.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/EngineSystem.h"
#include "platform/audio/AudioOutput.h"

namespace br {

class AudioClip;
class AudioDevice;
class AudioSource;
class Engine;

class AudioSystem final : public EngineSystem {
public:
    // Adds the audio system to the engine and makes ".wav" files load as clips. Without a
    // device the game plays on in silence, with one line in the log to say so.
    static AudioSystem& Install(Engine& engine, AudioOutput output = {});
    // The running audio system, or null.
    static AudioSystem* current() { return current_; }

    AudioSystem(AudioOutput output, bool headless);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    const char* name() const override { return "audio"; }
    void EndFrame() override;

    bool hasOutput() const { return device_ != nullptr; }
    // What plays the sound, for the log; the reason for silence when there is no device.
    const std::string& outputDescription() const { return description_; }
    // Voices sounding now (not paused, not finished).
    int playingVoices() const;
    // What OpenAL holds for each voice in use, read back from it (tests, the debug dump).
    struct VoiceState {
        const AudioSource* owner = nullptr;
        std::string clip;
        float gain = 0;
        float pitch = 0;
        bool playing = false;
        bool looping = false;
        bool oneShot = false;
    };
    std::vector<VoiceState> Voices() const;

    static constexpr int kMaxVoices = 48;

private:
    friend class AudioSource;
    // What was last handed to an OpenAL source: each call takes the device's lock, so a
    // value that has not changed is not sent again.
    struct SourceValues {
        float gain = 0, pitch = 0;
        bool looping = false, relative = false;
        glm::vec3 position{0};
        float rolloff = 0, referenceDistance = 0, maxDistance = 0;
    };
    struct Voice {
        unsigned source = 0;  // the OpenAL source
        AudioSource* owner = nullptr;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;  // by its owner
        uint64_t started = 0;
        std::optional<SourceValues> sent;  // none since the voice was taken
    };

    void Play(AudioSource& owner, const std::shared_ptr<AudioClip>& clip, float volumeScale,
              bool oneShot);
    void Stop(AudioSource& owner);
    void Pause(AudioSource& owner, bool paused);
    bool IsPlaying(const AudioSource& owner) const;

    Voice* TakeVoice(bool oneShot);
    void Release(Voice& voice);
    void Apply(Voice& voice) const;
    void ApplyListener();
    void ReapFinished();

    static inline AudioSystem* current_ = nullptr;
    std::unique_ptr<AudioDevice> device_;
    std::string description_;
    std::vector<Voice> voices_;  // a voice without a clip is free
    uint64_t started_ = 0;
    bool listenerPaused_ = false;
};

}  // namespace br
