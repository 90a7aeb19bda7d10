#pragma once
// One chest of the chest room. The room makes nine from its template and shows, resets, fills
// and hides them; a tap on a chest opens it (OpenChest): it shakes, its lock swings open, a
// burst goes off, it spins away and the prize shows in its place. A chest is opened once:
// `isDone` stays set until the room resets it, so a second tap never pays again.
//
// Hierarchy it expects: a Button on the chest's own object (the tap), `chest` the model that
// spins and shrinks, `chestLock` inside it, and `itemUI` the prize display with `goldIcon` and
// `goldText`.

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "progression/UIChestRoom.h"

namespace br {

class CanvasGroup;
class Image;
class ParticleSystem;
class Sprite;
class Text;
class Transform;

class UIChest final : public Component {
    BR_TYPE(UIChest)
public:
    UIChestRoom::ChestTreasure chestTreasure;  // the prize given, once filled
    Ref<ParticleSystem> openEffect;
    Ref<Transform> chest;  // the chest model
    Ref<Transform> chestLock;
    Ref<UIChestRoom> chestRoom;  // set by the room that makes the chest
    bool isDone = false;         // opened
    AnimationCurve spinCurve;
    Ref<Image> hightlight;  // optional
    Ref<CanvasGroup> itemUI;
    Ref<Image> goldIcon;
    Ref<Text> goldText;

    void Awake() override;

    void ShowChest(float delay);
    void ResetChest();
    void FillTreasure(std::shared_ptr<Sprite> itemIcon, float count);
    void OpenChest();
    void HideChest();

private:
    void StopTweens();
    void Spin(float duration, float delay);

    bool subscribed_ = false;
};

}  // namespace br
