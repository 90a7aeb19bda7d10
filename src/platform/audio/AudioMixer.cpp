/*
 * Resolves named parameters to a group's volume or pitch, and turns a group's settings into the
 * gain and factor that playback multiplies in. SetFloat, GetFloat and ClearFloat each go through
 * Find for the group and property, then through ValueOf for the float itself. Writes change the
 * shared groups map in place, while authored_ remembers what stood there before, so that clearing
 * can put it back.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Register.h"
#include "platform/util/Log.h"

namespace br {

const FieldTable& AudioMixerGroup::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<AudioMixerGroup>()
            .Add("volume", &AudioMixerGroup::volume)
            .Add("pitch", &AudioMixerGroup::pitch)
            .Add("exposed", &AudioMixerGroup::exposed);
    return *table;
}

BR_REGISTER_ASSET(AudioMixer,
                  .fields = FieldTable::Of<AudioMixer>().Add("groups", &AudioMixer::groups))

namespace {
float Limit(AudioMixerProperty property, float value) {
    // A NaN would pass through std::clamp unchanged, so non-finite input first becomes silence for
    // a volume or the neutral 1 for a pitch.
    if (!std::isfinite(value)) value = property == AudioMixerProperty::Volume ? -80.0f : 1.0f;
    return property == AudioMixerProperty::Volume ? std::clamp(value, -80.0f, 20.0f)
                                                  : std::clamp(value, 0.0f, 10.0f);
}
float& ValueOf(AudioMixerGroup& group, AudioMixerProperty property) {
    return property == AudioMixerProperty::Volume ? group.volume : group.pitch;
}
}  // namespace

std::optional<AudioMixer::Exposed> AudioMixer::Find(std::string_view parameter,
                                                    bool logMissing) const {
    // The map is walked in key order, so if two groups expose the same parameter, the one whose
    // name sorts first is used.
    for (auto& [name, group] : groups)
        if (auto it = group.exposed.find(std::string(parameter)); it != group.exposed.end())
            return Exposed{const_cast<AudioMixerGroup*>(&group), it->second};
    if (logMissing)
        Log::Line("{}: no group of the mixer exposes a parameter \"{}\"",
                  path().empty() ? "audio mixer" : "assets/" + path(), parameter);
    return std::nullopt;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto e = Find(parameter, true);
    if (!e) return false;
    float& slot = ValueOf(*e->group, e->property);
    // try_emplace leaves an existing entry alone, so only the first write is remembered: from -3,
    // setting -10 and then -20 still clears back to -3.
    authored_.try_emplace(std::string(parameter), slot);
    slot = Limit(e->property, value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto e = Find(parameter, false);
    if (!e) return false;
    value = ValueOf(*e->group, e->property);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto e = Find(parameter, true);
    if (!e) return false;
    // Clearing an exposed parameter that was never set changes nothing and still returns true.
    if (auto it = authored_.find(parameter); it != authored_.end()) {
        ValueOf(*e->group, e->property) = it->second;
        authored_.erase(it);
    }
    return true;
}

float AudioMixer::GroupGain(std::string_view group) const {
    auto it = groups.find(std::string(group));
    if (it == groups.end()) return 1;
    float db = it->second.volume;
    // Decibels become an amplitude factor: -20 gives 0.1, 0 gives 1 and the cap of 20 gives 10.
    // The limits are applied again here because authored volumes do not pass through Limit.
    return db <= -80.0f ? 0.0f : std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}

float AudioMixer::GroupPitch(std::string_view group) const {
    auto it = groups.find(std::string(group));
    return it == groups.end() ? 1.0f : std::clamp(it->second.pitch, 0.0f, 10.0f);
}

}  // namespace br
