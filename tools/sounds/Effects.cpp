// The effects: short, bright and round, like the toys the game is made of. Each recipe is a
// few layers: a tone that carries the pitch, a noise that carries the texture, and a chime or
// a thump where the moment needs weight or sparkle.

#include <cmath>
#include <tuple>

#include "Sounds.h"

namespace synth {
namespace {

// ---- layers ---------------------------------------------------------------------------------

// A glockenspiel-like ding: a sine with the bar's inharmonic partials fading faster above it.
// Partials above the highest frequency the file holds are left out rather than folded back.
Signal Chime(double hz, double seconds, double decay = 0.25) {
    Signal s = Tone(seconds, Constant(hz), Shape::Sine, Pluck(0.002, decay));
    for (auto [ratio, gain, speed] : {std::tuple{2.76, 0.3, 0.35}, std::tuple{5.40, 0.12, 0.15}})
        if (hz * ratio < 0.45 * kRate)
            Mix(s, Tone(seconds, Constant(hz * ratio), Shape::Sine, Pluck(0.001, decay * speed)), 0,
                gain);
    return s;
}

// A pitched blip gliding from f0 to f1.
Signal Blip(double f0, double f1, double seconds, Shape shape, double decay, double duty = 0.5) {
    Signal s = Tone(seconds, Glide(f0, f1, seconds), shape, Pluck(0.002, decay), duty);
    if (shape == Shape::Square || shape == Shape::Saw)
        Filter(s, Pass::Low, Constant(std::max(f0, f1) * 4), 0.7);
    return s;
}

// A low pitch drop, felt more than heard.
Signal Thump(double f0, double f1, double seconds, double decay) {
    return Tone(seconds, Glide(f0, f1, seconds * 0.6), Shape::Sine, Pluck(0.003, decay));
}

// Air moving: noise through a band that sweeps from f0 up to peakHz and down to f1.
Signal Whoosh(double seconds, double f0, double peakHz, double f1, uint32_t seed) {
    const double half = seconds * 0.45;
    Signal s = Noise(
        seconds, [=](double t) { return std::sin(3.14159265 * t / seconds); }, seed);
    Filter(
        s, Pass::Band,
        [=](double t) {
            return t < half ? Glide(f0, peakHz, half)(t)
                            : Glide(peakHz, f1, seconds - half)(t - half);
        },
        1.4);
    return s;
}

// A few high chimes on the notes of a major pentatonic scale, scattered over `seconds`.
Signal Sparkle(int count, double seconds, double rootMidi, uint32_t seed) {
    static constexpr int kPentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};
    Signal s = Silence(seconds + 0.4);
    uint32_t x = seed;
    auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    for (int i = 0; i < count; ++i) {
        double at = seconds * i / count + (next() % 1000) / 1000.0 * seconds / count * 0.5;
        double note = rootMidi + kPentatonic[next() % 8];
        Mix(s, Chime(MidiToHz(note), 0.4, 0.09), at, 0.6 - 0.3 * i / count);
    }
    return s;
}

// A rising run of chimes, one per note, `step` seconds apart.
Signal Arpeggio(std::initializer_list<double> notes, double step, double ring, double decay) {
    Signal s;
    double at = 0;
    for (double n : notes) {
        Mix(s, Chime(MidiToHz(n), ring, decay), at, 1);
        at += step;
    }
    return s;
}

// A soft brass-like chord: detuned saws through a closing low pass.
Signal Chord(std::initializer_list<double> notes, double seconds) {
    Signal s = Silence(seconds);
    for (double n : notes)
        for (double detune : {-0.08, 0.08}) {
            Signal v = Tone(seconds, Constant(MidiToHz(n + detune)), Shape::Saw,
                            Adsr(0.02, 0.25, 0.6, seconds * 0.5, seconds * 0.45));
            Mix(s, v, 0, 0.5 / double(notes.size()));
        }
    Filter(s, Pass::Low, Glide(4500, 1200, seconds), 0.8);
    return s;
}

// Every effect ends the same way: centred, faded at both ends and set to its level.
Signal Finish(Signal s, double peak, double fadeOut = 0.01) {
    RemoveDc(s);
    Fade(s, 0.002, fadeOut);
    Normalize(s, peak);
    return s;
}

// ---- the effects --------------------------------------------------------------------------

// Two light footfalls in a loop: a soft thump and a scuff each, the second a little lower.
Signal Run() {
    const double loop = 0.64;
    Signal s = Silence(loop);
    for (int step = 0; step < 2; ++step) {
        const double at = step * loop / 2;
        const double lift = step == 0 ? 1.0 : 0.9;
        Mix(s, Thump(140 * lift, 70 * lift, 0.12, 0.035), at, 0.9, true);
        Signal scuff = Noise(0.08, Pluck(0.004, 0.02), 11 + step);
        Filter(scuff, Pass::Band, Constant(2200 * lift), 1.2);
        Mix(s, scuff, at + 0.005, 0.6, true);
    }
    Normalize(s, 0.45);  // no fades or filters that would break the seam
    return s;
}

Signal GiftJump() {
    Signal s =
        Tone(0.22, Glide(320, 760, 0.12), Shape::Triangle, Pluck(0.004, 0.07), 0.5, 18, 0.03);
    Mix(s, Thump(180, 90, 0.08, 0.02), 0, 0.5);
    return Finish(s, 0.5, 0.04);
}

Signal FinishLine() {
    Signal s = Arpeggio({72, 76, 79, 84}, 0.08, 0.7, 0.22);
    Mix(s, Chord({60, 64, 67, 72}, 0.9), 0.24, 0.8);
    Mix(s, Sparkle(6, 0.5, 84, 7), 0.3, 0.5);
    return Finish(s, 0.8, 0.15);
}

Signal Jump() {
    Signal s = Blip(260, 720, 0.2, Shape::Square, 0.08, 0.25);
    Mix(s, Whoosh(0.18, 600, 2400, 1500, 3), 0, 0.25);
    return Finish(s, 0.55, 0.04);
}

// The laser: a bright zap that falls in pitch, with a fizz on top.
Signal Shot() {
    Signal s = Tone(0.16, Glide(1700, 380, 0.14), Shape::Square, Pluck(0.002, 0.05), 0.3);
    Filter(s, Pass::Low, Glide(6000, 1500, 0.16), 0.9);
    Signal fizz = Noise(0.1, Pluck(0.001, 0.025), 5);
    Filter(fizz, Pass::High, Constant(4000));
    Mix(s, fizz, 0, 0.25);
    return Finish(s, 0.5, 0.03);
}

// A round "poof" rather than a blast: a thump, noise closing from bright to dull, and a pop.
Signal Explosion() {
    Signal s = Thump(110, 38, 0.5, 0.16);
    Signal body = Noise(0.85, Pluck(0.004, 0.2), 17);
    Filter(body, Pass::Low, Glide(5000, 180, 0.7), 0.9);
    Mix(s, body, 0, 1.1);
    Mix(s, Blip(900, 300, 0.06, Shape::Sine, 0.02), 0, 0.4);
    return Finish(s, 0.85, 0.2);
}

// A blob being hit: a wet, falling "bloop" with a splash of noise.
Signal HitEnemy() {
    Signal s = Tone(0.2, Glide(620, 160, 0.15), Shape::Sine, Pluck(0.002, 0.06), 0.5, 30, 0.06);
    Signal splat = Noise(0.12, Pluck(0.001, 0.03), 23);
    Filter(splat, Pass::Band, Glide(1800, 600, 0.1), 1.5);
    Mix(s, splat, 0, 0.5);
    return Finish(s, 0.6, 0.04);
}

// A fan spinning up: a hum that climbs and air that builds, held a moment at full speed.
Signal FanStart() {
    const double length = 1.1;
    Signal hum = Tone(length, Glide(35, 110, 0.8), Shape::Saw, Adsr(0.3, 0.2, 0.8, 0.3, 0.8));
    Filter(hum, Pass::Low, Glide(200, 700, 0.8), 0.8);
    Signal air = Noise(length, Adsr(0.5, 0.1, 0.9, 0.3, 0.8), 29);
    Filter(air, Pass::Band, Glide(300, 1400, 0.9), 0.9);
    Mix(hum, air, 0, 0.8);
    return Finish(hum, 0.5, 0.25);
}

// Spikes sinking home: a short metallic clank and a click.
Signal SpikeEnd() {
    Signal s = Fm(0.35, Constant(520), 1.41, Glide(4, 0.5, 0.3), Pluck(0.001, 0.07));
    Mix(s, Fm(0.3, Constant(780), 2.13, Glide(3, 0.3, 0.2), Pluck(0.001, 0.05)), 0.02, 0.5);
    Signal click = Noise(0.02, Pluck(0.0005, 0.004), 31);
    Filter(click, Pass::High, Constant(3000));
    Mix(s, click, 0, 0.6);
    return Finish(s, 0.55, 0.06);
}

Signal ClickButton() {
    Signal s = Blip(1400, 900, 0.05, Shape::Sine, 0.012);
    Mix(s, Blip(2600, 2000, 0.02, Shape::Triangle, 0.004), 0, 0.3);
    return Finish(s, 0.45, 0.01);
}

Signal HostageSave() {
    Signal s = Arpeggio({79, 84}, 0.11, 0.6, 0.2);
    Mix(s, Sparkle(5, 0.35, 91, 41), 0.12, 0.35);
    return Finish(s, 0.6, 0.12);
}

// The same rescue, higher and with a cheeky little trill at the top.
Signal HostageSaveGirl() {
    Signal s = Arpeggio({84, 88, 91}, 0.08, 0.5, 0.16);
    Mix(s, Tone(0.3, Constant(MidiToHz(96)), Shape::Triangle, Pluck(0.01, 0.09), 0.5, 14, 0.03),
        0.24, 0.45);
    Mix(s, Sparkle(4, 0.3, 96, 43), 0.2, 0.3);
    return Finish(s, 0.6, 0.12);
}

Signal KnifeThrow(int variant) {
    const double length = 0.2 + 0.03 * variant;
    const double lift = 1 + 0.12 * variant;
    Signal s = Whoosh(length, 500 * lift, 3200 * lift, 1200 * lift, 50 + uint32_t(variant));
    Mix(s, Blip(1800 * lift, 2600 * lift, 0.05, Shape::Sine, 0.015), length * 0.4, 0.15);
    return Finish(s, 0.5, 0.05);
}

// Glass giving way: a bright crack, then shards ringing as they fall, each a short, high bell
// tone with no shared scale (glass is not tuned). The variants differ in pitch, length and
// how the shards are scattered, so bursting a row of panes never repeats one sound.
Signal GlassBreak(int variant) {
    const double length = 0.55 + 0.1 * variant;
    const double lift = 1 + 0.08 * (variant - 2);
    Signal s = Noise(0.09, Pluck(0.0005, 0.025), 140 + uint32_t(variant));
    Filter(s, Pass::High, Constant(2600 * lift), 0.9);
    Mix(s, Thump(240 * lift, 120, 0.08, 0.02), 0, 0.35);
    uint32_t x = 1000u + 17u * uint32_t(variant);
    const auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return double(x >> 8) / double(1u << 24);
    };
    const int shards = 9 + 2 * variant;
    for (int i = 0; i < shards; ++i) {
        const double at = 0.02 + length * 0.8 * std::pow(double(i) / shards, 1.4) + 0.02 * next();
        const double hz = (2400 + 3600 * next()) * lift;
        Signal shard = Fm(0.16, Constant(hz), 1.41 + 0.3 * next(), Pluck(0.0005, 0.03),
                          Pluck(0.0005, 0.035 + 0.03 * next()));
        Mix(s, shard, at, 0.5 * (1 - 0.6 * double(i) / shards));
    }
    Signal tinkle = Noise(length, Pluck(0.01, length * 0.3), 150 + uint32_t(variant));
    Filter(tinkle, Pass::Band, Constant(6000 * lift), 2.5);
    Mix(s, tinkle, 0.03, 0.25);
    return Finish(s, 0.7, 0.08);
}

