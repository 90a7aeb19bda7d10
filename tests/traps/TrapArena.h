#pragma once
// A trap button and the traps under it on a floor of their own, beside the stage of a loaded
// game scene, built in code so a test can stand enemies exactly in (or beside) the sweep of a
// trap's volume. Everything is made inactive and wakes together in Open(), as a loaded stage
// does, so the button finds its traps and the volumes their trap.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "support/TestWorld.h"

namespace br {

class Collider;
class Enemy;
class GameObject;
class Prefab;
class TrapActivator;

class TrapArena {
public:
    // Far enough from the stage that nothing of it walks in.
    static constexpr glm::vec3 kOrigin{200, 0, 0};

    explicit TrapArena(TestWorld& world);

    // A trap of kind T on its own object under the button's parentTraps, at `position` from
    // the arena's origin, its forward turned by `rotation`. Its fields are the caller's to
    // fill in before Open().
    template <class T>
    T& AddTrap(const std::string& name, glm::vec3 position, glm::quat rotation = {1, 0, 0, 0}) {
        GameObject* object = GameObject::Create(name, parentTraps);
        object->transform()->SetLocalPosition(position);
        object->transform()->SetLocalRotation(rotation);
        return *object->AddComponent<T>();
    }
    // An empty child of `parent` (a moving part of a trap).
    Transform& AddPart(Transform& parent, const std::string& name, glm::vec3 localPosition);
    // A trigger box on a child of `parent`, handing "Enemy" objects to the Trap above it.
    Collider& AddVolume(Transform& parent, glm::vec3 localCenter, glm::vec3 size);
    void Open();

    // An ordinary enemy standing at `position` from the arena's origin, started.
    Enemy& SpawnEnemy(glm::vec3 position);
    // A loose body on the "Enemy" layer that is not an enemy.
    GameObject& SpawnCrate(glm::vec3 position);
    // A ball template: a heavy sphere body, as the cannons' balls are.
    static std::shared_ptr<Prefab> BallTemplate();

    // One hit of the beam on the button.
    void Press();
    int kills() const;
    int routeDeaths() const { return routeDeaths_; }

    TestWorld& world;
    GameObject* root = nullptr;
    TrapActivator* button = nullptr;
    Transform* parentTraps = nullptr;

private:
    int routeDeaths_ = 0;
};

}  // namespace br
