#pragma once
// Sends coins from its own image to the coin counter, for authored events (a coin picked up on
// a screen): the icons wear the image's sprite, and the coin label counts up as they land.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Image;

class UIFlyCoin final : public Component {
    BR_TYPE(UIFlyCoin)
public:
    Ref<Image> image;  // where the coins start, and the sprite they wear

    void FlyCoins(int coins);
};

}  // namespace br
