#pragma once
// Groups that audio sources are routed to, each with a volume (decibels) and a pitch
// (a factor) that apply on top of the source's own, and named parameters that game code sets
// while playing (the game's slow motion lowers the pitch of the effects, for instance). A data
// asset, shared by every source that names it:
//
//     {"type": "AudioMixer", "fields": {"groups": {
//         "Music":   {"volume": -3},
//         "Effects": {"exposed": {"pitch": "pitch"}}}}}
//
// A parameter belongs to the group that exposes it; setting it changes that group's value
// until it is cleared again.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/TypeInfo.h"

namespace br {

enum class AudioMixerProperty { Volume, Pitch };

template <>
struct EnumNames<AudioMixerProperty> {
    static constexpr std::array names{"volume", "pitch"};
};

struct AudioMixerGroup {
    float volume = 0;  // decibels: 0 leaves the level alone, -80 and below is silence
    float pitch = 1;   // a factor on the pitch of every source in the group
    std::map<std::string, AudioMixerProperty> exposed;  // parameter name → what it sets
    static const FieldTable& Fields();
};

class AudioMixer final : public DataAsset {
    BR_TYPE(AudioMixer)

public:
    std::map<std::string, AudioMixerGroup> groups;

    // False, with a line in the log, for a name no group exposes.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    // Back to the authored value.
    bool ClearFloat(std::string_view parameter);

    bool HasGroup(std::string_view group) const { return groups.contains(std::string(group)); }
    // What a group does to its sources: a linear gain and a pitch factor; 1 for no group.
    float GroupGain(std::string_view group) const;
    float GroupPitch(std::string_view group) const;

private:
    struct Exposed {
        AudioMixerGroup* group = nullptr;
        AudioMixerProperty property{};
    };
    std::optional<Exposed> Find(std::string_view parameter, bool logMissing) const;
    std::map<std::string, float, std::less<>> authored_;  // values before the first change
};

}  // namespace br
