#pragma once
// Starts the social network's app-events service and tells it of every activation of the app:
// once when the service has come up, and again each time the app returns from a pause.
//
// It lives on an object of the loading scene that is kept across scene loads, so returns to
// the app during play are reported too, not only those during the loading scene.

#include "platform/object/Component.h"

namespace br {

class AppEventsInit final : public Component {
    BR_TYPE(AppEventsInit)
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace br
