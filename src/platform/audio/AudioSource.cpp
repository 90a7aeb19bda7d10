/*
 * Checks what game code asks of a source and hands it to the running audio system, which owns the
 * voices; the source itself holds only settings. Play and PlayOneShot both end in
 * AudioSystem::Play, whose last argument tells the two apart. Being enabled can start the clip,
 * while being disabled or destroyed stops every voice the source owns.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/util/Log.h"

namespace br {

// An authored volume lands in volume_ without SetVolume's clamp; AudioSystem::Apply limits the
// finished gain to 0 to 1.
BR_REGISTER_COMPONENT(AudioSource, .fields = FieldTable::Of<AudioSource>()
                                                 .Add("clip", &AudioSource::clip)
                                                 .Add("mixer", &AudioSource::mixer)
                                                 .Add("mixerGroup", &AudioSource::mixerGroup)
                                                 .Add("loop", &AudioSource::loop)
                                                 .Add("playOnAwake", &AudioSource::playOnAwake)
                                                 .Add("volume", &AudioSource::volume_)
                                                 .Add("pitch", &AudioSource::pitch)
                                                 .Add("spatial", &AudioSource::spatial)
                                                 .Add("minDistance", &AudioSource::minDistance)
                                                 .Add("maxDistance", &AudioSource::maxDistance))

namespace {
// The audio system, or null after one line in the log saying why this sound is not heard.
AudioSystem* SystemFor(const AudioSource& source, const char* what) {
    AudioSystem* system = AudioSystem::current();
    if (!system) {
        // The flag is shared by all sources, so the line appears once per process, naming the
        // first sound affected.
        static bool said = false;
        if (!said)
            Log::Line(
                "audio: no audio system is installed; {} on {} and every later sound stay "
                "silent",
                what, source.name());
        said = true;
    }
    return system;
}
}  // namespace

AudioSource::~AudioSource() {
    // Voices point back at their owner with a raw pointer that the end-of-frame sync dereferences,
    // so they must be released before this object is gone. The system may already have been
    // destroyed, hence the null check.
    if (AudioSystem* system = AudioSystem::current()) system->Stop(*this);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::Play() {
    if (!clip) {
        Log::Line("audio: the source on {} plays without a clip", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Line("audio: the source on {} is disabled and cannot play {}", name(), clip->name());
        return;
    }
    // A missing group is reported once per source and does not stop the clip: GroupGain and
    // GroupPitch answer 1 for it, so it plays as if it were not routed.
    if (mixer && !mixerGroup.empty() && !mixer->HasGroup(mixerGroup) && !warnedGroup_) {
        Log::Line("audio: the source on {} is routed to \"{}\", which assets/{} does not have",
                  name(), mixerGroup, mixer->path());
        warnedGroup_ = true;
    }
    if (AudioSystem* system = SystemFor(*this, "Play")) system->Play(*this, clip, 1, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Line("audio: the source on {} plays a one-shot without a clip", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Line("audio: the source on {} is disabled and cannot play {}", name(),
                  oneShot->name());
        return;
    }
    // A negative scale becomes 0. There is no upper limit here, since a scale of 2 on a source at
    // volume 0.4 is a valid 0.8; the product is capped later in Apply.
    if (AudioSystem* system = SystemFor(*this, "PlayOneShot"))
        system->Play(*this, oneShot, std::max(volumeScale, 0.0f), true);
}

void AudioSource::Stop() {
    // Stopping and pausing have nothing to act on without a system, so they skip SystemFor and its
    // log line.
    if (AudioSystem* system = AudioSystem::current()) system->Stop(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* system = AudioSystem::current()) system->Pause(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = AudioSystem::current()) system->Pause(*this, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = AudioSystem::current();
    return system && system->IsPlaying(*this);
}

void AudioSource::OnEnable() {
    // The clip is tested first so that a source used only for one-shots does not log a missing
    // clip each time it is enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace br
