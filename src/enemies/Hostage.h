#pragma once
// A prisoner of a blob prison, bound to the waypoint whose enemies guard it. The laser bursts
// the prison, which frees it (it celebrates and counts as saved with the level, and its
// waypoint lets the fighter on once every hostage bound to it is saved). Hunting enemies ask
// it through ITargetable and strike it through IDamageable: it falls as a ragdoll and the game
// offers a revive, which brings it back as saved. At the finish the level walks it to the
// helicopter, lets it dance, and has it jump in.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "combat/IDamageable.h"
#include "combat/ITargetable.h"
#include "enemies/EnemyKinds.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class Animator;
class BlobPrison;
class GameObject;
class Material;
class MeshRenderer;
class Rigidbody;
class SkinnedMeshRenderer;
class Waypoint;

class Hostage final : public Component, public ITargetable, public IDamageable {
    BR_TYPE(Hostage)
public:
    enum class TypeHostage { Male = 0, Female = 1 };

    TypeHostage typeHostage = TypeHostage::Male;  // picks the saved sound
    Ref<BlobPrison> prison;
    Ref<Animator> anim;
    Ref<SkinnedMeshRenderer> mesh;           // body; its material has "_Grayscale"
    std::vector<Ref<Rigidbody>> rgSegments;  // ragdoll segments, kinematic while alive
    Ref<MeshRenderer> face;
    Ref<GameObject> rewardUI;  // badge shown once saved
    Ref<GameObject> helpUI;    // sign shown while imprisoned
    std::shared_ptr<Material> faceDefault, faceSave, faceDead;
    bool isSaved = false;
    bool isDead = false;
    Ref<Waypoint> waypoint;  // the point that waits until this hostage is free (default: the
                             // enclosing one)

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Freeing, being struck, and coming back.
    Routine Save();
    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override;
    void Revive();
    void UnfreezeRg(std::function<void()> onComplete = {});

    // The finish, as the level directs it.
    void Move(glm::vec3 from, glm::vec3 to, std::function<void()> onArrive);
    void Dance();
    void Jump(glm::vec3 point, std::function<void()> onComplete);

    // Authoring: collect the ragdoll segments and the named parts of the model.
    void GetSettingsHostage();
    void SetRgSettings();
    void GetLinks();

    bool CanTakeTarget() const override;
    glm::vec3 GetTargetPosition() const override;
    EnemyType GetEnemyType() const override;

    static constexpr int kRagdollLayer = 13;

private:
    Routine Ragdoll(std::function<void()> onComplete);
    void FaceTowards(glm::vec3 point);
    void SetFace(const std::shared_ptr<Material>& look);
    void SetGrayscale(float value);
    void ScaleBadges(float help, float reward, float duration);

    Tween slowmotion_;           // the slow motion a death starts, until it starts
    glm::vec3 knock_{0, 0, -1};  // which way the ragdoll is thrown, on the ground plane
};

template <>
struct EnumNames<Hostage::TypeHostage> {
    static constexpr std::array names{"Male", "Female"};
};

}  // namespace br
