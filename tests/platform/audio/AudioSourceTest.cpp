/*
 * Plays synthesised sine clips through an installed AudioSystem and judges the outcome by the
 * voices that system reports. Tests built on the fixture make a source, hand it a clip, act on it
 * and then read back the voices it owns. Mixer and listener changes are followed by a step of the
 * world before their effect is read. The last test stands apart from the fixture: it writes
 * sounds, mixers and a prefab to a temporary directory and loads them as game content.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "WavFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/util/Log.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Checked at compile time, so a source that stops meeting HasVolume breaks the build instead of
// failing a test.
static_assert(HasVolume<AudioSource>, "the tween system's volume shortcut works on sources");

// The sample count is truncated: 0.05 s at 22050 gives 1102 samples, not 1102.5. The peak of 12000
// stays well inside int16_t, so the cast cannot overflow.
std::vector<int16_t> Sine(double seconds, double hz = 440, int rate = 22050) {
    std::vector<int16_t> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(12000 * std::sin(6.283185307 * hz * double(i) / rate));
    return s;
}

// The 22050 has to stay equal to Sine's default rate; if only one of them changed, a clip would no
// longer last the seconds asked for.
std::shared_ptr<AudioClip> SineClip(const char* name, double seconds) {
    return AudioClip::FromSamples(name, 1, 22050, Sine(seconds));
}

// The headless engine with sound on OpenAL Soft's null output.
class AudioTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without an output.
    void SetUp() override { ASSERT_TRUE(audio.hasOutput()) << audio.outputDescription(); }
    // The pause flag is static and outlives the fixture; left set by a test that stopped early, it
    // would silence the tests after it.
    void TearDown() override { AudioListener::pause = false; }

    // The source comes back without a clip. With playOnAwake off, enabling it later does not start
    // it, so a test decides when sound begins.
    AudioSource* Speaker(const char* name = "speaker") {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        return source;
    }
    // Returns copies taken at the time of the call, so call it again after a step or a change.
    // Check the size before indexing: a source that is silent has no entry.
    std::vector<AudioSystem::VoiceState> VoicesOf(const AudioSource* s) const {
        std::vector<AudioSystem::VoiceState> out;
        for (auto& v : audio.Voices())
            if (v.owner == s) out.push_back(v);
        return out;
    }

    // Must be declared before `audio`, whose initialiser needs the engine of an already built
    // world.
    TestWorld world{{.boot = false}};
    AudioSystem& audio = AudioSystem::Install(world.engine());
};

TEST_F(AudioTest, PlayPauseStopAndOneShotsOfASource) {
    AudioSource* s = Speaker();
    s->clip = SineClip("hum", 2);
    s->loop = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying()) << "paused";
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    world.Step();
    // One voice, not two: UnPause has to resume the paused voice rather than open another beside
    // it.
    ASSERT_EQ(VoicesOf(s).size(), 1u);
    EXPECT_TRUE(VoicesOf(s)[0].looping);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Read without a step in between: Stop hands the voice back at once.
    EXPECT_TRUE(VoicesOf(s).empty());

    // A one-shot plays out on its own voice and gives it back when done.
    s->PlayOneShot(SineClip("blip", 0.05), 0.5f);
    ASSERT_EQ(VoicesOf(s).size(), 1u);
    EXPECT_TRUE(VoicesOf(s)[0].oneShot);
    EXPECT_FALSE(VoicesOf(s)[0].looping);
    // The scale given to PlayOneShot arrives unchanged as the gain, since the source's volume was
    // left alone and no mixer is set.
    EXPECT_NEAR(VoicesOf(s)[0].gain, 0.5f, 1e-4);
    EXPECT_TRUE(s->isPlaying());
    // Six times the clip's 0.05 s. Real time has to pass, as stepping the world does not move the
    // output along; the step that follows comes before the checks so the system can collect the
    // finished voice.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the null output's own time
    world.Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(VoicesOf(s).empty()) << "the finished one-shot's voice is free again";
}

TEST_F(AudioTest, ADisabledSourceFallsSilentAndCannotPlay) {
    AudioSource* s = Speaker();
    s->clip = SineClip("hum", 2);
    s->Play();
    // Now the source holds two voices, its own clip's and a one-shot's, and disabling it has to
    // end both.
    s->PlayOneShot(s->clip);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(VoicesOf(s).empty());

    std::vector<std::string> lines;
    // The listener writes into the local `lines`, so it must be removed before that goes out of
    // scope. Removing it right after Play also keeps later log lines out of the count.
    int token = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
    s->Play();
    Log::RemoveListener(token);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("disabled"), std::string::npos) << lines[0];

    // Enabled again, a source that plays on awake starts by itself.
    s->playOnAwake = true;
    // The flag has to be set before this call, because enabling is the moment it takes effect. The
    // clip is still the one assigned at the start.
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsBeyondThePoolTakeTheOldestOneShotsVoice) {
    AudioSource* music = Speaker("music");
    music->clip = SineClip("tune", 3);
    music->loop = true;
    music->Play();
    AudioSource* gun = Speaker("gun");
    auto shot = SineClip("shot", 2);
    // Twelve more shots than the largest pool, so voices must be reused however many the system
    // obtained. The 2 s clip is long enough that shots do not simply finish during the loop.
    for (int i = 0; i < AudioSystem::kMaxVoices + 12; ++i)
        gun->PlayOneShot(shot);
    EXPECT_TRUE(music->isPlaying()) << "a source's own clip is never taken";
    // All voices but the one playing the music: with 16 in use, 15 belong to the gun.
    EXPECT_EQ(int(VoicesOf(gun).size()), int(audio.Voices().size()) - 1);
    EXPECT_EQ(audio.playingVoices(), int(audio.Voices().size())) << "every voice sounds";
    EXPECT_GE(audio.Voices().size(), 16u);
}

TEST_F(AudioTest, MixerParametersReachTheSourcesOfTheirGroup) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->groups["Effects"].exposed["pitch"] = AudioMixerProperty::Pitch;
    // In decibels: 10^(-6.0206 / 20) is 0.5.
    mixer->groups["Music"].volume = -6.0206f;  // half the level
    AudioSource* effect = Speaker("effect");
    effect->clip = SineClip("whirr", 2);
    effect->mixer = mixer;
    effect->mixerGroup = "Effects";
    effect->pitch = 1.5f;
    AudioSource* tune = Speaker("tune");
    tune->clip = effect->clip;
    tune->mixer = mixer;
    tune->mixerGroup = "Music";
    tune->SetVolume(0.8f);
    effect->Play();
    tune->Play();

    // Steps the world first so that mixer changes reach the voice. A source without a voice yields
    // -1, which fails the comparison instead of indexing an empty vector.
    auto pitchOf = [&](const AudioSource* s) {
        world.Step();
        auto v = VoicesOf(s);
        return v.empty() ? -1.0f : v[0].pitch;
    };
    EXPECT_NEAR(pitchOf(effect), 1.5f, 1e-4);
    // "pitch" is the exposed name, bound above to the pitch of the Effects group: 1.5 * 0.5 =
    // 0.75.
    ASSERT_TRUE(mixer->SetFloat("pitch", 0.5f));
    EXPECT_NEAR(pitchOf(effect), 0.75f, 1e-4) << "the group's pitch scales the source's";
    EXPECT_NEAR(pitchOf(tune), 1.0f, 1e-4) << "other groups keep theirs";
    // Source volume times group level, 0.8 * 0.5 = 0.4. The pitchOf call just before has already
    // stepped the world.
    EXPECT_NEAR(VoicesOf(tune)[0].gain, 0.4f, 1e-3);
    float value = 0;
    EXPECT_TRUE(mixer->GetFloat("pitch", value));
    EXPECT_EQ(value, 0.5f);
    // Clearing drops the override, so the group's pitch is back at 1 and the source sounds at its
    // own 1.5 again.
    ASSERT_TRUE(mixer->ClearFloat("pitch"));
    EXPECT_NEAR(pitchOf(effect), 1.5f, 1e-4);

    std::vector<std::string> lines;
    int token = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
    // A name that no group exposes is refused by the return value and by exactly one log line
    // quoting it.
    EXPECT_FALSE(mixer->SetFloat("speed", 2));
    Log::RemoveListener(token);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"speed\""), std::string::npos) << lines[0];
}

TEST_F(AudioTest, ListenerVolumeAndPauseApplyToEverySound) {
    AudioSource* s = Speaker();
    s->clip = SineClip("hum", 2);
    s->Play();
    AudioListener::pause = true;
    world.Step();
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying()) << "new sounds wait for the pause to end too";
    AudioListener::pause = false;
    world.Step();
    EXPECT_TRUE(s->isPlaying());
    // The paused clip and the one-shot requested during the pause each kept a voice.
    EXPECT_EQ(VoicesOf(s).size(), 2u);
}

// Makes its own world, because the assets root has to be filled before the world is built on it.
// The process id in the directory name keeps parallel runs apart.
TEST(AudioContent, SourcesAndMixersLoadFromContentFiles) {
    const auto root =
        std::filesystem::temp_directory_path() / ("br-audio-content-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "sounds");
    std::filesystem::create_directories(root / "Resources");
    {
        auto bytes = wav::Mono16(Sine(0.1));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it; the JSON files below rely on the same.
        std::ofstream(root / "sounds/beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ofstream(root / "sounds/Mixer.json")
            << R"({"type": "AudioMixer", "fields": {"groups": {"Effects": {"pitch": 0.9,
                  "exposed": {"pitch": "pitch"}}}}})";
        // "speed" is no property a mixer can expose, so loading this file has to fail.
        std::ofstream(root / "sounds/BadMixer.json")
            << R"({"type": "AudioMixer", "fields": {"groups": {"Effects": {
                  "exposed": {"pitch": "speed"}}}}})";
        std::ofstream(root / "Resources/Speaker.json") << R"({"prefab": {"name": "Speaker",
            "components": [{"type": "AudioSource", "fields": {"clip": "sounds/beep.wav",
            "mixer": "sounds/Mixer.json", "mixerGroup": "Effects", "loop": true,
            "volume": 0.5, "pitch": 1.25, "playOnAwake": true}}]}})";
    }
    {
        // The inner scope ends the world before the directory under it is removed.
        TestWorld world{{.assets = root, .boot = false}};
        AudioSystem& audio = AudioSystem::Install(world.engine());
        auto prefab = world.engine().assets().Load<Prefab>("Resources/Speaker");
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        GameObject* speaker = Instantiate(*prefab.value());
        auto* s = speaker->GetComponent<AudioSource>();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->clip, nullptr);
        EXPECT_EQ(s->clip->path(), "sounds/beep.wav");
        EXPECT_TRUE(s->loop);
        EXPECT_EQ(s->volume(), 0.5f);
        EXPECT_TRUE(s->isPlaying()) << "played on awake";
        world.Step();
        ASSERT_EQ(audio.Voices().size(), 1u);
        // The source's pitch times the group's: 1.25 * 0.9 = 1.125.
        EXPECT_NEAR(audio.Voices()[0].pitch, 1.25f * 0.9f, 1e-4);

        auto bad = world.engine().assets().Load<AudioMixer>("sounds/BadMixer.json");
        ASSERT_FALSE(bad.ok());
        EXPECT_NE(bad.error().find("/fields/groups/Effects/exposed/pitch"), std::string::npos)
            << bad.error();
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace br
