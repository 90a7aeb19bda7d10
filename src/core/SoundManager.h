#pragma once
// The game's older sound component, kept beside AudioHandler and called by no game code: the
// same effect operations over a single `clips` dictionary, with its switches on the instance
// and no preferences. The first one plays its music source and outlives every scene load;
// later copies stay inert.

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class SoundManager final : public Component {
    BR_TYPE(SoundManager)
public:
    static inline SoundManager* instance = nullptr;

    // Authored.
    bool soundsOn = true;
    bool musicOn = true;
    Ref<AudioSource> musicSource;
    Ref<AudioSource> soundSource;
    Ref<AudioSource> soundLoopSource;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;

    RoutineHandle rapidVar;  // the repetition of PlayRapid; empty when none runs

    void Awake() override;
    void OnDestroy() override;

    // Each does nothing when `soundsOn` is off or the key is not in `clips`.
    void PlayClip(const std::string& clipKey);
    void PlayClip(const std::string& clipKey, float volume, float pitch);
    void PlayClipLoop(const std::string& clipKey);
    void PlayRapid(const std::string& clipKey, float delay);
    void StopRapidPlay();

private:
    Routine Rapid(std::string clipKey, float delay);
};

}  // namespace br
