/*
 * Builds sounds as plain float buffers and writes them out as WAV. Tone, Fm and Noise each make a
 * new buffer, read their curves at i / kRate seconds for every sample and finish with EndSoftly;
 * the other effects then rework a buffer in place. Nothing is kept between calls: phases, filter
 * memory and noise state are locals that start afresh, so equal arguments give equal samples.
 * Layers may add up past full scale, which WriteWav clips, so Normalize belongs after the last
 * Mix.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {
namespace {

constexpr double kTau = 6.283185307179586;

// Corrects a naive step in a waveform so it stops aliasing (polynomial band-limited step).
double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase covered by one sample, so just the samples next to
    // the step change. With dt 0.1, t 0.05 gives -0.25 and t 0.95 gives +0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A triangle built from its odd harmonics, only those the file can hold: the sharp corners of
// a drawn triangle would fold back as a whistle above high notes.
double Triangle(double phase, double hz) {
    double v = 0;
    // At 1000 Hz the limit of 9922.5 Hz keeps harmonics 1 to 9 and drops the 11th; the alternating
    // sign is what makes the sum a triangle.
    for (int n = 1, sign = 1; n <= 63 && n * hz < 0.45 * kRate; n += 2, sign = -sign)
        v += sign * std::sin(kTau * n * phase) / (n * n);
    // The odd 1/n² terms add up to π²/8, so this factor of 8/π² brings the peak to about 1.
    return v * 8 / (kTau * kTau / 4);
}

// A layer cut off while it still sounds would click; the last few milliseconds fall to zero.
void EndSoftly(Signal& s) {
    const size_t n = std::min(s.size(), SamplesIn(0.005));
    for (size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= float(double(i) / double(n));
}

}  // namespace

// Works by the ratio b / a, so both must be non-zero and of one sign. Halfway from 130 to 45 it
// gives about 76.5, not 87.5.
Curve Glide(double a, double b, double seconds) {
    return [=](double t) {
        if (t >= seconds || seconds <= 0) return b;
        return a * std::pow(b / a, t / seconds);
    };
}

Curve Ramp(double a, double b, double seconds) {
    return [=](double t) {
        if (t >= seconds || seconds <= 0) return b;
        return a + (b - a) * t / seconds;
    };
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// An attack of 0 skips the rise and its division, but decay must not be 0. The level is down to
// about 0.37 one decay after the peak.
Curve Pluck(double attack, double decay) {
    return [=](double t) {
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / decay);
    };
}

Curve Adsr(double attack, double decay, double sustain, double release, double length) {
    return [=](double t) {
        double v;
        if (t < attack)
            v = t / attack;
        else if (t < attack + decay)
            v = 1 - (1 - sustain) * (t - attack) / decay;
        else
            v = sustain;
        // The release scales whatever level the note has reached, so a note shorter than its
        // attack and decay lets go without a jump. The tone must last at least length + release to
        // be heard out.
        if (t > length) v *= std::max(0.0, 1 - (t - length) / release);
        return v;
    };
}

Signal Tone(double seconds, const Curve& hz, Shape shape, const Curve& level, double duty,
            double vibratoHz, double vibratoDepth) {
    Signal out(SamplesIn(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double f = hz(t) * (1 + vibratoDepth * std::sin(kTau * vibratoHz * t));
        // Phase is summed step by step rather than taken as f * t, so a moving pitch bends without
        // jumps. The cap keeps a step within half a cycle, the most the sample rate can carry.
        const double dt = std::min(f / kRate, 0.5);
        double v = 0;
        switch (shape) {
            case Shape::Sine:
                v = std::sin(kTau * phase);
                break;
            case Shape::Triangle:
                v = Triangle(phase, f);
                break;
            case Shape::Saw:
                v = 2 * phase - 1 - PolyBlep(phase, dt);
                break;
            case Shape::Square:
                // The wave steps up at phase 0 and down at duty, and each step needs its own
                // correction. The fmod moves the second to 0: with duty 0.25, phase 0.25 becomes
                // 0.
                v = (phase < duty ? 1 : -1) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
                break;
        }
        out[i] = float(v * level(t));
        phase += dt;
        phase -= std::floor(phase);
    }
    EndSoftly(out);
    return out;
}

Signal Fm(double seconds, const Curve& hz, double ratio, const Curve& index, const Curve& level) {
    Signal out(SamplesIn(seconds));
    double carrier = 0, modulator = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = hz(t);
        // The index is the swing of the carrier's phase in radians, so as its curve falls the tone
        // loses overtones and nears a plain sine.
        out[i] = float(std::sin(kTau * carrier + index(t) * std::sin(kTau * modulator)) * level(t));
        carrier += f / kRate;
        modulator += f * ratio / kRate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
    EndSoftly(out);
    return out;
}

Signal Noise(double seconds, const Curve& level, uint32_t seed) {
    Signal out(SamplesIn(seconds));
    // This xorshift generator would stay at 0 for ever if it started there, so a zero seed is
    // replaced.
    uint32_t x = seed ? seed : 0x9E3779B9u;
    for (size_t i = 0; i < out.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const double white = double(x) / 2147483648.0 - 1.0;
        out[i] = float(white * level(double(i) / kRate));
    }
    EndSoftly(out);
    return out;
}

void Filter(Signal& s, Pass pass, const Curve& cutoffHz, double q) {
    double ic1 = 0, ic2 = 0;
    const double k = 1 / std::max(q, 0.05);
    for (size_t i = 0; i < s.size(); ++i) {
        // The tangent below runs off to infinity at half the sample rate, so the cutoff stops
        // short of it, at 9922.5 Hz.
        const double fc = std::clamp(cutoffHz(double(i) / kRate), 10.0, 0.45 * kRate);
        const double g = std::tan(kTau / 2 * fc / kRate);
        const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v0 = s[i];
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 are the filter's memory and must be updated after v1 and v2 are both worked
        // out from the old values.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        const double out = pass == Pass::Low ? v2 : pass == Pass::Band ? v1 : v0 - k * v1 - v2;
        s[i] = float(out);
    }
}

void Echo(Signal& s, double delaySeconds, double feedback, double mix) {
    // A delay of 0 would make each sample feed on itself. The buffer isn't lengthened, so repeats
    // past its end are lost; with feedback 0.5 they come at 0.5, 0.25, 0.125, times mix.
    const size_t delay = std::max<size_t>(1, SamplesIn(delaySeconds));
    Signal wet(s.size(), 0);
    for (size_t i = delay; i < s.size(); ++i)
        wet[i] = float((s[i - delay] + wet[i - delay]) * feedback);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(s[i] + mix * wet[i]);
}

void Mix(Signal& into, const Signal& part, double atSeconds, double gain, bool wrap) {
    const size_t start = SamplesIn(atSeconds);
    // Without wrap the buffer grows to hold the part; with wrap its length is fixed and the modulo
    // below carries the tail round, more than once if need be.
    if (!wrap && start + part.size() > into.size()) into.resize(start + part.size(), 0);
    if (into.empty()) return;
    for (size_t i = 0; i < part.size(); ++i)
        into[(start + i) % into.size()] += float(gain * part[i]);
}

Signal Silence(double seconds) {
    return Signal(SamplesIn(seconds), 0);
}

void Fade(Signal& s, double inSeconds, double outSeconds) {
    const size_t in = std::min(s.size(), SamplesIn(inSeconds));
    const size_t out = std::min(s.size(), SamplesIn(outSeconds));
    for (size_t i = 0; i < in; ++i)
        s[i] *= float(double(i) / double(in));
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= float(double(i) / double(out));
}

void RemoveDc(Signal& s) {
    // A gentle high pass at 20 Hz: below hearing, but it keeps the waveform centred.
    double previousIn = 0, previousOut = 0;
    // About 0.9943: a constant offset cancels in v - previousIn, and what is left of it shrinks by
    // this factor each sample.
    const double r = 1 - kTau * 20.0 / kRate;
    for (float& v : s) {
        const double out = v - previousIn + r * previousOut;
        previousIn = v;
        previousOut = out;
        v = float(out);
    }
}

double Peak(const Signal& s) {
    double peak = 0;
    for (float v : s)
        peak = std::max(peak, double(std::abs(v)));
    return peak;
}

void Normalize(Signal& s, double peak) {
    const double now = Peak(s);
    // Silence has no peak to scale by and would divide by zero.
    if (now <= 0) return;
    for (float& v : s)
        v = float(v * peak / now);
}

bool WriteWav(const std::filesystem::path& file, const Signal& s) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    auto u16 = [&](uint16_t v) {
        const char b[2] = {char(v & 0xFF), char(v >> 8)};
        out.write(b, 2);
    };
    auto u32 = [&](uint32_t v) {
        u16(uint16_t(v & 0xFFFF));
        u16(uint16_t(v >> 16));
    };
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : s) {
        // Clamped before the conversion, since 1.2 would scale to 39320, past what 16 bits hold.
        const double scaled = std::clamp(double(v), -1.0, 1.0) * 32767.0;
        u16(uint16_t(int16_t(std::lround(scaled))));
    }
    // Flushing here lets a failed write of buffered data show in the result.
    return bool(out.flush());
}

}  // namespace synth
