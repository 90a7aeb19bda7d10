#pragma once
// The attention animation of the game's important buttons (watch a video, buy, revive, bonus):
// a shine (`flare`, inside a RectMask2D over the button) sweeps from the left edge to past the
// right one, a white overlay (`flash`) flashes up and down, and the button punches its scale;
// then a pause, and the cycle again, without end and on unscaled time, so it goes on while the
// game is paused. It sits beside a Button and switches that button's interactability as it
// starts and stops.
//
// The flare rests at anchored x -50 (anchored to the button's left edge, so it is hidden by
// the mask) and sweeps to the button's width + 50; the flash rests fully transparent.

#include <glm/glm.hpp>
#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Sequence.h"

namespace br {

class Button;
class Image;
class Sprite;
class Text;

class UIPerfectButton final : public Component {
    BR_TYPE(UIPerfectButton)
public:
    static constexpr float kFlareRestX = -50;     // anchored x of the flare between sweeps
    static constexpr float kFlareOvershoot = 50;  // how far past the right edge a sweep ends

    float blinkDuration = 0.7f;    // seconds for the shine to cross the button
    float flashStartTime = 0.2f;   // when the flash starts within a cycle
    float flashDuration = 0.2f;    // seconds of each half of the flash
    float flashFade = 0.7f;        // alpha of the flash at its peak
    float scaleStartTime = 0.25f;  // when the scale punch starts within a cycle
    float scaleDuration = 1.0f;    // seconds of the scale punch
    float scale = 0.15f;           // punch size as a fraction of the current scale
    float delay = 1.0f;            // pause at the end of each cycle
    Ref<Image> flare;
    Ref<Image> flash;
    std::shared_ptr<Sprite> normalButton;
    std::shared_ptr<Sprite> disabledButton;
    Ref<Text> buttonText;
    Ref<Button> button;  // empty: the button on this object or its first child's
    bool playOnAwake = true;
    bool isPlaying = false;
    glm::vec3 lastScale{1};  // the scale before the animation started
    Sequence sequence;       // the running cycle

    void Awake() override;
    void OnDestroy() override;

    void PlayAnimation(bool enableInteractable);
    void StopAnimation(bool disableInteractable);
    void Restart();

    // The seconds of one cycle: the longest of its three parts, then the pause.
    float cycleSeconds() const;

private:
    float ButtonWidth() const;
};

}  // namespace br
