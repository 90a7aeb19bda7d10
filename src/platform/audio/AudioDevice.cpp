/*
 * Opens OpenAL on the chosen output and keeps one OpenAL buffer per clip played. Open first has
 * Settle fix the process-wide driver choice through environment variables, which must happen
 * before OpenAL starts, then opens the device, falling back to a loopback device that Advance
 * drives by hand. The constructor publishes the device as current_, which clips use to reach
 * ForgetClip when they die. The buffer map and the context live in State and are torn down
 * together by the destructor.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// OpenAL Soft reads its drivers and settings once, when the first device opens, and keeps that
// choice for the life of the process.
struct ProcessOutput {
    // Once set, this stays set for the process, even after the device that set it is closed.
    bool settled = false;
    AudioOutput::Kind kind = AudioOutput::Kind::Device;
    // Held as an absolute path, so a later request for the same file matches even if the working
    // directory has changed in between and the caller passes a full path.
    std::filesystem::path waveFile;
};
ProcessOutput& Settled() {
    static ProcessOutput output;
    return output;
}

// Used both for the loopback context's frequency and for turning seconds into frames in Advance;
// the two must agree, or sounds would run at the wrong speed.
constexpr int kLoopbackRate = 22050;

// The path goes into a line-based settings file, where a newline would end the file entry and
// begin another setting. The cast matters where char is signed: UTF-8 bytes from 0x80 up would
// otherwise be negative and count as control characters.
bool SafeForConfig(const std::string& path) {
    return std::none_of(path.begin(), path.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Points OpenAL Soft's wave backend at the file. Returns the settings file it reads, which
// can go once the device is open.
Result<std::filesystem::path> PrepareWaveOutput(const std::filesystem::path& waveFile) {
    const std::string file = std::filesystem::absolute(waveFile).string();
    if (waveFile.empty() || !SafeForConfig(file))
        return Error{"audio: the wave output needs a file name without control characters"};
    // The process id keeps two running games from overwriting each other's settings.
    auto conf = std::filesystem::temp_directory_path() /
                ("blob-rescue-alsoft-" + std::to_string(getpid()) + ".conf");
    std::ofstream out(conf, std::ios::trunc);
    out << "[general]\nchannels = mono\nsample-type = int16\nfrequency = 22050\n"
        << "[wave]\nfile = " << file << "\n";
    // Flushed before OpenAL reads the file; this also brings write errors to light while they can
    // still be reported.
    if (!out.flush()) return Error{"audio: cannot write the OpenAL settings " + conf.string()};
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return conf;
}

// Settles the process's output before OpenAL starts, or checks a later device against it.
Result<std::filesystem::path> Settle(AudioOutput::Kind kind, const std::filesystem::path& wave) {
    using Kind = AudioOutput::Kind;
    ProcessOutput& p = Settled();
    if (p.settled) {
        // After the first device, a wave file request passes only if it names the same file, and
        // once a wave file is settled no other kind passes. Device and Null may follow one
        // another, but the driver choice is not made again.
        const bool sameWave = kind == Kind::WaveFile && p.kind == Kind::WaveFile &&
                              std::filesystem::absolute(wave) == p.waveFile;
        if ((kind == Kind::WaveFile || p.kind == Kind::WaveFile) && !sameWave)
            return Error{
                "audio: OpenAL has already started on another output in this process; the "
                "wave file output can only be chosen before the first audio device opens"};
        // An empty path tells Open that there is no settings file to delete.
        return std::filesystem::path();
    }
    std::filesystem::path conf;
    if (kind == Kind::WaveFile) {
        auto prepared = PrepareWaveOutput(wave);
        if (!prepared) return prepared;
        conf = prepared.value();
        p.waveFile = std::filesystem::absolute(wave);
    } else if (kind == Kind::Null) {
        setenv("ALSOFT_DRIVERS", "null", 0);  // a developer's own choice of driver stays
    }
    // Reached only when preparation succeeded, so a failed wave setup leaves the choice open for
    // another attempt.
    p.settled = true;
    p.kind = kind;
    return conf;
}

}  // namespace

struct AudioDevice::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Non-null also marks the device as a loopback one: Advance and the description both test it.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // set for the loopback fallback
    // Frames owed to the loopback mixer, including the fraction left over from earlier calls.
    double pendingFrames = 0;
    std::vector<int16_t> scratch;
    // Keyed by address without owning the clip, so a clip has to be forgotten before its memory is
    // reused.
    std::map<const AudioClip*, ALuint> buffers;
};

Result<std::unique_ptr<AudioDevice>> AudioDevice::Open(const AudioOutput& output, bool headless) {
    using Kind = AudioOutput::Kind;
    if (!BR_ASSERT(current_ == nullptr, "one audio device at a time"))
        return Error{"audio: a device is open already"};
    Kind kind = output.kind;
    // Auto is resolved before Settle, which therefore records the real choice.
    if (kind == Kind::Auto) kind = headless ? Kind::Null : Kind::Device;
    auto conf = Settle(kind, output.waveFile);
    if (!conf) return Error{conf.error()};

    auto s = std::make_unique<State>();
    s->device = alcOpenDevice(nullptr);
    // The settings have been read by now, so the file goes whether or not the device opened.
    if (!conf.value().empty()) {
        std::error_code ignored;
        std::filesystem::remove(conf.value(), ignored);
    }
    const ALCint* attributes = nullptr;
    // The loopback device needs its output format spelled out. Mono 16-bit means one int16_t per
    // frame, which is what Advance's scratch buffer is sized for.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_MONO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_SHORT_SOFT,
                                         ALC_FREQUENCY,
                                         kLoopbackRate,
                                         0};
    if (!s->device) {
        // No silent fallback here: the caller asked for a file and would otherwise get none
        // without being told.
        if (kind == Kind::WaveFile)
            return Error{"audio: OpenAL's wave output cannot write " + output.waveFile.string()};
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        s->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        // Both extension functions are needed, since a loopback device makes no progress unless
        // someone renders from it.
        if (openLoopback && s->renderSamples) s->device = openLoopback(nullptr);
        if (!s->device) return Error{"audio: OpenAL opens no device, not even a silent one"};
        attributes = loopbackAttributes;
        Log::Line("audio: no sound device can be opened; the game's sound is mixed silently");
    }
    s->context = alcCreateContext(s->device, attributes);
    // State has no destructor that closes these handles, so this path releases them itself,
    // context before device.
    if (!s->context || !alcMakeContextCurrent(s->context)) {
        if (s->context) alcDestroyContext(s->context);
        alcCloseDevice(s->device);
        return Error{"audio: OpenAL cannot make a context on its device"};
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);

    std::unique_ptr<AudioDevice> device(new AudioDevice(std::move(s)));
    const ALCchar* spec = alcGetString(device->s_->device, ALC_DEVICE_SPECIFIER);
    device->description_ = std::string("OpenAL Soft: ") + (spec ? spec : "device") +
                           (device->s_->renderSamples ? " (silent loopback)" : "");
    return device;
}

AudioDevice::AudioDevice(std::unique_ptr<State> state) : s_(std::move(state)) {
    current_ = this;
}

// The order matters: buffers are deleted while the context is still current, the context is
// released before it is destroyed, and the device closes last.
AudioDevice::~AudioDevice() {
    for (auto& [clip, buffer] : s_->buffers)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s_->context);
    alcCloseDevice(s_->device);
    if (current_ == this) current_ = nullptr;
}

unsigned AudioDevice::BufferOf(const AudioClip& clip) {
    if (auto it = s_->buffers.find(&clip); it != s_->buffers.end()) return it->second;
    // Clears any error left by earlier calls, so the check below reports only on this buffer.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& data = clip.data();
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 ALsizei(data.size() * sizeof(int16_t)), clip.frequency());
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Line("audio: OpenAL refuses the samples of {} (error {:#x})", clip.name(),
                  unsigned(error));
        if (buffer) alDeleteBuffers(1, &buffer);
        // A refusal is not remembered, so the next call for this clip tries again and logs again.
        return 0;
    }
    s_->buffers[&clip] = buffer;
    return buffer;
}

void AudioDevice::ForgetClip(const AudioClip& clip) {
    auto it = s_->buffers.find(&clip);
    if (it == s_->buffers.end()) return;
    alDeleteBuffers(1, &it->second);
    s_->buffers.erase(it);
}

// Renders whole frames and carries the fraction over, so rounding does not make the sound drift
// from game time. At 1/60 s a call owes 367.5 frames: the first renders 367 and keeps 0.5, the
// second renders 368.
void AudioDevice::Advance(double seconds) {
    if (!s_->renderSamples || seconds <= 0) return;
    s_->pendingFrames += seconds * kLoopbackRate;
    constexpr size_t kChunk = 1024;
    s_->scratch.resize(kChunk);
    // Long steps are split to fit the scratch buffer: 0.1 s is 2205 frames, rendered as 1024, 1024
    // and 157. The mixed samples are overwritten each time and never read.
    while (s_->pendingFrames >= 1) {
        size_t frames = std::min(kChunk, size_t(s_->pendingFrames));
        s_->renderSamples(s_->device, s_->scratch.data(), ALCsizei(frames));
        s_->pendingFrames -= double(frames);
    }
}

}  // namespace br
