#include "core/AudioHandler.h"

#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

namespace br {

BR_REGISTER_COMPONENT(AudioHandler,
                      .fields = FieldTable::Of<AudioHandler>()
                                    .Add("defaultSoundOnState", &AudioHandler::defaultSoundOnState)
                                    .Add("defaultMusicOnState", &AudioHandler::defaultMusicOnState)
                                    .Required("musicSource", &AudioHandler::musicSource)
                                    .Required("soundSource", &AudioHandler::soundSource)
                                    .Required("soundLoopSource", &AudioHandler::soundLoopSource)
                                    .Add("master", &AudioHandler::master)
                                    .Add("music", &AudioHandler::music)
                                    .Add("clips", &AudioHandler::clips))

namespace {
std::shared_ptr<AudioClip> Lookup(const std::map<std::string, std::shared_ptr<AudioClip>>& from,
                                  const std::string& key) {
    auto it = from.find(key);
    return it == from.end() ? nullptr : it->second;
}
}  // namespace

// ---- life ----------------------------------------------------------------------------------

void AudioHandler::Awake() {
    if (instance) return;
    instance = this;
    SceneManager::DontDestroyOnLoad(*gameObject());
    LoadAudioSettings();
}

void AudioHandler::Start() {
    if (instance != this) return;
    User::onGameRestartedGlobal.SubscribeFor(this, [this] {
        soundLoopSource->Stop();
        musicSource->Stop();
        paused_ = false;  // nothing is left for a resume to wake
    });
    Follow(User::instance);
    // Every reload of the game scene brings a new game manager, awake by the time the scene
    // is announced; its pause and resume reach this kept handler as the first one's did.
    SceneManager::activeSceneChanged.SubscribeFor(
        this, [this](const std::string&, const std::string&) { Follow(User::instance); });
}

void AudioHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioHandler::Follow(User* user) {
    if (!user || followed_ == user) return;
    followed_ = user;
    user->onGamePaused.SubscribeFor(this, [this] { PauseSources(); });
    user->onGameResume.SubscribeFor(this, [this] { ResumeSources(); });
}

// ---- pause and resume ----------------------------------------------------------------------

void AudioHandler::PauseSources() {
    // A second pause must not forget what the first one silenced.
    if (!paused_) {
        musicWasPlaying_ = musicSource->isPlaying();
        loopWasPlaying_ = soundLoopSource->isPlaying();
        paused_ = true;
    }
    soundLoopSource->Pause();
    musicSource->Pause();
}

void AudioHandler::ResumeSources() {
    // Only what the pause silenced plays again: a loop the fighter had paused on arrival, or a
    // track that had ended, stays quiet. A switch turned off meanwhile keeps its source quiet.
    if (!paused_) return;
    paused_ = false;
    auto wake = [](AudioSource& source, bool wasPlaying, bool switchOn) {
        if (!wasPlaying) return;
        if (switchOn)
            source.UnPause();
        else
            source.Stop();
    };
    wake(*soundLoopSource, loopWasPlaying_, soundsOn);
    wake(*musicSource, musicWasPlaying_, musicOn_);
}

// ---- switches ------------------------------------------------------------------------------

void AudioHandler::SetMusicOn(bool on) {
    musicOn_ = on;
    AudioSource* source = instance ? instance->musicSource.get() : nullptr;
    // Before the first track is loaded there is nothing to start or stop.
    if (!source || !source->clip) return;
    if (on && !source->isPlaying())
        source->Play();
    else if (!on && source->isPlaying())
        source->Stop();
}

void AudioHandler::LoadAudioSettings() {
    if (Prefs::GetInt("music", defaultMusicOnState ? 1 : 0) == 1) SetMusicOn(true);
    if (Prefs::GetInt("sounds", defaultSoundOnState ? 1 : 0) == 1) soundsOn = true;
}

void AudioHandler::SaveAudioSettings() {
    // Written to the store; it reaches the disk with the game's next save (pause, quit,
    // restart), together with the haptics switch the settings screen writes after this.
    Prefs::SetInt("music", musicOn_ ? 1 : 0);
    Prefs::SetInt("sounds", soundsOn ? 1 : 0);
}

// ---- playing -------------------------------------------------------------------------------

void AudioHandler::PlayClip(const std::string& clipKey) {
    if (!soundsOn) return;
    if (auto clip = Lookup(clips, clipKey)) soundSource->PlayOneShot(clip);
}

void AudioHandler::PlayClip(const std::string& clipKey, float volume, float pitch) {
    if (!soundsOn) return;
    auto clip = Lookup(clips, clipKey);
    if (!clip) return;
    soundSource->pitch = pitch;
    soundSource->PlayOneShot(clip, volume);
}

void AudioHandler::PlayClipLoop(const std::string& clipKey) {
    if (!soundsOn) return;
    auto clip = Lookup(clips, clipKey);
    if (!clip) return;
    soundLoopSource->clip = clip;
    soundLoopSource->Play();
}

void AudioHandler::LoadMusic(const std::string& musicKey) {
    if (!musicOn_) return;
    auto track = Lookup(music, musicKey);
    if (!track) return;
    musicSource->clip = track;
    musicSource->Play();
}

void AudioHandler::PlayRapid(const std::string& clipKey, float delay) {
    if (!soundsOn || !clips.contains(clipKey)) return;
    StopRapidPlay();
    rapidVar = StartRoutine(Rapid(clipKey, delay));
}

void AudioHandler::StopRapidPlay() {
    if (rapidVar) StopRoutine(rapidVar);
    rapidVar = {};
}

Routine AudioHandler::Rapid(std::string clipKey, float delay) {
    for (;;) {
        PlayClip(clipKey);
        co_await Wait::Seconds(delay);
    }
}

}  // namespace br
