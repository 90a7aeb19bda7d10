/*
 * Runs the game's sound handler against a real audio system and checks which voices sound, which
 * switches hold and which handler is kept. Most cases spawn the handler from its prefab in a bare
 * test world and step it by hand, counting voices per source and clip; the reload cases run a copy
 * of the whole project, so that scene loads bring new game managers and second handlers. The
 * handler's instance and its two switches are static and outlive a handler, so a case that needs a
 * new start has to reset them through StartTheProcessAgain. The last test puts SoundManager
 * through similar steps and shows that it shares neither switches nor preferences with the
 * handler.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/AudioHandler.h"
#include "core/SoundManager.h"
#include "core/User.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// What a new start of the program finds: no kept handler, and both switches off until the
// first handler loads them; for a case that starts the program again inside one test.
void StartTheProcessAgain() {
    // Destroyed at once and before the switches are reset: the caller may spawn the next handler
    // straight away, and switching music off should find no old handler to act on. Preferences are
    // left alone, since a real restart keeps them.
    if (AudioHandler::instance) DestroyImmediate(AudioHandler::instance->gameObject());
    AudioHandler::soundsOn = false;
    AudioHandler::SetMusicOn(false);
    Time::timeScale = 1;
}

// The handler is awake but has had no step yet; Handler() adds that. A failed load is recorded and
// gives null, because a function with a return value cannot use the ASSERT macros.
AudioHandler* SpawnHandler() {
    auto prefab = Assets::Get().Load<Prefab>("prefabs/AudioHandler");
    EXPECT_TRUE(prefab.ok()) << prefab.error();
    if (!prefab.ok()) return nullptr;
    return Instantiate(*prefab.value())->GetComponent<AudioHandler>();
}

// Sounds long enough that none ends by itself while a test runs (the null output mixes in
// real time), so every play leaves a voice to count.
std::shared_ptr<AudioClip> LongClip(const char* name) {
    // 22050 * 30 = 661500 silent samples at 22050 a second, which is 30 s. Silence is enough, as
    // the tests count voices and do not listen to them.
    return AudioClip::FromSamples(name, 1, 22050, std::vector<int16_t>(22050 * 30, 0));
}

// Counts by source and clip name, so a LongClip given a name of its own separates a test's plays
// from the prefab's clips. Overlapping plays of one clip count one each.
int VoicesPlaying(const AudioSource* source, const std::string& clip) {
    int n = 0;
    for (const auto& v : AudioSystem::current()->Voices())
        if (v.owner == source && v.clip == clip && v.playing) ++n;
    return n;
}

// Every effect key of the game's own table (the knife throws are numbered 1 and 2).
const char kEffects[] =
    "run giftJump finish jump shot explosion hit_enemy_1 fan_start spike_end click_button "
    "hostage_save hostage_save_girl knife_throw_1 knife_throw_2 glass_break_1 glass_break_2 "
    "glass_break_3 UI_Boosters_show UI_Boosters_win "
    "UI_shop_select_slot UI_shop_category UI_count_money UI_skin_progress UI_win "
    "UI_exposed_gift_get UI_Exposed_gift_open giftOpen";

// The audio system is installed into the world's engine, so `world` has to be declared before
// `audio`: members are built in that order.
class AudioHandlerTest : public ::testing::Test {
protected:
    // Without an output there would be no voices to count, so the test stops here and gives the
    // reason.
    void SetUp() override { ASSERT_TRUE(audio.hasOutput()) << audio.outputDescription(); }

    // A handler with its start step run, as the first one of the process.
    AudioHandler& Handler() {
        AudioHandler* handler = SpawnHandler();
        EXPECT_NE(handler, nullptr);
        // One step, so that the handler's start has run before a test uses it.
        world.Step();
        return *handler;
    }

    TestWorld world;
    AudioSystem& audio = AudioSystem::Install(world.engine());
};

TEST_F(AudioHandlerTest, ThePrefabHoldsEveryKeyTheGameAsksFor) {
    AudioHandler& handler = Handler();
    for (const char* key : {"win", "win_bonus"})
        EXPECT_TRUE(handler.music[key]) << key;
    std::istringstream effects(kEffects);
    // Splits the list on white space and ends with the stream, so a new key needs just a space
    // before it in the string.
    for (std::string key; effects >> key;)
        EXPECT_TRUE(handler.clips[key]) << key;
    ASSERT_TRUE(handler.musicSource && handler.soundSource && handler.soundLoopSource);
    EXPECT_TRUE(handler.musicSource->loop);
    EXPECT_TRUE(handler.soundLoopSource->loop);
    EXPECT_FALSE(handler.soundSource->loop);
    EXPECT_TRUE(handler.master);
}

// No preference is written here, so the switches being on shows the defaults and not a saved
// choice.
TEST_F(AudioHandlerTest, TheFirstHandlerIsKeptAndTheFirstStartHasBothSwitchesOn) {
    AudioHandler& handler = Handler();
    EXPECT_EQ(AudioHandler::instance, &handler);
    EXPECT_EQ(handler.gameObject()->scene()->name(), "DontDestroyOnLoad");
    EXPECT_TRUE(AudioHandler::soundsOn);
    EXPECT_TRUE(AudioHandler::musicOn());

    // One track and one effect, to show that the switches being on lets both kinds through, each
    // on its own source.
    handler.LoadMusic("win");
    handler.PlayClip("jump");
    EXPECT_TRUE(handler.musicSource->isPlaying());
    EXPECT_TRUE(handler.soundSource->isPlaying());
}

// What the preferences hold before a start and what the switches should be after it.
struct SavedSwitches {
    std::optional<int> music, sounds;  // empty: never saved
    bool musicOn, soundsOn;
};

TEST_F(AudioHandlerTest, TheSwitchesFollowWhatWasSaved) {
    // The two mixed rows matter most: with music 0 and sounds 1, a handler that read the keys the
    // wrong way round would end with the switches swapped.
    const SavedSwitches cases[] = {
        {{}, {}, true, true}, {0, 1, false, true}, {1, 0, true, false},
        {0, 0, false, false}, {1, 1, true, true},
    };
    for (const auto& c : cases) {
        // The switches are static, so without this each row would begin with the values, and the
        // kept handler, of the row before.
        StartTheProcessAgain();
        Prefs::DeleteAll();
        if (c.music) Prefs::SetInt("music", *c.music);
        if (c.sounds) Prefs::SetInt("sounds", *c.sounds);
        // Spawned without a step: the switches have to be loaded as the handler wakes, before
        // anything else in the scene could ask for a sound.
        SpawnHandler();
        // In the message -1 stands for a value that was never saved.
        const auto which = ::testing::Message() << "music " << c.music.value_or(-1) << ", sounds "
                                                << c.sounds.value_or(-1);
        EXPECT_EQ(AudioHandler::musicOn(), c.musicOn) << which;
        EXPECT_EQ(AudioHandler::soundsOn, c.soundsOn) << which;
    }
}

// Follows the music switch through two starts: off and saved, off again after loading, then on.
// Loading a track while music is off must leave nothing behind to resume, while a track loaded
// with music on comes back after switching off and on.
TEST_F(AudioHandlerTest, MusicTurnedOffAndSavedStaysOffAtTheNextStart) {
    AudioHandler& first = Handler();
    first.LoadMusic("win");
    AudioHandler::SetMusicOn(false);  // the settings screen's toggle
    EXPECT_FALSE(first.musicSource->isPlaying()) << "switching music off stops it";
    // Writes both switches as 0 or 1, the untouched one too, so sounds is stored as 1. The -1
    // default in the reads tells a saved 0 from a missing key.
    first.SaveAudioSettings();
    EXPECT_EQ(Prefs::GetInt("music", -1), 0);
    EXPECT_EQ(Prefs::GetInt("sounds", -1), 1);

    StartTheProcessAgain();
    AudioHandler& next = Handler();
    EXPECT_FALSE(AudioHandler::musicOn());
    EXPECT_TRUE(AudioHandler::soundsOn);
    next.LoadMusic("win");
    EXPECT_FALSE(next.musicSource->isPlaying()) << "no track while music is off";

    AudioHandler::SetMusicOn(true);
    EXPECT_FALSE(next.musicSource->isPlaying()) << "no track was loaded, nothing to resume";
    // Now that music is on, the same call starts the track and gives the switch something to
    // resume.
    next.LoadMusic("win");
    EXPECT_TRUE(next.musicSource->isPlaying());
    AudioHandler::SetMusicOn(false);
    AudioHandler::SetMusicOn(true);
    EXPECT_TRUE(next.musicSource->isPlaying()) << "switching on again plays the loaded track";
}

TEST_F(AudioHandlerTest, WithSoundsOffNothingPlaysAndStopRapidPlayIsHarmless) {
    AudioHandler& handler = Handler();
    AudioHandler::soundsOn = false;
    // Stopping before any repetition was started must be harmless, as must stopping twice at the
    // end.
    handler.StopRapidPlay();
    handler.PlayRapid("giftJump", 0.917f);
    EXPECT_FALSE(handler.rapidVar) << "no repetition started";
    handler.PlayClip("jump");
    // Asks for pitch 2, so the pitch check below would notice if the call had set the source
    // before looking at the switch.
    handler.PlayClip("jump", 0.5f, 2);
    handler.PlayClipLoop("run");
    // Two seconds is more than twice the 0.917 s delay, so a repetition started in spite of the
    // switch would have played by now.
    world.StepSeconds(2);
    EXPECT_FALSE(handler.soundSource->isPlaying());
    EXPECT_FALSE(handler.soundLoopSource->isPlaying());
    EXPECT_EQ(handler.soundSource->pitch, 1) << "an effect that does not play changes nothing";
    handler.StopRapidPlay();
    handler.StopRapidPlay();
    EXPECT_FALSE(handler.rapidVar);
}

// A wrong key has to be ignored quietly, and effects and music are separate tables. The final
// check covers the whole audio system, so a sound on the wrong source would be found as well.
TEST_F(AudioHandlerTest, UnknownKeysPlayNothing) {
    AudioHandler& handler = Handler();
    handler.PlayClip("no such clip");
    handler.PlayClipLoop("win");  // a music key is not an effect
    handler.LoadMusic("run");     // nor the reverse
    handler.PlayRapid("no such clip", 0.1f);
    EXPECT_FALSE(handler.rapidVar);
    EXPECT_TRUE(audio.Voices().empty());
}

TEST_F(AudioHandlerTest, PlayRapidRepeatsEveryDelayOfScaledTime) {
    AudioHandler& handler = Handler();
    // The prefab's clip is replaced so that earlier plays are still sounding when later ones are
    // counted: the count is then the number of plays so far.
    handler.clips["giftJump"] = LongClip("rapid");
    const AudioSource* source = handler.soundSource.get();

    handler.PlayRapid("giftJump", 0.5f);
    EXPECT_TRUE(handler.rapidVar);
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 1) << "the first at once";
    // At 60 steps a second the checks fall midway between repetitions, at 0.25, 0.75 and 1.25 s
    // for a delay of 0.5 s, so a frame of rounding cannot change a count.
    world.Step(15);  // 0.25 s
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 1);
    world.Step(30);  // 0.75 s
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 2);
    world.Step(30);  // 1.25 s
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 3);

    // 60 steps at normal speed would bring two more plays; with the scale at 0 the wait must not
    // advance. Afterwards 30 steps bring just the one play due at 1.5 s.
    Time::timeScale = 0;
    world.Step(60);
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 3) << "frozen with the game's time";
    Time::timeScale = 1;
    world.Step(30);  // 1.75 s of scaled time
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 4);

    // A new repetition replaces the running one rather than joining it.
    handler.PlayRapid("giftJump", 0.5f);
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 5);
    world.Step(15);
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 5);
    // 35 steps after the new start make 0.58 s, past its first repeat at 0.5 s. The old
    // repetition, due at 2.0 s of the first count, would have added a play of its own and made it
    // 7.
    world.Step(20);
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 6);

    handler.StopRapidPlay();
    EXPECT_FALSE(handler.rapidVar);
    // Two more seconds would have held four repeats.
    world.Step(120);
    EXPECT_EQ(VoicesPlaying(source, "rapid"), 6);
}

TEST_F(AudioHandlerTest, PitchedEffectsKeepTheirPitchForLaterEffects) {
    AudioHandler& handler = Handler();
    handler.clips["jump"] = LongClip("long jump");
    // The second argument is the volume, seen as the voice's gain, and the third the pitch, which
    // is set on the source itself.
    handler.PlayClip("jump", 0.5f, 1.5f);
    world.Step();
    ASSERT_EQ(VoicesPlaying(handler.soundSource.get(), "long jump"), 1);
    // Index 0 is safe to read because the count just above proved that a voice exists.
    EXPECT_NEAR(audio.Voices()[0].gain, 0.5f, 1e-4);
    EXPECT_EQ(handler.soundSource->pitch, 1.5f);
    // Played without a pitch, the effect leaves the source's 1.5 in place; it does not go back to
    // 1.
    handler.PlayClip("jump");
    world.Step();
    EXPECT_EQ(VoicesPlaying(handler.soundSource.get(), "long jump"), 2) << "effects overlap";
    EXPECT_EQ(handler.soundSource->pitch, 1.5f);
}

// Effects on soundSource overlap, but the loop source holds one clip at a time. The total of one
// voice shows that the run loop ended rather than playing on under the fan.
TEST_F(AudioHandlerTest, ALoopingEffectReplacesTheLastOne) {
    AudioHandler& handler = Handler();
    handler.clips["fan"] = LongClip("fan");
    handler.PlayClipLoop("run");
    handler.PlayClipLoop("fan");
    world.Step();
    EXPECT_EQ(handler.soundLoopSource->clip, handler.clips["fan"]);
    EXPECT_EQ(VoicesPlaying(handler.soundLoopSource.get(), "fan"), 1);
    EXPECT_EQ(audio.playingVoices(), 1);
}

TEST_F(AudioHandlerTest, ARestartStopsTheMusicAndTheLoopUntilATrackIsLoadedAgain) {
    AudioHandler& handler = Handler();
    handler.LoadMusic("win");
    handler.PlayClipLoop("run");
    ASSERT_TRUE(handler.musicSource->isPlaying());
    ASSERT_TRUE(handler.soundLoopSource->isPlaying());

    // Raised directly, with no game manager in the world: the handler listens to the global event,
    // so a restart reaches it without a User.
    User::onGameRestartedGlobal.Raise();
    EXPECT_FALSE(handler.musicSource->isPlaying());
    EXPECT_FALSE(handler.soundLoopSource->isPlaying());
    // A further second shows that nothing starts the music again later by itself.
    world.StepSeconds(1);
    EXPECT_FALSE(handler.musicSource->isPlaying());

    handler.LoadMusic("win_bonus");
    EXPECT_TRUE(handler.musicSource->isPlaying());
    EXPECT_EQ(handler.musicSource->clip, handler.music["win_bonus"]);
}

// One pause and resume: what sounds before, which switches change in between, and what should
// sound afterwards.
struct PauseCase {
    const char* what;
    bool music, loop;          // sounding when the game pauses
    bool loopPausedByFighter;  // the fighter paused the run loop on arriving at a waypoint
    bool pause;                // false: a resume alone, as Restart raises one
    bool soundsOnAtResume, musicOnAtResume;
    bool musicAfter, loopAfter;
};

TEST_F(AudioHandlerTest, ResumePlaysAgainOnlyWhatThePauseSilenced) {
    // The third row is the subtle one: the loop was already paused when the game paused, so the
    // resume must leave it silent, while the music next to it comes back. The last row is the same
    // without a pause, where there is nothing to give back.
    const PauseCase cases[] = {
        {"both sounding", true, true, false, true, true, true, true, true},
        {"nothing loaded yet", false, false, false, true, true, true, false, false},
        {"the loop paused by the fighter", true, false, true, true, true, true, true, false},
        {"sounds switched off while paused", true, true, false, true, false, true, true, false},
        {"music switched off while paused", true, true, false, true, true, false, false, true},
        {"a resume with no pause", false, false, true, false, true, true, false, false},
    };
    // The game manager and the handler are made once and serve every row, so each row has to undo
    // what the last one left.
    GameObject::Create("Game Manager")->AddComponent<User>();
    User* user = User::instance;
    ASSERT_NE(user, nullptr);
    AudioHandler& handler = Handler();
    AudioSource& music = *handler.musicSource;
    AudioSource& loop = *handler.soundLoopSource;

    for (const auto& c : cases) {
        // Both sources are silenced and the track dropped before the switches go back on; in the
        // other order, switching music on could start the last row's track.
        music.Stop();
        loop.Stop();
        music.clip = nullptr;  // nothing loaded, so switching music on starts nothing
        AudioHandler::soundsOn = true;
        AudioHandler::SetMusicOn(true);
        if (c.music) handler.LoadMusic("win");
        // The loop has to be playing before the fighter's pause can act on it, so both kinds of
        // row start it.
        if (c.loop || c.loopPausedByFighter) handler.PlayClipLoop("run");
        if (c.loopPausedByFighter) loop.Pause();

        if (c.pause) {
            user->PauseGame();
            user->PauseGame();  // a second pause must not lose what the first silenced
            EXPECT_FALSE(music.isPlaying()) << c.what;
            EXPECT_FALSE(loop.isPlaying()) << c.what;
            world.Step();
        }
        // A plain static that tells nobody it changed, so the handler has to look at it when it
        // resumes. The music switch goes through its setter, which acts on the source.
        AudioHandler::soundsOn = c.soundsOnAtResume;
        if (!c.musicOnAtResume) AudioHandler::SetMusicOn(false);
        user->ResumeGame();
        EXPECT_EQ(music.isPlaying(), c.musicAfter) << c.what;
        EXPECT_EQ(loop.isPlaying(), c.loopAfter) << c.what;
        // A second resume has no pause to answer, so it must neither start nor stop anything.
        user->ResumeGame();
        EXPECT_EQ(music.isPlaying(), c.musicAfter) << c.what << ", resumed twice";
        EXPECT_EQ(loop.isPlaying(), c.loopAfter) << c.what << ", resumed twice";
    }
    DestroyImmediate(user->gameObject());
}

// The game's own project with an empty loading scene, so that the first handler to wake is the
// one of the game scene, where a game manager and the sound handler's prefab come with every
// load.
class AudioHandlerAcrossReloads : public ::testing::Test {
protected:
    // Copies the assets to a folder named by the process id, so that test processes running side
    // by side do not share one, and replaces the loading scene in the copy, leaving the source
    // tree untouched.
    static std::filesystem::path MakeProject() {
        namespace fs = std::filesystem;
        const fs::path root =
            fs::temp_directory_path() / ("br-audio-handler-" + std::to_string(getpid()));
        // Clears what a finished process with the same id may have left behind.
        fs::remove_all(root);
        fs::copy(BR_SOURCE_ASSETS, root, fs::copy_options::recursive);
        std::ofstream(root / "scenes/Loading.json") << R"({"objects": []})";
        return root;
    }

    void SetUp() override {
        ASSERT_TRUE(audio.hasOutput()) << audio.outputDescription();
        // Scene 1 is the game scene. The step after it lets the objects start, so the tests begin
        // with a kept handler and a running game manager.
        ASSERT_TRUE(world.engine().scenes().LoadNow(1).ok()) << world.engine().scenes().lastError();
        world.Step();
    }

    // The handler that came with the current game scene and is not the kept one.
    AudioHandler* Copy() const {
        for (AudioHandler* h : FindObjectsOfType<AudioHandler>())
            if (h != AudioHandler::instance) return h;
        return nullptr;
    }
    // The step is part of the restart, as the new scene is in place once it has run. A failed
    // assertion here leaves this helper but not the test that called it.
    void Restart() {
        User::instance->Restart();
        world.Step();
        ASSERT_TRUE(world.engine().scenes().lastError().empty())
            << world.engine().scenes().lastError();
    }

    // Declared first so that the folder exists before the world opens it, and removed last, after
    // the world is gone, because members are destroyed in reverse order.
    struct Project {
        std::filesystem::path root = MakeProject();
        ~Project() { std::filesystem::remove_all(root); }
    } project;
    TestWorld world{{.assets = project.root}};
    AudioSystem& audio = AudioSystem::Install(world.engine());
};

// A pause is raised by the game manager of the current scene, and each restart replaces that
// manager. The kept handler has to follow every new one, so the pause is tried after three reloads
// and not just one.
TEST_F(AudioHandlerAcrossReloads, EveryLaterGameManagersPauseReachesTheKeptHandler) {
    AudioHandler* kept = AudioHandler::instance;
    ASSERT_NE(kept, nullptr);
    // Tells whether the handler is still alive after a load, which the plain pointer cannot.
    // `music` belongs to that handler, so it is used after this has been asserted.
    Ref<AudioHandler> keptRef(kept);
    AudioSource& music = *kept->musicSource;

    for (int reload = 0; reload < 3; ++reload) {
        // Kept as an address to compare with; the object behind it is gone after the restart and
        // must not be read.
        const User* before = User::instance;
        Restart();
        ASSERT_TRUE(keptRef) << "reload " << reload;
        EXPECT_EQ(AudioHandler::instance, kept) << "reload " << reload;
        ASSERT_NE(User::instance, nullptr);
        EXPECT_NE(User::instance, before) << "each load brings its own game manager";

        // The restart stopped the music, so each round needs a track of its own before there is
        // anything to pause.
        kept->LoadMusic("win");
        User::instance->PauseGame();
        EXPECT_FALSE(music.isPlaying()) << "reload " << reload;
        User::instance->ResumeGame();
        EXPECT_TRUE(music.isPlaying()) << "reload " << reload;
    }
}

TEST_F(AudioHandlerAcrossReloads, TheMusicPlaysOnAcrossALoadButARestartStopsIt) {
    AudioHandler* kept = AudioHandler::instance;
    kept->LoadMusic("win");
    // The load is asked for here and carried out by the step. Music plays through it because the
    // handler lives outside the game scene; what silences it in a restart is the restart event.
    SceneManager::LoadScene(1);  // a load that is not a restart
    world.Step();
    EXPECT_TRUE(kept->musicSource->isPlaying());
    Restart();
    EXPECT_FALSE(kept->musicSource->isPlaying());
    EXPECT_FALSE(kept->soundLoopSource->isPlaying());
}

TEST_F(AudioHandlerAcrossReloads, TheCopyInAReloadedSceneStaysInert) {
    AudioHandler* kept = AudioHandler::instance;
    EXPECT_EQ(Copy(), nullptr) << "the first handler left the game scene for the kept one";
    AudioHandler::SetMusicOn(false);
    kept->SaveAudioSettings();
    // Has to come after SaveAudioSettings, which would write sounds back as 1. Memory and
    // preferences now disagree, so a second loading of the switches would show as soundsOn being
    // false.
    Prefs::SetInt("sounds", 0);  // what a second load of the switches would read

    Restart();
    AudioHandler* copy = Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(AudioHandler::instance, kept);
    EXPECT_EQ(copy->gameObject()->scene()->name(), "Game");
    EXPECT_EQ(kept->gameObject()->scene()->name(), "DontDestroyOnLoad");
    EXPECT_TRUE(AudioHandler::soundsOn) << "the switches are loaded once per process";
    EXPECT_FALSE(AudioHandler::musicOn());

    // The copy answers to none of the game's events.
    AudioHandler::SetMusicOn(true);
    // The copy's source is started directly, past its handler, to have something sounding that an
    // unwanted reaction to a pause or restart would stop.
    copy->musicSource->clip = copy->music["win"];
    copy->musicSource->Play();
    kept->LoadMusic("win");
    User::instance->PauseGame();
    EXPECT_TRUE(copy->musicSource->isPlaying()) << "not paused with the game";
    EXPECT_FALSE(kept->musicSource->isPlaying());
    User::instance->ResumeGame();
    // Only the event is raised, with no scene load, so the copy is still there to be checked.
    User::onGameRestartedGlobal.Raise();
    EXPECT_TRUE(copy->musicSource->isPlaying()) << "not stopped by a restart";
    EXPECT_FALSE(kept->musicSource->isPlaying());
    copy->musicSource->Stop();
}

// ---- the second sound component ------------------------------------------------------------

using SoundManagerTest = AudioHandlerTest;

TEST_F(SoundManagerTest, TheFirstStartsItsMusicAndIsKeptWithItsOwnSwitches) {
    // Built as content is: the sources exist before the manager wakes.
    auto make = [](const char* name, std::shared_ptr<AudioClip> tune) {
        // Built inactive so that the manager does not wake while its sources and clips are still
        // unset; activating the root at the end wakes it complete.
        GameObject* root = GameObject::Create(name);
        root->SetActive(false);
        auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
        source->gameObject()->transform()->SetParent(root->transform(), false);
        // With this off, music heard after activation was started by the manager and not by the
        // source itself.
        source->playOnAwake = false;
        source->loop = true;
        source->clip = tune;
        auto* effects = GameObject::Create("Effects")->AddComponent<AudioSource>();
        effects->gameObject()->transform()->SetParent(root->transform(), false);
        effects->playOnAwake = false;
        auto* manager = root->AddComponent<SoundManager>();
        manager->musicSource = source;
        manager->soundSource = effects;
        // One source serves both fields, as no looping effect is played in this test.
        manager->soundLoopSource = effects;
        manager->clips["blip"] = LongClip("blip");
        root->SetActive(true);
        return manager;
    };
    SoundManager* first = make("Sound Manager", LongClip("tune"));
    SoundManager* second = make("Sound Manager (copy)", LongClip("tune"));
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_EQ(first->gameObject()->scene()->name(), "DontDestroyOnLoad");
    EXPECT_TRUE(first->musicSource->isPlaying());
    EXPECT_FALSE(second->musicSource->isPlaying()) << "a later copy stays inert";

    // No AudioHandler was spawned here, so its switch is still off while the manager plays its
    // music.
    EXPECT_FALSE(AudioHandler::soundsOn) << "its switches are its own";
    first->PlayClip("blip");
    EXPECT_EQ(VoicesPlaying(first->soundSource.get(), "blip"), 1);
    // With sounds off neither call leaves a voice, so the count is still 1 when they come back on.
    first->soundsOn = false;
    first->PlayClip("blip");
    first->PlayRapid("blip", 0.1f);
    EXPECT_FALSE(first->rapidVar);
    first->StopRapidPlay();
    first->soundsOn = true;
    first->PlayRapid("blip", 0.5f);
    // 35 steps are 0.58 s: the repetition plays at once and again at 0.5 s. With the single play
    // before it that makes 3, and the 60 steps after the stop must add none.
    world.Step(35);
    first->StopRapidPlay();
    world.Step(60);
    EXPECT_EQ(VoicesPlaying(first->soundSource.get(), "blip"), 3);
    EXPECT_FALSE(Prefs::HasKey("sounds")) << "no preferences";
}

}  // namespace
}  // namespace br
