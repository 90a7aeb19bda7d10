#pragma once
// The one sound component of the game: named effects and music tracks from two authored
// dictionaries, the global sound and music switches and their preferences ("sounds",
// "music"), and the stop and pause of the audio when the game restarts or pauses.
//
// The first handler becomes `instance` and outlives every scene load; the copy that comes with
// each reloaded game scene stays inert. The kept handler hears the pause and resume of every
// game manager, not only of the first: each reload brings a new `User`, and the handler
// follows the one of each new active scene.
//
// Callers: nearly all of the game plays effects through `instance`; the settings screen sets the
// switches and calls SaveAudioSettings; the level fades `musicSource`, the fighter pauses
// `soundLoopSource`, the trap button may tween the pitch parameter of `master`.

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class User;

class AudioHandler final : public Component {
    BR_TYPE(AudioHandler)
public:
    static inline AudioHandler* instance = nullptr;
    // The switches live for the process: loaded once, by the first handler, from the
    // preferences. Both start off until that load.
    static inline bool soundsOn = false;
    static bool musicOn() { return musicOn_; }
    // Starts the music source when switched on, stops it when switched off.
    static void SetMusicOn(bool on);

    // Authored.
    bool defaultSoundOnState = true;  // "sounds" before it was ever saved
    bool defaultMusicOnState = true;  // "music" before it was ever saved
    Ref<AudioSource> musicSource;
    Ref<AudioSource> soundSource;        // one-shots, overlapping
    Ref<AudioSource> soundLoopSource;    // one looping effect at a time
    std::shared_ptr<AudioMixer> master;  // the mixer the sources are routed through
    std::map<std::string, std::shared_ptr<AudioClip>> music;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;

    // The repetition of PlayRapid; empty when none runs.
    RoutineHandle rapidVar;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The effect through the scene's handler; nothing where there is none (a screen tested or
    // benchmarked on its own).
    static void Play(const std::string& clipKey) {
        if (instance) instance->PlayClip(clipKey);
    }
    // Each does nothing when its switch is off or the key is not in its dictionary.
    void PlayClip(const std::string& clipKey);
    // The pitch stays on the one-shot source for later effects.
    void PlayClip(const std::string& clipKey, float volume, float pitch);
    void PlayClipLoop(const std::string& clipKey);
    void LoadMusic(const std::string& musicKey);
    // The effect at once, then again every `delay` seconds of scaled time, until stopped.
    void PlayRapid(const std::string& clipKey, float delay);
    void StopRapidPlay();

    void LoadAudioSettings();
    void SaveAudioSettings();

private:
    static inline bool musicOn_ = false;

    Routine Rapid(std::string clipKey, float delay);
    void Follow(User* user);
    void PauseSources();
    void ResumeSources();

    Ref<User> followed_;  // the game manager whose pause and resume this handler hears
    // What the last game pause silenced, so that resume wakes exactly that.
    bool paused_ = false;
    bool musicWasPlaying_ = false;
    bool loopWasPlaying_ = false;
};

}  // namespace br
