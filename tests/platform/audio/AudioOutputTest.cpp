#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ChildRun.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/object/GameObject.h"
#include "support/TestWorld.h"

namespace br {
namespace {

constexpr const char* kWaveVariable = "BR_TEST_WAVE_OUT";

// Steps the engine for `seconds` of wall-clock time: the wave output runs on its own clock.
void PlayFor(TestWorld& world, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The child's half: a looping tone for a while, then Stop, then silence until the device closes.
void PlayIntoWaveFile(const std::filesystem::path& file) {
    TestWorld world{{.boot = false}};
    AudioSystem& audio = AudioSystem::Install(world.engine(), {AudioOutput::Kind::WaveFile, file});
    ASSERT_TRUE(audio.hasOutput()) << audio.outputDescription();
    std::vector<int16_t> tone(11025);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(12000 * std::sin(6.283185307 * 440 * double(i) / 22050));
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::FromSamples("tone", 1, 22050, std::move(tone));
    source->loop = true;
    PlayFor(world, 0.2);
    source->Play();
    PlayFor(world, 0.8);
    source->Stop();
    PlayFor(world, 0.5);
}

// Root-mean-square level of each 50 ms of the clip, as a fraction of full scale.
std::vector<double> Levels(const AudioClip& clip) {
    std::vector<double> out;
    const size_t window = size_t(clip.frequency()) / 20;
    const auto& d = clip.data();
    for (size_t at = 0; at + window <= d.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i)
            sum += double(d[i]) * d[i];
        out.push_back(std::sqrt(sum / double(window)) / 32768.0);
    }
    return out;
}

// OpenAL Soft settles on one output per process, so the sound is made in a child run of this
// same test, pointed at the wave backend, and measured here from the file it wrote.
TEST(AudioOutput, APlayingSourceIsHeardAndAStoppedOneFallsSilent) {
    if (const char* out = std::getenv(kWaveVariable)) {
        PlayIntoWaveFile(out);
        return;
    }
    const auto file =
        std::filesystem::temp_directory_path() / ("br-wave-" + std::to_string(getpid()) + ".wav");
    ASSERT_TRUE(RunThisTestInAChild({std::string(kWaveVariable) + "=" + file.string()}))
        << "the child run failed";

    auto clip = AudioClip::Load(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(clip.ok()) << clip.error();
    const auto levels = Levels(*clip.value());
    ASSERT_GE(levels.size(), 20u) << "about 1.5 s were written";
    int loud = 0;
    for (double l : levels)
        loud += l > 0.05;
    // A 440 Hz tone of 12000 is about 0.26 of full scale; the stop leaves digital silence.
    EXPECT_GE(loud, 10) << "the tone sounded for most of its 0.8 s";
    EXPECT_LT(levels.front(), 0.001) << "nothing before Play";
    for (size_t i = levels.size() - 6; i < levels.size(); ++i)
        EXPECT_LT(levels[i], 0.001) << "sound 50 ms window " << i << " after Stop";
}

// With no sound device, sound is still mixed (into nothing) on the engine's own clock, so a
// clip ends when the game has played its length. The child's drivers are made to fail: the
// wave writer with no file to write cannot open, just as a missing sound card cannot.
TEST(AudioOutput, WithoutADeviceSoundIsMixedSilentlyInGameTime) {
    if (!std::getenv("BR_TEST_NO_DEVICE")) {
        EXPECT_TRUE(RunThisTestInAChild(
            {"BR_TEST_NO_DEVICE=1", "ALSOFT_DRIVERS=wave", "ALSOFT_CONF=/dev/null"}));
        return;
    }
    TestWorld world{{.boot = false}};
    AudioSystem& audio = AudioSystem::Install(world.engine(), {AudioOutput::Kind::Device});
    ASSERT_TRUE(audio.hasOutput()) << audio.outputDescription();
    EXPECT_NE(audio.outputDescription().find("silent"), std::string::npos)
        << audio.outputDescription();
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::FromSamples("blip", 1, 22050, std::vector<int16_t>(2205, 1000));
    source->Play();
    world.Step(5);  // 0.083 s of the clip's 0.1 s
    EXPECT_TRUE(source->isPlaying());
    world.Step(3);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace br
