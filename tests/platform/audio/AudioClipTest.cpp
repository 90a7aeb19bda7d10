/*
 * Checks the WAV reader with byte images built in memory, which must either parse or be refused
 * with a fitting reason, and then measures the sound files the game plays. The first two tests
 * hand bytes straight to AudioClip::FromWav, so they need neither an engine nor a file on disk.
 * The last one loads through the asset store of a TestWorld, where the clip loader has to be
 * registered before the first Load. It judges the decoded samples by format, length, peak, average
 * level and the values at both ends.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "WavFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "support/TestWorld.h"

namespace br {
namespace {

using wav::Bytes;

TEST(AudioClip, ReadsMonoStereoAndExtensiblePcm) {
    // The list includes both ends of the 16-bit range, so a slip in sign or byte order shows up
    // when the samples are compared one by one.
    auto mono = AudioClip::FromWav(wav::Mono16({0, 1000, -1000, 32767, -32768}, 44100), "a.wav");
    ASSERT_TRUE(mono.ok()) << mono.error();
    EXPECT_EQ(mono.value()->channels(), 1);
    EXPECT_EQ(mono.value()->frequency(), 44100);
    EXPECT_EQ(mono.value()->data(), (std::vector<int16_t>{0, 1000, -1000, 32767, -32768}));
    // The clip is named after the file without its extension.
    EXPECT_EQ(mono.value()->name(), "a");

    // Stereo, with a chunk of other data ahead of the samples and an odd-sized one padded.
    Bytes stereo = wav::Riff({wav::Chunk("fmt ", wav::Format(1, 2, 22050, 16)),
                              wav::Chunk("LIST", Bytes(3, std::byte{'x'})),
                              wav::Chunk("data", wav::Samples({1, 2, 3, 4, 5, 6}))});
    // The 3-byte LIST chunk occupies 4 bytes of body once padded. A reader that moved on by the
    // bare size would look for the data chunk one byte too early.
    auto s = AudioClip::FromWav(stereo, "s.wav");
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s.value()->channels(), 2);
    // samples() counts frames, not single values: 6 values over 2 channels make 3.
    EXPECT_EQ(s.value()->samples(), 3u);

    // What OpenAL Soft's wave writer and many editors produce.
    Bytes ext = wav::Format(0xFFFE, 1, 22050, 16);
    // The extension's own length: 22 bytes follow this field, 2 + 4 + 16. The format tag no longer
    // says PCM by itself, so the reader has to look into these bytes to accept the file.
    wav::Put16(ext, 22);
    wav::Put16(ext, 16);
    wav::Put32(ext, 4);
    const unsigned char pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (unsigned char c : pcm)
        ext.push_back(std::byte(c));
    auto e = AudioClip::FromWav(
        wav::Riff({wav::Chunk("fmt ", ext), wav::Chunk("data", wav::Samples({7, 8}))}), "e.wav");
    ASSERT_TRUE(e.ok()) << e.error();
    EXPECT_EQ(e.value()->samples(), 2u);
}

TEST(AudioClip, DamagedFilesAreRefusedWithTheirReason) {
    const Bytes good = wav::Mono16({100, 200, 300, 400});
    Bytes lying = good;  // the data chunk claims more than the file holds
    // Bytes 40 to 43 hold the data chunk's size: 12 bytes of RIFF header, 24 of format chunk and
    // the 4-letter chunk name come first. Stored low byte first, FF FF FF 7F reads as 2147483647,
    // far beyond the 8 bytes of samples that are there.
    lying[40] = std::byte{0xFF};
    lying[41] = std::byte{0xFF};
    lying[42] = std::byte{0xFF};
    lying[43] = std::byte{0x7F};
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // The data sizes keep other faults out of the way. Six channels get 12 bytes, exactly one
    // frame of 6 x 2, so only the channel count is wrong. The half frame has 6 bytes where a
    // stereo frame takes 4, which makes one and a half.
    const Case cases[] = {
        {"empty", {}, "a WAV file"},
        {"text", Bytes(64, std::byte{'a'}), "a WAV file"},
        {"cut in the samples", Bytes(good.begin(), good.end() - 3), "cut short"},
        {"a huge data size", lying, "cut short"},
        {"no format", wav::Riff({wav::Chunk("data", wav::Samples({1, 2}))}), "a format chunk"},
        {"no samples", wav::Riff({wav::Chunk("fmt ", wav::Format(1, 1, 22050, 16))}),
         "a data chunk"},
        {"empty samples", wav::Mono16({}), "some samples"},
        {"8-bit",
         wav::Riff({wav::Chunk("fmt ", wav::Format(1, 1, 22050, 8)), wav::Chunk("data", Bytes(4))}),
         "16-bit"},
        {"float",
         wav::Riff(
             {wav::Chunk("fmt ", wav::Format(3, 1, 22050, 16)), wav::Chunk("data", Bytes(4))}),
         "PCM"},
        {"six channels",
         wav::Riff(
             {wav::Chunk("fmt ", wav::Format(1, 6, 22050, 16)), wav::Chunk("data", Bytes(12))}),
         "one or two channels"},
        {"no sample rate",
         wav::Riff({wav::Chunk("fmt ", wav::Format(1, 1, 0, 16)), wav::Chunk("data", Bytes(4))}),
         "sample rate"},
        {"half a frame",
         wav::Riff(
             {wav::Chunk("fmt ", wav::Format(1, 2, 22050, 16)), wav::Chunk("data", Bytes(6))}),
         "whole sample frames"},
        {"short format", wav::Riff({wav::Chunk("fmt ", Bytes(10)), wav::Chunk("data", Bytes(4))}),
         "at least 16 bytes"},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::FromWav(c.bytes, "assets/sounds/bad.wav");
        ASSERT_FALSE(clip.ok()) << c.what;
        // rfind with position 0 matches only at the very start, so the message must open with the
        // full path as it was passed in.
        EXPECT_EQ(clip.error().rfind("assets/sounds/bad.wav: ", 0), 0u) << clip.error();
        EXPECT_NE(clip.error().find(c.reason), std::string::npos) << c.what << ": " << clip.error();
        EXPECT_EQ(clip.error().find('\n'), std::string::npos) << clip.error();
    }
    // Every cut of a good file is refused, none read past its end.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(
            AudioClip::FromWav(Bytes(good.begin(), good.begin() + long(n)), "cut.wav").ok())
            << n << " bytes";
}

// The sounds the game plays, by the names it plays them under.
TEST(SoundAssets, EveryGameSoundLoadsCleanShortAndAudible) {
    const char* effects[] = {"run",
                             "giftJump",
                             "finish",
                             "jump",
                             "shot",
                             "explosion",
                             "hit_enemy_1",
                             "fan_start",
                             "spike_end",
                             "click_button",
                             "hostage_save",
                             "hostage_save_girl",
                             "knife_throw_1",
                             "knife_throw_2",
                             "knife_throw_3",
                             "glass_break_1",
                             "glass_break_2",
                             "glass_break_3",
                             "UI_Boosters_show",
                             "UI_Boosters_win",
                             "UI_shop_select_slot",
                             "UI_shop_category",
                             "UI_count_money",
                             "UI_skin_progress",
                             "UI_win",
                             "UI_exposed_gift_get",
                             "UI_Exposed_gift_open",
                             "giftOpen"};
    const char* music[] = {"win", "win_bonus"};
    // "run" is listed among the effects and keeps their 2 s limit, but it repeats, so its seam is
    // tested instead of its silence at the ends.
    const std::set<std::string> loops = {"run", "win", "win_bonus"};
    TestWorld world{{.boot = false}};
    AudioClip::RegisterLoader(world.engine().assets());
    // A failed ASSERT returns from this lambda only, so one sound that does not load leaves the
    // others still checked.
    auto check = [&](const std::string& name, float longest) {
        auto clip = world.engine().assets().Load<AudioClip>("sounds/" + name + ".wav");
        ASSERT_TRUE(clip.ok()) << clip.error();
        const auto& d = clip.value()->data();
        EXPECT_EQ(clip.value()->frequency(), 22050) << name;
        EXPECT_EQ(clip.value()->channels(), 1) << name;
        EXPECT_LE(clip.value()->length(), longest) << name;
        int peak = 0;
        double energy = 0;
        for (int16_t s : d) {
            peak = std::max(peak, std::abs(int(s)));
            // Summed as double: a single square can reach about 1.07e9, so an int total would
            // overflow after two loud samples.
            energy += double(s) * s;
        }
        // Level as a fraction of full scale. The 0.01 asked for below corresponds to a steady
        // sample value of about 328, which catches a file that is near silence apart from one
        // spike.
        const double rms = std::sqrt(energy / double(d.size())) / 32768.0;
        EXPECT_LT(peak, 32000) << name << " clips";
        EXPECT_GT(peak, 8000) << name << " is too quiet to hear over the music";
        EXPECT_GT(rms, 0.01) << name;
        if (loops.contains(name)) {
            // The end runs on into the start without a click.
            EXPECT_LT(std::abs(int(d.back()) - int(d.front())), 1500) << name << " seam";
        } else {
            // A one-shot sound starts from and returns to silence, so a first or last sample far
            // from zero is a jump the ear hears. 500 is about 1.5% of full scale.
            EXPECT_LT(std::abs(int(d.front())), 500) << name << " starts with a click";
            EXPECT_LT(std::abs(int(d.back())), 500) << name << " ends with a click";
        }
    };
    for (const char* e : effects)
        check(e, 2.0f);
    for (const char* m : music)
        check(m, 10.0f);
}

}  // namespace
}  // namespace br
