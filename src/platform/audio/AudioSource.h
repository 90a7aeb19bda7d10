#pragma once
// A component that plays clips: its own clip (Play, with loop), any number of fire-and-forget
// one-shots on top (PlayOneShot), and the level and pitch all of them share. Routed to a group
// of an audio mixer, the group's volume and pitch apply on top. A source that is disabled or
// destroyed falls silent.
//
// Changes to volume, pitch, loop and position are heard from the end of the frame they are
// made in; Play, Stop and the rest act at once.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/object/Component.h"

namespace br {

class AudioSource final : public Component {
    BR_TYPE(AudioSource)

public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixer> mixer;  // with mixerGroup, where the source is routed
    std::string mixerGroup;
    bool loop = false;
    bool playOnAwake = true;  // plays the clip each time the source is enabled
    float pitch = 1;          // a factor: 2 is an octave up and twice as fast; 0 holds still
    // Heard from the object's place relative to the listener rather than straight on.
    bool spatial = false;
    float minDistance = 1;    // spatial: full level within this distance
    float maxDistance = 500;  // spatial: no quieter beyond this one

    ~AudioSource() override;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0 to 1

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    // The clip or a one-shot is sounding (a paused source is not playing).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    float volume_ = 1;
    bool warnedGroup_ = false;
};

}  // namespace br