Signal BoostersShow() {
    Signal s = Whoosh(0.4, 400, 3500, 2800, 61);
    Mix(s, Arpeggio({76, 79, 83, 88}, 0.06, 0.35, 0.1), 0.08, 0.9);
    return Finish(s, 0.5, 0.1);
}

Signal BoostersWin() {
    Signal s = Arpeggio({72, 76, 79, 84, 88}, 0.07, 0.6, 0.2);
    Mix(s, Chord({60, 64, 67}, 0.8), 0.3, 0.7);
    Mix(s, Sparkle(6, 0.4, 88, 67), 0.3, 0.4);
    return Finish(s, 0.65, 0.15);
}

Signal ShopSelectSlot() {
    Signal s = Blip(660, 990, 0.08, Shape::Sine, 0.025);
    Mix(s, Chime(MidiToHz(88), 0.12, 0.04), 0.02, 0.3);
    return Finish(s, 0.45, 0.02);
}

Signal ShopCategory() {
    Signal s = Blip(880, 840, 0.04, Shape::Triangle, 0.01);
    Mix(s, Blip(1320, 1260, 0.05, Shape::Triangle, 0.012), 0.045, 0.8);
    return Finish(s, 0.4, 0.01);
}

// One coin of a count: two quick notes, a fourth apart, as coins have always sounded.
Signal CountMoney() {
    Signal s = Tone(0.045, Constant(MidiToHz(83)), Shape::Square, Constant(0.8), 0.5);
    Mix(s, Tone(0.09, Constant(MidiToHz(88)), Shape::Square, Pluck(0.001, 0.035), 0.5), 0.045);
    Filter(s, Pass::Low, Constant(5000), 0.7);
    return Finish(s, 0.35, 0.02);
}

