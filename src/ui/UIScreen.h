#pragma once
// Base of the game's full-screen panels. Show fades the panel in over 0.3 s and Hide fades it
// out and then deactivates it, both on unscaled time so they run while the game is paused or
// slowed. A Show that comes while a hide is still fading cancels the hide, so a panel asked
// back is never switched off under the player's finger.

#include <functional>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class CanvasGroup;
class UIManager;

class UIScreen : public Component {
    BR_TYPE(UIScreen)
public:
    static constexpr float kFadeSeconds = 0.3f;

    Ref<CanvasGroup> canvas;
    std::function<void()> onScreenClose;  // once a hide has finished

    UIManager* manager() const;

    virtual void Show();
    virtual void Hide();
    virtual void Reset() {}

    bool isHiding() const { return fade_.IsActive() && hiding_; }

private:
    Tween fade_;
    bool hiding_ = false;
};

}  // namespace br
