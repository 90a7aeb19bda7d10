/*
 * Plays clips on a fixed pool of OpenAL sources and keeps them in step with the components that
 * own them. A play request gets the clip's buffer from the device, takes a voice, sends its values
 * and starts it; EndFrame then frees finished voices, resends changed values and updates the
 * listener. A voice is in use exactly while it holds a clip, and the methods here test that before
 * touching its owner. Pausing has two independent causes, the owner's flag on the voice and
 * listenerPaused_, and a voice sounds only when neither holds.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// The engine's space is left-handed with Z forward; OpenAL's is right-handed with -Z forward.
glm::vec3 ToAl(glm::vec3 v) {
    // Flipping Z converts between the two: a point 5 units ahead, (0, 0, 5), becomes (0, 0, -5).
    return {v.x, v.y, -v.z};
}

ALint StateOf(unsigned source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

AudioSystem& AudioSystem::Install(Engine& engine, AudioOutput output) {
    AudioClip::RegisterLoader(engine.assets());
    auto system = std::make_unique<AudioSystem>(std::move(output), engine.options().headless);
    // The reference is taken before the move leaves the pointer empty.
    AudioSystem& installed = *system;
    engine.AddSystem(std::move(system));
    return installed;
}

AudioSystem::AudioSystem(AudioOutput output, bool headless) {
    BR_ASSERT(current_ == nullptr, "one audio system at a time");
    current_ = this;
    auto device = AudioDevice::Open(output, headless);
    if (!device) {
        // The object stays installed as current_ without a device: Play and EndFrame return early,
        // and with voices_ empty the other calls find nothing to do.
        description_ = device.error();
        Log::Line("{}; the game plays on without sound", description_);
        return;
    }
    device_ = std::move(device.value());
    description_ = device_->description();
    Log::Verbose("audio: {}", description_);
    voices_.reserve(kMaxVoices);
    // OpenAL keeps an error until it is read, so a leftover one would be blamed on the first
    // source generated below.
    alGetError();
    // Sources are generated one at a time so that a device with fewer than kMaxVoices still yields
    // a smaller, usable pool.
    for (int i = 0; i < kMaxVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            Log::Line("audio: OpenAL gives {} voices of the {} asked for", i, kMaxVoices);
            break;
        }
        voices_.push_back(Voice{source});
    }
}

AudioSystem::~AudioSystem() {
    // The sources are stopped, detached from their buffers and deleted while the device is still
    // open, because the OpenAL calls need its context. Only then is the device closed.
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.clip.reset();
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
    device_.reset();
    if (current_ == this) current_ = nullptr;
}

int AudioSystem::playingVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.clip && StateOf(v.source) == AL_PLAYING;
    }));
}

std::vector<AudioSystem::VoiceState> AudioSystem::Voices() const {
    std::vector<VoiceState> out;
    for (const Voice& v : voices_) {
        if (!v.clip) continue;
        VoiceState state{v.owner, v.clip->name()};
        ALint looping = AL_FALSE;
        alGetSourcef(v.source, AL_GAIN, &state.gain);
        alGetSourcef(v.source, AL_PITCH, &state.pitch);
        alGetSourcei(v.source, AL_LOOPING, &looping);
        state.playing = StateOf(v.source) == AL_PLAYING;
        state.looping = looping == AL_TRUE;
        state.oneShot = v.oneShot;
        out.push_back(state);
    }
    return out;
}

// Hands out a free voice, or else takes over the one-shot with the lowest start number: with
// one-shots numbered 7 and 12 in a full pool, 7 is cut off. A source's own clip is never taken, so
// the result is null when such clips fill the pool.
AudioSystem::Voice* AudioSystem::TakeVoice(bool oneShot) {
    for (Voice& v : voices_)
        if (!v.clip) return &v;
    Voice* oldest = nullptr;
    for (Voice& v : voices_)
        if (v.oneShot && (!oldest || v.started < oldest->started)) oldest = &v;
    if (oldest) {
        alSourceStop(oldest->source);
        Release(*oldest);
        return oldest;
    }
    Log::Line("audio: all {} voices hold looping or playing clips; a {} is not played",
              voices_.size(), oneShot ? "one-shot" : "clip");
    return nullptr;
}

// Frees a voice by resetting everything except its OpenAL source. That clears sent as well, so the
// next Apply sends every value instead of comparing with the previous owner's. The source must
// already be stopped, as OpenAL refuses to change the buffer of a playing or paused one.
void AudioSystem::Release(Voice& voice) {
    alSourcei(voice.source, AL_BUFFER, 0);
    const unsigned source = voice.source;
    voice = Voice{source};
}

void AudioSystem::Play(AudioSource& owner, const std::shared_ptr<AudioClip>& clip,
                       float volumeScale, bool oneShot) {
    if (!device_) return;
    unsigned buffer = device_->BufferOf(*clip);
    if (!buffer) return;
    Voice* voice = nullptr;
    // A source's own clip holds at most one voice, so playing again cuts the earlier run and
    // restarts on that same voice. One-shots skip this and overlap.
    if (!oneShot)
        for (Voice& v : voices_)
            if (v.clip && v.owner == &owner && !v.oneShot) {
                alSourceStop(v.source);
                Release(v);
                voice = &v;
                break;
            }
    if (!voice) voice = TakeVoice(oneShot);
    if (!voice) return;
    voice->owner = &owner;
    voice->clip = clip;
    voice->volumeScale = volumeScale;
    voice->oneShot = oneShot;
    voice->started = ++started_;
    alSourcei(voice->source, AL_BUFFER, ALint(buffer));
    // The values go out before the source starts, so the first samples already have the right
    // gain, pitch and position.
    Apply(*voice);
    alSourcePlay(voice->source);
    // Under the global pause the voice is started and paused at once. It then sits in the paused
    // state, which ReapFinished leaves alone, and ApplyListener starts it when the pause lifts.
    if (listenerPaused_) alSourcePause(voice->source);
}

void AudioSystem::Stop(AudioSource& owner) {
    for (Voice& v : voices_)
        if (v.clip && v.owner == &owner) {
            alSourceStop(v.source);
            Release(v);
        }
}

void AudioSystem::Pause(AudioSource& owner, bool paused) {
    for (Voice& v : voices_) {
        // Voices already in the wanted state are skipped, because alSourcePlay on a playing source
        // would restart it from the beginning.
        if (!v.clip || v.owner != &owner || v.paused == paused) continue;
        v.paused = paused;
        // Unpausing during the global pause only clears the flag; ApplyListener resumes the voice
        // later.
        if (paused)
            alSourcePause(v.source);
        else if (!listenerPaused_)
            alSourcePlay(v.source);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& owner) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.clip && v.owner == &owner && StateOf(v.source) == AL_PLAYING;
    });
}

void AudioSystem::Apply(Voice& voice) const {
    const AudioSource& s = *voice.owner;
    // The factors multiply: volume 0.5, scale 1 and a group at -20 dB give 0.05.
    float gain = s.volume() * voice.volumeScale;
    float pitch = s.pitch;
    if (s.mixer && !s.mixerGroup.empty()) {
        gain *= s.mixer->GroupGain(s.mixerGroup);
        pitch *= s.mixer->GroupPitch(s.mixerGroup);
    }
    SourceValues now;
    // Amplification can only make up for a lower level: 0.8 in a group at 20 dB comes to 8 and is
    // sent as 1.
    now.gain = std::clamp(gain, 0.0f, 1.0f);
    now.pitch = std::max(pitch, 0.0f);
    now.looping = !voice.oneShot && s.loop;
    // A source that is not spatial sits at the listener itself, at a relative position of zero
    // with no rolloff, so distance and heading do not affect it.
    now.relative = !s.spatial;
    now.position = s.spatial ? ToAl(s.transform()->position()) : glm::vec3(0);
    now.rolloff = s.spatial ? 1.0f : 0.0f;
    now.referenceDistance = std::max(s.minDistance, 0.01f);
    // The far distance is raised to the near one if it is smaller: 10 and 5 are sent as 10 and 10.
    now.maxDistance = std::max(s.maxDistance, s.minDistance);

    const std::optional<SourceValues>& was = voice.sent;
    const unsigned id = voice.source;
    if (!was || was->gain != now.gain) alSourcef(id, AL_GAIN, now.gain);
    if (!was || was->pitch != now.pitch) alSourcef(id, AL_PITCH, now.pitch);
    if (!was || was->looping != now.looping)
        alSourcei(id, AL_LOOPING, now.looping ? AL_TRUE : AL_FALSE);
    if (!was || was->relative != now.relative)
        alSourcei(id, AL_SOURCE_RELATIVE, now.relative ? AL_TRUE : AL_FALSE);
    if (!was || was->position != now.position)
        alSource3f(id, AL_POSITION, now.position.x, now.position.y, now.position.z);
    if (!was || was->rolloff != now.rolloff) alSourcef(id, AL_ROLLOFF_FACTOR, now.rolloff);
    if (!was || was->referenceDistance != now.referenceDistance)
        alSourcef(id, AL_REFERENCE_DISTANCE, now.referenceDistance);
    if (!was || was->maxDistance != now.maxDistance)
        alSourcef(id, AL_MAX_DISTANCE, now.maxDistance);
    voice.sent = now;
}

void AudioSystem::ApplyListener() {
    alListenerf(AL_GAIN, std::clamp(AudioListener::volume, 0.0f, 1.0f));
    // These defaults are in the engine's space and pass through ToAl below like a real listener's
    // values.
    glm::vec3 position(0), forward(0, 0, 1), up(0, 1, 0);
    if (const AudioListener* l = AudioListener::active()) {
        position = l->transform()->position();
        forward = l->transform()->forward();
        up = l->transform()->up();
    }
    position = ToAl(position);
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    const glm::vec3 f = ToAl(forward), u = ToAl(up);
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);

    // Voices are touched only when the switch changes; resuming on every frame would restart the
    // playing ones.
    if (AudioListener::pause == listenerPaused_) return;
    listenerPaused_ = AudioListener::pause;
    for (Voice& v : voices_) {
        // A voice its owner paused keeps its state through both edges of the global pause.
        if (!v.clip || v.paused) continue;
        if (listenerPaused_)
            alSourcePause(v.source);
        else
            alSourcePlay(v.source);
    }
}

void AudioSystem::ReapFinished() {
    // The test is for stopped rather than not playing, so voices held by the global pause keep
    // their clip and position.
    for (Voice& v : voices_)
        if (v.clip && !v.paused && StateOf(v.source) == AL_STOPPED) Release(v);
}

void AudioSystem::EndFrame() {
    if (!device_) return;
    // Finished voices go first: ApplyListener calls alSourcePlay on the remaining ones when the
    // pause lifts, which would replay a clip that had already ended.
    ReapFinished();
    for (Voice& v : voices_)
        if (v.clip) Apply(v);
    ApplyListener();
    device_->Advance(Time::unscaledDeltaTime);
}

}  // namespace br
