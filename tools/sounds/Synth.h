#pragma once
// The building blocks of the game's sounds: oscillators without aliasing, noise that is the
// same on every run, envelopes, a state-variable filter, an echo, and mixing into a buffer
// that may wrap around (for loops that join without a seam). Everything is mono at kRate.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
using Signal = std::vector<float>;
// A value that changes over a sound's life: seconds since its start → value.
using Curve = std::function<double(double t)>;

inline size_t SamplesIn(double seconds) {
    return seconds <= 0 ? 0 : size_t(seconds * kRate + 0.5);
}
inline Curve Constant(double v) {
    return [v](double) { return v; };
}
// From a to b over `seconds`, exponentially (as pitch and loudness are heard), then held.
Curve Glide(double a, double b, double seconds);
// From a to b over `seconds` in a straight line, then held.
Curve Ramp(double a, double b, double seconds);
double MidiToHz(double note);

// Envelopes: a rise over `attack`, then an exponential fall with the given time constant.
Curve Pluck(double attack, double decay);
// Attack, decay to sustain, hold until `length`, release over `release`.
Curve Adsr(double attack, double decay, double sustain, double release, double length);

enum class Shape { Sine, Triangle, Square, Saw };
// A tone `seconds` long whose frequency (Hz) and level follow the curves. `duty` shapes the
// square; `vibratoHz`/`vibratoDepth` (a fraction of the pitch) give it life.
Signal Tone(double seconds, const Curve& hz, Shape shape, const Curve& level, double duty = 0.5,
            double vibratoHz = 0, double vibratoDepth = 0);
// A sine carrier moved by a sine modulator at `ratio` times its frequency: bells and mallets.
Signal Fm(double seconds, const Curve& hz, double ratio, const Curve& index, const Curve& level);
// White noise from a fixed seed, shaped by `level`.
Signal Noise(double seconds, const Curve& level, uint32_t seed);

enum class Pass { Low, Band, High };
// A resonant state-variable filter; cutoff follows the curve, q of 0.7 is gentle.
void Filter(Signal& s, Pass pass, const Curve& cutoffHz, double q = 0.7);
void Echo(Signal& s, double delaySeconds, double feedback, double mix);

// Adds `part` at `atSeconds`; with `wrap`, what runs past the end comes round to the start.
void Mix(Signal& into, const Signal& part, double atSeconds, double gain = 1, bool wrap = false);
Signal Silence(double seconds);
// Short fades at both ends, so nothing clicks.
void Fade(Signal& s, double inSeconds, double outSeconds);
void RemoveDc(Signal& s);
// Scales the whole sound so its loudest sample is `peak` (of full scale).
void Normalize(Signal& s, double peak);
double Peak(const Signal& s);

// 16-bit PCM mono WAV; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Signal& s);

}  // namespace synth
