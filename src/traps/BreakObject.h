#pragma once
// A breakable prop, typically glass: an intact model that, when broken, is swapped for a set of
// loose pieces that burst outwards, spin and, after a pause, shrink away. The beam breaks it
// once; a fan's volume and an explosion break it whenever they reach it, broken or not.
//
// The intact model carries its colliders, so a broken pane no longer stops the beam; its pieces
// lie on the "Debris" layer, which the beam does not hit.

#include <string>
#include <vector>

#include "combat/IDamageable.h"
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class GameObject;
class Rigidbody;

class BreakObject final : public Component, public IDamageable {
    BR_TYPE(BreakObject)
public:
    static constexpr float kShrinkDelay = 7;  // real seconds from the break
    static constexpr float kShrunkScale = 0.01f;

    Ref<GameObject> model;
    Ref<GameObject> breakObject;  // inactive until the break
    std::vector<Ref<Rigidbody>> breakParts;
    float addTorque = 75;
    bool useSlowmotion = false;
    std::vector<std::string> breakSoundClips;  // the sound handler's keys
    bool isBreak = false;
    Event<> onBreak;  // each break, including a fan's or a blast's on broken glass

    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override;
    void Break();
    Routine ScaleBreakObjects(float delay);

private:
    void BurstPieces();
    void PlayBreakSound();
};

}  // namespace br
