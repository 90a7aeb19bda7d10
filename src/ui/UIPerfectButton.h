#pragma once
// The attention animation of the game's important buttons (watch a video, buy, revive, bonus):
// it sits beside a Button and switches that button's interactability as it starts and stops.
// Until the full shine-and-flash animation exists the button pulses its scale gently, on
// unscaled time so it goes on while the game is paused.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class Button;

class UIPerfectButton final : public Component {
    BR_TYPE(UIPerfectButton)
public:
    float scale = 0.15f;         // pulse size as a fraction of the resting scale
    float scaleDuration = 1.0f;  // seconds of one pulse there and back
    float delay = 1.0f;          // pause between pulses
    Ref<Button> button;          // empty: the button on this object or its first child's
    bool playOnAwake = false;
    bool isPlaying = false;

    void Awake() override;
    void OnDestroy() override;

    void PlayAnimation(bool enableInteractable);
    void StopAnimation(bool disableInteractable);
    void Restart();

private:
    Tween sequence_;
    glm::vec3 lastScale_{1};
};

}  // namespace br
