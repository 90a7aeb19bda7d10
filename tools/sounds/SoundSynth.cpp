// br_sound_synth DIR: writes the game's sound effects and music into DIR (assets/sounds) as
// 22050 Hz mono 16-bit WAV files, and prints each one's length and peak. The output is the
// same on every run.

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: br_sound_synth DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "br_sound_synth: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    auto sounds = synth::Effects();
    for (auto& m : synth::Music())
        sounds.push_back(std::move(m));
    for (const auto& s : sounds) {
        const auto file = dir / (s.name + ".wav");
        if (!synth::WriteWav(file, s.signal)) {
            std::fprintf(stderr, "br_sound_synth: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-24s %6.2f s  peak %5.1f dBFS%s\n", s.name.c_str(),
                    double(s.signal.size()) / synth::kRate, 20 * std::log10(synth::Peak(s.signal)),
                    s.loops ? "  (loop)" : "");
    }
    return 0;
}
