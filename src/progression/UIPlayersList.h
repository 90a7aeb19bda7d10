#pragma once
// Authored look of a list of players (a colour for the player's own row, where the rows go, the
// pictures the rows may wear); it has no behaviour of its own.

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/util/Color.h"

namespace br {

class RectTransform;
class Sprite;

class UIPlayersList final : public Component {
    BR_TYPE(UIPlayersList)
public:
    Color playerColor = Color::white();
    Ref<RectTransform> playersList;
    std::vector<std::shared_ptr<Sprite>> playerListSprites;
};

}  // namespace br