// A bar filling up: a rising shimmer that lands on a ding.
Signal SkinProgress() {
    Signal s = Tone(0.6, Glide(420, 1260, 0.55), Shape::Triangle, Adsr(0.05, 0.1, 0.7, 0.1, 0.5),
                    0.5, 16, 0.02);
    Mix(s, Chime(MidiToHz(96), 0.5, 0.15), 0.55, 0.7);
    return Finish(s, 0.5, 0.1);
}

// The win sting: a quick fanfare up the major chord and a held, bright chord.
Signal UiWin() {
    Signal s = Silence(0.5);
    double at = 0;
    for (double n : {67.0, 72.0, 76.0}) {
        Signal note = Tone(0.14, Constant(MidiToHz(n)), Shape::Square,
                           Adsr(0.005, 0.05, 0.6, 0.03, 0.1), 0.3);
        Filter(note, Pass::Low, Constant(3500), 0.8);
        Mix(s, note, at, 0.5);
        at += 0.12;
    }
    Mix(s, Chord({72, 76, 79, 84}, 1.0), at, 1.0);
    Mix(s, Chime(MidiToHz(91), 0.8, 0.3), at, 0.5);
    Mix(s, Sparkle(8, 0.6, 91, 71), at + 0.1, 0.35);
    return Finish(s, 0.75, 0.2);
}

