#include "ui/UIGame.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIGame)

}  // namespace br
namespace br {
void UIGame::OnEnable() {}
void UIGame::ShowInGameSlider(float) { NotYetBuilt("UIGame.ShowInGameSlider"); }
void UIGame::UpdateSlider(float) { NotYetBuilt("UIGame.UpdateSlider"); }
void UIGame::UpdateCrossHair(glm::vec3) {}
}  // namespace br
