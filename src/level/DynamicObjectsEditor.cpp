/*
 * Update hands each group with a positive load distance to FillNear, which measures the fighter
 * against the group's points and instantiates the template at those in range. The done flag on a
 * point keeps later frames from filling it again, so groups and points are walked by reference
 * there. Respawn serves the groups at exactly 0, wherever the fighter is.
 */
#include "level/DynamicObjectsEditor.h"

#include "combat/Player.h"
#include "core/User.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"

namespace br {

using Editor = DynamicObjectsEditor;

// The table is built on the first call and kept in a static, so the returned reference stays valid
// afterwards.
const FieldTable& Editor::DynamicPoint::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<DynamicPoint>()
            .Add("point", &DynamicPoint::point)
            .Add("rot", &DynamicPoint::rot)
            .Add("isChekPoint", &DynamicPoint::isChekPoint)
            .Add("typeChekPoint", &DynamicPoint::typeChekPoint)
            .Add("done", &DynamicPoint::done);
    return *table;
}

const FieldTable& Editor::DynamicObjectGroup::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<DynamicObjectGroup>()
            .Add("dynamicPoints", &DynamicObjectGroup::dynamicPoints)
            .Add("prefab", &DynamicObjectGroup::prefab)
            .Add("pointColor", &DynamicObjectGroup::pointColor)
            .Add("dynamicLoadDistance", &DynamicObjectGroup::dynamicLoadDistance);
    return *table;
}

BR_REGISTER_COMPONENT(DynamicObjectsEditor, .fields = FieldTable::Of<Editor>()
                                                          .Add("selectMode", &Editor::selectMode)
                                                          .Add("numberZone", &Editor::numberZone)
                                                          .Add("EditGroup", &Editor::EditGroup)
                                                          .Add("groups", &Editor::groups))

void DynamicObjectsEditor::Update() {
    const User* user = User::instance;
    // With no running game or no fighter the frame is skipped and no point is marked, so points in
    // range still fill on a later frame.
    if (!user || !user->gameIsRunning || !user->player) return;
    const glm::vec3 fighter = user->player->transform()->position();
    for (DynamicObjectGroup& group : groups)
        if (group.dynamicLoadDistance > 0) FillNear(group, fighter);
}

void DynamicObjectsEditor::FillNear(DynamicObjectGroup& group, glm::vec3 fighter) {
    if (!group.prefab || !group.prefab->root()) return;
    const glm::quat own = group.prefab->root()->transform()->rotation();
    for (DynamicPoint& p : group.dynamicPoints) {
        // Straight-line distance, height included, with the limit itself outside: at a load
        // distance of 30, a point 29.9 away fills and one at exactly 30 waits.
        if (p.done || glm::distance(fighter, p.point) >= group.dynamicLoadDistance) continue;
        GameObject* filled = Instantiate(*group.prefab, p.point, own);
        p.done = true;
        p.isChekPoint = true;
        // Replaces the rotation passed to Instantiate, so the template root's own rotation holds
        // only until here.
        filled->transform()->SetLocalEulerAngles(p.rot);
    }
}

void DynamicObjectsEditor::Respawn() {
    for (const DynamicObjectGroup& group : groups) {
        if (group.dynamicLoadDistance != 0 || !group.prefab || !group.prefab->root()) continue;
        const glm::quat own = group.prefab->root()->transform()->rotation();
        for (const DynamicPoint& p : group.dynamicPoints)
            Instantiate(*group.prefab, p.point, own);
    }
}

}  // namespace br