Signal ExposedGiftGet() {
    Signal s = Sparkle(9, 0.5, 86, 79);
    Mix(s, Chime(MidiToHz(86), 0.6, 0.2), 0, 0.6);
    return Finish(s, 0.55, 0.15);
}

Signal ExposedGiftOpen() {
    Signal s = Blip(300, 900, 0.07, Shape::Sine, 0.03);
    Signal rustle = Noise(0.15, Pluck(0.002, 0.04), 83);
    Filter(rustle, Pass::High, Constant(2500));
    Mix(s, rustle, 0, 0.4);
    Mix(s, Arpeggio({79, 83, 86, 91}, 0.05, 0.4, 0.12), 0.06, 0.8);
    Mix(s, Sparkle(6, 0.4, 91, 89), 0.2, 0.35);
    return Finish(s, 0.6, 0.15);
}

// A box flipping open: a hollow "thwop", paper, and one small ding.
Signal GiftOpen() {
    Signal s = Tone(0.15, Glide(180, 420, 0.08), Shape::Sine, Pluck(0.002, 0.04));
    Signal paper = Noise(0.2, Pluck(0.005, 0.05), 97);
    Filter(paper, Pass::Band, Constant(3500), 0.8);
    Mix(s, paper, 0.01, 0.35);
    Mix(s, Chime(MidiToHz(84), 0.4, 0.12), 0.08, 0.5);
    return Finish(s, 0.55, 0.1);
}

}  // namespace

std::vector<Sound> Effects() {
    std::vector<Sound> all = {
        {"run", Run(), true},
        {"giftJump", GiftJump()},
        {"finish", FinishLine()},
        {"jump", Jump()},
        {"shot", Shot()},
        {"explosion", Explosion()},
        {"hit_enemy_1", HitEnemy()},
        {"fan_start", FanStart()},
        {"spike_end", SpikeEnd()},
        {"click_button", ClickButton()},
        {"hostage_save", HostageSave()},
        {"hostage_save_girl", HostageSaveGirl()},
        {"UI_Boosters_show", BoostersShow()},
        {"UI_Boosters_win", BoostersWin()},
        {"UI_shop_select_slot", ShopSelectSlot()},
        {"UI_shop_category", ShopCategory()},
        {"UI_count_money", CountMoney()},
        {"UI_skin_progress", SkinProgress()},
        {"UI_win", UiWin()},
        {"UI_exposed_gift_get", ExposedGiftGet()},
        {"UI_Exposed_gift_open", ExposedGiftOpen()},
        {"giftOpen", GiftOpen()},
    };
    for (int variant = 1; variant <= 3; ++variant)
        all.push_back({"knife_throw_" + std::to_string(variant), KnifeThrow(variant)});
    for (int variant = 1; variant <= 3; ++variant)
        all.push_back({"glass_break_" + std::to_string(variant), GlassBreak(variant)});
    return all;
}

}  // namespace synth
