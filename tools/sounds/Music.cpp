// The two pieces of music: short loops for the end of a level, bright and bouncy, made of a
// mallet melody with an echo, plucked bass, off-beat chord stabs and light drums. Every note is
// mixed into a buffer exactly one loop long, wrapping round at the end, so the loop joins
// without a seam and the last notes ring on into its start.

#include <cmath>

#include "Sounds.h"

namespace synth {
namespace {

struct Note {
    double beat;
    double beats;
    double midi;
    double gain = 1;
};

using Instrument = Signal (*)(double midi, double seconds);

// ---- instruments ------------------------------------------------------------------------

Signal Mallet(double midi, double seconds) {
    const double hz = MidiToHz(midi);
    const double ring = std::max(seconds, 0.35) + 0.5;  // a bar rings on past its note
    Signal s = Tone(ring, Constant(hz), Shape::Sine, Pluck(0.003, 0.22));
    if (hz * 3.93 < 0.45 * kRate)
        Mix(s, Tone(ring, Constant(hz * 3.93), Shape::Sine, Pluck(0.001, 0.04)), 0, 0.22);
    Mix(s, Tone(ring, Constant(hz * 2), Shape::Triangle, Pluck(0.002, 0.1)), 0, 0.15);
    Fade(s, 0, 0.1);
    return s;
}

Signal PulseLead(double midi, double seconds) {
    Signal s = Tone(seconds + 0.12, Constant(MidiToHz(midi)), Shape::Square,
                    Adsr(0.01, 0.08, 0.55, 0.1, seconds), 0.25, 5.5, 0.004);
    Filter(s, Pass::Low, Constant(3200), 0.8);
    return s;
}

Signal Bass(double midi, double seconds) {
    const double hz = MidiToHz(midi);
    Signal s = Tone(seconds + 0.08, Constant(hz), Shape::Triangle, Pluck(0.004, 0.2));
    Signal edge = Tone(seconds + 0.08, Constant(hz), Shape::Saw, Pluck(0.004, 0.08));
    Filter(edge, Pass::Low, Constant(hz * 5), 0.8);
    Mix(s, edge, 0, 0.35);
    Fade(s, 0, 0.08);  // let go at the note's end instead of being cut off
    return s;
}

Signal Stab(double midi, double seconds) {
    Signal s = Tone(seconds + 0.06, Constant(MidiToHz(midi)), Shape::Square,
                    Adsr(0.004, 0.05, 0.35, 0.05, seconds), 0.5);
    Filter(s, Pass::Low, Constant(2000), 0.7);
    return s;
}

Signal Bell(double midi, double) {
    return Fm(0.5, Constant(MidiToHz(midi)), 3.5, Glide(1.5, 0.2, 0.4), Pluck(0.002, 0.12));
}

Signal Kick(double, double) {
    return Tone(0.25, Glide(130, 45, 0.12), Shape::Sine, Pluck(0.002, 0.09));
}

Signal Snare(double, double) {
    Signal s = Noise(0.18, Pluck(0.001, 0.05), 101);
    Filter(s, Pass::Band, Constant(1900), 0.8);
    Mix(s, Tone(0.08, Glide(240, 170, 0.05), Shape::Sine, Pluck(0.001, 0.03)), 0, 0.6);
    return s;
}

Signal Hat(double, double) {
    Signal s = Noise(0.05, Pluck(0.0005, 0.012), 103);
    Filter(s, Pass::High, Constant(7000), 0.7);
    return s;
}

// ---- arrangement ------------------------------------------------------------------------

struct Track {
    Instrument play;
    std::vector<Note> notes;
    double gain;
};

Signal Render(double bpm, double beats, const std::vector<Track>& tracks, double peak) {
    const double beat = 60.0 / bpm;
    Signal loop = Silence(beats * beat);
    for (const Track& t : tracks)
        for (const Note& n : t.notes)
            Mix(loop, t.play(n.midi, n.beats * beat), n.beat * beat, t.gain * n.gain, true);
    Normalize(loop, peak);
    return loop;
}

// Chords as their roots and triads, one to a bar of four beats.
struct Bar {
    double root;                // bass note
    std::vector<double> triad;  // stab notes
};

std::vector<Note> BassLine(const std::vector<Bar>& bars) {
    std::vector<Note> out;
    for (size_t b = 0; b < bars.size(); ++b) {
        const double at = 4.0 * double(b), r = bars[b].root;
        out.insert(out.end(), {{at, 1, r},
                               {at + 1.5, 0.5, r + 12, 0.7},
                               {at + 2, 1, r},
                               {at + 3, 0.5, r + 7, 0.8},
                               {at + 3.5, 0.5, r + 12, 0.7}});
    }
    return out;
}

std::vector<Note> Stabs(const std::vector<Bar>& bars) {
    std::vector<Note> out;
    for (size_t b = 0; b < bars.size(); ++b)
        for (double off : {0.5, 1.5, 2.5, 3.5})
            for (double n : bars[b].triad)
                out.push_back({4.0 * double(b) + off, 0.25, n, 1.0 / 3});
    return out;
}

std::vector<Note> Drums(int bars, bool kick) {
    std::vector<Note> out;
    for (int b = 0; b < bars; ++b)
        for (double at : kick ? std::vector<double>{0, 2, 2.5} : std::vector<double>{1, 3})
            out.push_back({4.0 * b + at, 0.25, 0, at == 2.5 ? 0.6 : 1});
    return out;
}

std::vector<Note> Hats(int bars) {
    std::vector<Note> out;
    for (int i = 0; i < bars * 8; ++i)
        out.push_back({0.5 * i, 0.1, 0, i % 2 ? 1.0 : 0.55});
    return out;
}

// The melody again, a dotted eighth later and quieter: the echo, without a seam.
std::vector<Note> EchoOf(const std::vector<Note>& melody, double gain) {
    std::vector<Note> out;
    for (Note n : melody) {
        n.beat += 0.75;
        n.gain *= gain;
        out.push_back(n);
    }
    return out;
}

// Win: C major, I–V–vi–IV–V, a mallet tune that skips up the chord and falls home.
Signal Win() {
    const std::vector<Bar> bars = {
        {48, {64, 67, 72}}, {43, {62, 67, 71}}, {45, {64, 69, 72}}, {41, {65, 69, 72}}};
    const std::vector<Note> melody = {
        {0, .5, 76},    {.5, .5, 79},   {1, 1, 84},    {2, .5, 83},    {2.5, .5, 79},
        {3, 1, 76},     {4, .5, 74},    {4.5, .5, 79}, {5, 1, 83},     {6, .5, 81},
        {6.5, .5, 79},  {7, 1, 74},     {8, .5, 72},   {8.5, .5, 76},  {9, 1, 81},
        {10, .5, 79},   {10.5, .5, 76}, {11, .5, 72},  {11.5, .5, 76}, {12, .5, 77},
        {12.5, .5, 81}, {13, 1, 84},    {14, .5, 86},  {14.5, .5, 83}, {15, 1, 79},
    };
    return Render(132, 16,
                  {{Mallet, melody, 0.55},
                   {Mallet, EchoOf(melody, 0.3), 0.55},
                   {Bass, BassLine(bars), 0.5},
                   {Stab, Stabs(bars), 0.3},
                   {Kick, Drums(4, true), 0.6},
                   {Snare, Drums(4, false), 0.28},
                   {Hat, Hats(4), 0.12}},
                  0.8);
}

// The bonus level: D major, faster, a pulse lead over the mallets and a bell sparkle.
Signal WinBonus() {
    const std::vector<Bar> bars = {
        {50, {66, 69, 74}}, {47, {66, 71, 74}}, {43, {67, 71, 74}}, {45, {67, 69, 73}}};
    const std::vector<Note> melody = {
        {0, .5, 78},    {.5, .5, 81}, {1, .75, 86},    {1.75, .25, 85}, {2, .5, 83},
        {2.5, .5, 81},  {3, .5, 78},  {3.5, .5, 81},   {4, .5, 78},     {4.5, .5, 83},
        {5, 1, 86},     {6, .5, 85},  {6.5, .5, 83},   {7, 1, 78},      {8, .5, 79},
        {8.5, .5, 83},  {9, .75, 86}, {9.75, .25, 88}, {10, .5, 86},    {10.5, .5, 83},
        {11, 1, 79},    {12, .5, 81}, {12.5, .5, 85},  {13, 1, 88},     {14, .5, 86},
        {14.5, .5, 85}, {15, 1, 81},
    };
    std::vector<Note> sparkle;
    for (size_t b = 0; b < bars.size(); ++b)
        for (int i = 0; i < 8; ++i)
            sparkle.push_back({4.0 * double(b) + 0.5 * i + 0.25, 0.25,
                               bars[b].triad[size_t(i) % 3] + 24, i % 2 ? 0.6 : 1.0});
    return Render(144, 16,
                  {{PulseLead, melody, 0.35},
                   {Mallet, melody, 0.35},
                   {Mallet, EchoOf(melody, 0.3), 0.4},
                   {Bell, sparkle, 0.12},
                   {Bass, BassLine(bars), 0.5},
                   {Stab, Stabs(bars), 0.28},
                   {Kick, Drums(4, true), 0.6},
                   {Snare, Drums(4, false), 0.3},
                   {Hat, Hats(4), 0.14}},
                  0.8);
}

}  // namespace

std::vector<Sound> Music() {
    return {{"win", Win(), true}, {"win_bonus", WinBonus(), true}};
}

}  // namespace synth
