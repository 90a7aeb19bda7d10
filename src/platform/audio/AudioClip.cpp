/*
 * Decodes WAV bytes into clips of interleaved 16-bit samples. Load and the registered ".wav"
 * loader both go through ReadWav, which reads the file whole and passes it to FromWav; that walks
 * the chunks, has ReadFormat check the format, and hands the copied samples to FromSamples, which
 * builds the object. Failures travel back as an Error whose text states what was expected,
 * prefixed with the file's name. A clip's destructor tells the open audio device to drop the
 * buffer made from it.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <optional>

#include "platform/audio/AudioDevice.h"
#include "platform/content/Assets.h"
#include "platform/util/Assert.h"

namespace br {
namespace {

// Builds the value byte by byte, low byte first, so neither the host's byte order nor the
// pointer's alignment matters. The bytes 0x22 0x56 give 0x5622, which is 22050.
uint16_t U16(const std::byte* p) {
    return uint16_t(unsigned(p[0]) | unsigned(p[1]) << 8);
}
uint32_t U32(const std::byte* p) {
    return uint32_t(U16(p)) | uint32_t(U16(p + 2)) << 16;
}
// Compares exactly four bytes, so the caller must have checked that four are there.
bool Is(const std::byte* p, const char* fourcc) {
    return std::memcmp(p, fourcc, 4) == 0;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by every KSDATAFORMAT_SUBTYPE GUID; the first two bytes name the format.
constexpr unsigned char kSubtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Format {
    int channels = 0;
    int frequency = 0;
};

// The "fmt " chunk, or the reason it is not one this program plays.
Result<Format> ReadFormat(std::span<const std::byte> chunk) {
    // Every fixed offset read below, up to bytes 14 and 15, relies on this check; the extensible
    // fields need the longer one further down.
    if (chunk.size() < 16)
        return Error{"a format chunk of at least 16 bytes (it has " + std::to_string(chunk.size()) +
                     ")"};
    const std::byte* p = chunk.data();
    uint16_t tag = U16(p);
    if (tag == kFormatExtensible) {
        if (chunk.size() < 40) return Error{"a complete extensible format chunk"};
        // An extensible chunk keeps the real format in the GUID at byte 24: two bytes of format
        // tag, then the shared 14-byte tail. Both must match for the samples to count as PCM.
        if (U16(p + 24) != kFormatPcm || std::memcmp(p + 26, kSubtypeTail, 14) != 0)
            return Error{"PCM samples (the extensible format names another encoding)"};
    } else if (tag != kFormatPcm) {
        return Error{"PCM samples (format " + std::to_string(tag) + " is not PCM)"};
    }
    Format f{U16(p + 2), int(U32(p + 4))};
    uint16_t blockAlign = U16(p + 12), bits = U16(p + 14);
    if (f.channels != 1 && f.channels != 2)
        return Error{"one or two channels (it has " + std::to_string(f.channels) + ")"};
    if (bits != 16) return Error{"16-bit samples (they are " + std::to_string(bits) + "-bit)"};
    // A stored rate too big for int turns negative in the cast above, so the lower bound refuses
    // it too.
    if (f.frequency < 1000 || f.frequency > 192000)
        return Error{"a sample rate from 1000 to 192000 Hz (it is " + std::to_string(f.frequency) +
                     ")"};
    // One frame is two bytes per channel: 2 for mono, 4 for stereo. Any other value contradicts
    // the fields already checked.
    if (blockAlign != f.channels * 2) return Error{"a block size that fits 16-bit samples"};
    return f;
}

Result<std::shared_ptr<AudioClip>> ReadWav(const std::filesystem::path& file,
                                           const std::string& where) {
    // A sound of the game is a few seconds long; far bigger is not a sound of ours.
    constexpr uintmax_t kLargest = 64u << 20;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Error{where + ": cannot be read"};
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Error{where + ": cannot be read"};
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kLargest) return Error{where + ": a sound of at most 64 MB"};
    std::ifstream in(file, std::ios::binary);
    std::vector<char> raw(static_cast<size_t>(size));
    // A file that could not be opened, or that yields fewer bytes than its reported size, fails
    // here. An empty file passes and is refused by FromWav's length check.
    if (!in.read(raw.data(), std::streamsize(raw.size()))) return Error{where + ": cannot be read"};
    return AudioClip::FromWav(std::as_bytes(std::span(raw)), where);
}

}  // namespace

Result<std::shared_ptr<AudioClip>> AudioClip::FromWav(std::span<const std::byte> bytes,
                                                      const std::string& where) {
    auto fail = [&](const std::string& expected) {
        return Result<std::shared_ptr<AudioClip>>(Error{where + ": " + expected});
    };
    if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE"))
        return fail("a WAV file (RIFF/WAVE)");

    std::optional<Format> format;
    // A view into the caller's bytes, not a copy; the samples are copied out before this function
    // returns.
    std::span<const std::byte> samples;
    bool haveData = false;
    size_t at = 12;
    // Each pass needs a full 8-byte chunk header, so a shorter tail is ignored. Format and data
    // may come in either order, unknown chunks are skipped, and a repeated chunk replaces the
    // earlier one.
    while (at + 8 <= bytes.size()) {
        const std::byte* header = bytes.data() + at;
        const size_t size = U32(header + 4);
        // Cannot wrap below zero, because the loop condition holds. Comparing the size with what
        // is left also avoids adding an unchecked size to the offset.
        const size_t left = bytes.size() - at - 8;
        if (size > left) {
            return fail(Is(header, "data")
                            ? "the " + std::to_string(size) + " bytes its data chunk promises (" +
                                  std::to_string(left) + " are there: the file is cut short)"
                            : "chunks that end inside the file (one runs past the end)");
        }
        auto body = bytes.subspan(at + 8, size);
        if (Is(header, "fmt ")) {
            auto f = ReadFormat(body);
            if (!f) return fail(f.error());
            format = f.value();
        } else if (Is(header, "data")) {
            samples = body;
            haveData = true;
        }
        // A 5-byte chunk at offset 12 puts the next header at 12 + 8 + 5 + 1 = 26. If the last
        // chunk lacks its padding byte, the offset passes the end and the loop stops.
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (!format) return fail("a format chunk");
    if (!haveData) return fail("a data chunk");
    const size_t frameBytes = size_t(format->channels) * 2;
    if (samples.empty()) return fail("some samples (the data chunk is empty)");
    // A stereo frame is 4 bytes, so 10 bytes of data would leave half a frame and are refused.
    if (samples.size() % frameBytes != 0)
        return fail("whole sample frames (the data chunk ends inside one: cut short)");

    std::vector<int16_t> data(samples.size() / 2);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = int16_t(U16(samples.data() + 2 * i));
    std::string name = std::filesystem::path(where).stem().string();
    return FromSamples(std::move(name), format->channels, format->frequency, std::move(data));
}

Result<std::shared_ptr<AudioClip>> AudioClip::Load(const std::filesystem::path& file) {
    return ReadWav(file, file.string());
}

// Callers must pass whole frames: samples() divides by the channel count and length() by the
// frequency. FromWav has checked all of this before it calls.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples) {
    BR_ASSERT((channels == 1 || channels == 2) && frequency > 0 && !samples.empty() &&
                  samples.size() % size_t(channels) == 0,
              "a clip of whole frames of one or two channels");
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->data_ = std::move(samples);
    return clip;
}

void AudioClip::RegisterLoader(Assets& assets) {
    assets.RegisterLoader(".wav",
                          [](const std::filesystem::path& file,
                             const std::string& key) -> Result<std::shared_ptr<Asset>> {
                              // Errors name the asset key rather than the path on disk.
                              auto clip = ReadWav(file, "assets/" + key);
                              if (!clip) return Error{clip.error()};
                              return std::shared_ptr<Asset>(clip.value());
                          });
}

// The device finds buffers by clip address, so an entry left behind could give this clip's sound
// to a later clip at the same address. With no device open there is nothing to drop.
AudioClip::~AudioClip() {
    if (AudioDevice* device = AudioDevice::current()) device->ForgetClip(*this);
}

}  // namespace br
