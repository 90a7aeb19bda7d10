/*
 * Builds a WAV file in memory from the inside out: samples and format become chunk bodies, chunks
 * are wrapped with id and size, and Riff joins them under one header. Mono16 does it all for a
 * well-formed file, while the pieces can be combined by hand.
 */
#pragma once
// WAV files built byte by byte, so a test can make exactly the damage it wants to see refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace br::wav {

using Bytes = std::vector<std::byte>;

inline void Put(Bytes& b, const std::string& text) {
    for (char c : text)
        b.push_back(std::byte(c));
}
// Low byte first, whatever the host's byte order. Bits above the lowest 16 are dropped.
inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(std::byte(v & 0xFF));
    b.push_back(std::byte((v >> 8) & 0xFF));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The size leaves out the padding byte: a 3-byte body records 3 but takes 12 bytes in all.
inline Bytes Chunk(const std::string& id, const Bytes& body) {
    Bytes b;
    Put(b, id);
    Put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(std::byte(0));
    return b;
}

inline Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    // Bytes per second: 22050 * 1 * 16 / 8 = 44100.
    Put32(f, rate * channels * bits / 8);
    Put16(f, uint16_t(channels * bits / 8));
    Put16(f, bits);
    return f;
}

inline Bytes Samples(const std::vector<int16_t>& samples) {
    Bytes d;
    for (int16_t s : samples)
        Put16(d, uint16_t(s));
    return d;
}

inline Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    Put(body, "WAVE");
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes file;
    Put(file, "RIFF");
    // Counts "WAVE" and the chunks, not the 8 bytes before them.
    Put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline Bytes Mono16(const std::vector<int16_t>& samples, uint32_t rate = 22050) {
    return Riff({Chunk("fmt ", Format(1, 1, rate, 16)), Chunk("data", Samples(samples))});
}

}  // namespace br::wav
