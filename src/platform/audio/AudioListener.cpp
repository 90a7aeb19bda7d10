/*
 * Keeps a list of enabled listeners in the order they were enabled, removing each on disable or
 * destruction so no pointer dangles.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(AudioListener)

AudioListener::~AudioListener() {
    OnDisable();
}

void AudioListener::OnEnable() {
    enabled_.push_back(this);
}

void AudioListener::OnDisable() {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
}

}  // namespace br
