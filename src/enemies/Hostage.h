#pragma once
// A prisoner of a blob prison, bound to the waypoint whose enemies guard it. This much of it
// is what the route and the level count on: whether it is still held, saved or dead, and the
// moves of the finish; the prison, the rescue and the hunt come with the hostages' own
// behaviour.

#include <functional>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Waypoint;

class Hostage final : public Component {
    BR_TYPE(Hostage)
public:
    Ref<Waypoint> waypoint;  // the point that waits until this hostage is free (default: the
                             // enclosing one)
    bool isSaved = false;
    bool isDead = false;

    void Awake() override;

    void Move(glm::vec3 from, glm::vec3 to, std::function<void()> onArrive);
    void Dance();
    void Jump(glm::vec3 point, std::function<void()> onComplete);
    void Revive();
};

}  // namespace br
