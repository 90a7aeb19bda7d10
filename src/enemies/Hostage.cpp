#include "enemies/Hostage.h"

#include "core/NotYetBuilt.h"
#include "level/Level.h"
#include "level/Waypoint.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Hostage,
                      .fields = FieldTable::Of<Hostage>().Add("waypoint", &Hostage::waypoint))

void Hostage::Awake() {
    if (Level::instance) Level::instance->hostages.push_back(gameObject());
    if (!waypoint) waypoint = GetComponentInParent<Waypoint>(true);
    if (waypoint && !isSaved) waypoint->BindHostage(*this);
}

void Hostage::Move(glm::vec3 from, glm::vec3 to, std::function<void()> onArrive) {
    (void)from, (void)to, (void)onArrive;
    NotYetBuilt("Hostage.Move");
}

void Hostage::Dance() {
    NotYetBuilt("Hostage.Dance");
}

void Hostage::Jump(glm::vec3 point, std::function<void()> onComplete) {
    (void)point, (void)onComplete;
    NotYetBuilt("Hostage.Jump");
}

void Hostage::Revive() {
    NotYetBuilt("Hostage.Revive");
}

}  // namespace br
