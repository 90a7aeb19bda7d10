/*
 * Registers the list's colour, row holder and sprites so that they can be authored; the row holder
 * is the one marked optional, so it may stay unset.
 */
#include "progression/UIPlayersList.h"

#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace br {

BR_REGISTER_COMPONENT(UIPlayersList,
                      .fields = FieldTable::Of<UIPlayersList>()
                                    .Add("playerColor", &UIPlayersList::playerColor)
                                    .Optional("playersList", &UIPlayersList::playersList)
                                    .Add("playerListSprites", &UIPlayersList::playerListSprites))

}  // namespace br
