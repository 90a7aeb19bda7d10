#pragma once
// A sound loaded from a WAV file under assets/ (16-bit PCM, mono or stereo), shared by every
// source that plays it. The samples stay in memory; the audio system hands them to OpenAL the
// first time the clip plays.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/util/Result.h"

namespace br {

class Assets;

class AudioClip final : public Asset {
public:
    // Reads a whole WAV file; `where` names it in the error line ("assets/sounds/jump.wav").
    // Anything but a complete 16-bit PCM file of one or two channels is refused.
    static Result<std::shared_ptr<AudioClip>> FromWav(std::span<const std::byte> bytes,
                                                      const std::string& where);
    static Result<std::shared_ptr<AudioClip>> Load(const std::filesystem::path& file);
    // Samples interleaved by channel.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples);
    // Makes the asset store load ".wav" files as clips.
    static void RegisterLoader(Assets& assets);

    ~AudioClip() override;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample of every channel).
    size_t samples() const { return data_.size() / size_t(channels_); }
    float length() const { return float(samples()) / float(frequency_); }
    const std::vector<int16_t>& data() const { return data_; }

private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int frequency_ = 22050;
    std::vector<int16_t> data_;
};

}  // namespace br
