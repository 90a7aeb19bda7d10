#pragma once
// The ears of the scene, usually on the camera: spatial sources are heard from its place and
// heading. The most recently enabled listener hears; with none, the listener stays at the
// origin looking forward. The volume and pause switches apply to every sound of the game.

#include <vector>

#include "platform/object/Component.h"

namespace br {

class AudioListener final : public Component {
    BR_TYPE(AudioListener)

public:
    static inline float volume = 1;    // the master level, 0 to 1
    static inline bool pause = false;  // holds every sound where it is
    // The listener that hears, or null.
    static AudioListener* active() { return enabled_.empty() ? nullptr : enabled_.back(); }

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<AudioListener*> enabled_;
};

}  // namespace br
