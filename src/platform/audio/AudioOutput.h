#pragma once
// Where the game's sound goes. OpenAL Soft settles on one kind of output for the whole
// process when the first device opens, so the first audio system to start decides.

#include <filesystem>

namespace br {

struct AudioOutput {
    enum class Kind {
        Auto,      // the sound card in a window; no output when headless
        Device,    // the sound card (or what ALSOFT_DRIVERS names)
        Null,      // OpenAL Soft's null backend: mixed in real time, heard by nobody
        WaveFile,  // OpenAL Soft's wave backend: what would be heard, written to `waveFile`
    };
    Kind kind = Kind::Auto;
    // 22050 Hz mono 16-bit, so tests can read it back as a clip.
    std::filesystem::path waveFile;
};

}  // namespace br
