/*
 * Plays clips by key through separate sources for single effects and loops, and repeats an effect
 * with a routine. The first instance to wake claims the static pointer and moves its object out of
 * reach of scene loads. PlayRapid owns at most one repetition, held in rapidVar, and each beat
 * goes through PlayClip.
 */
#include "core/SoundManager.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/scene/SceneManager.h"

namespace br {

BR_REGISTER_COMPONENT(SoundManager,
                      .fields = FieldTable::Of<SoundManager>()
                                    .Add("soundsOn", &SoundManager::soundsOn)
                                    .Add("musicOn", &SoundManager::musicOn)
                                    .Optional("musicSource", &SoundManager::musicSource)
                                    .Optional("soundSource", &SoundManager::soundSource)
                                    .Optional("soundLoopSource", &SoundManager::soundLoopSource)
                                    .Add("clips", &SoundManager::clips))

void SoundManager::Awake() {
    if (instance) return;
    instance = this;
    SceneManager::DontDestroyOnLoad(*gameObject());
    if (musicOn && musicSource && musicSource->clip) musicSource->Play();
}

void SoundManager::OnDestroy() {
    // A later copy being destroyed must not clear the pointer to the first one.
    if (instance == this) instance = nullptr;
}

void SoundManager::PlayClip(const std::string& clipKey) {
    auto it = clips.find(clipKey);
    if (!soundsOn || !soundSource || it == clips.end()) return;
    soundSource->PlayOneShot(it->second);
}

void SoundManager::PlayClip(const std::string& clipKey, float volume, float pitch) {
    auto it = clips.find(clipKey);
    if (!soundsOn || !soundSource || it == clips.end()) return;
    soundSource->pitch = pitch;
    soundSource->PlayOneShot(it->second, volume);
}

void SoundManager::PlayClipLoop(const std::string& clipKey) {
    auto it = clips.find(clipKey);
    if (!soundsOn || !soundLoopSource || it == clips.end()) return;
    soundLoopSource->clip = it->second;
    soundLoopSource->Play();
}

void SoundManager::PlayRapid(const std::string& clipKey, float delay) {
    if (!soundsOn || !clips.contains(clipKey)) return;
    // Stops the previous repetition first; otherwise its handle would be overwritten and it could
    // no longer be stopped.
    StopRapidPlay();
    rapidVar = StartRoutine(Rapid(clipKey, delay));
}

void SoundManager::StopRapidPlay() {
    if (rapidVar) StopRoutine(rapidVar);
    rapidVar = {};
}

// The key is taken by value so that it lives in the routine's frame, since the caller's string may
// be gone by the second beat. Switching soundsOn off silences the beats, but the loop runs until
// StopRapidPlay.
Routine SoundManager::Rapid(std::string clipKey, float delay) {
    for (;;) {
        PlayClip(clipKey);
        co_await Wait::Seconds(delay);
    }
}

}  // namespace br
