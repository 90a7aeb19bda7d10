/*
 * Publishes an enabled group on its RectTransform and folds the groups at and above an object into
 * one State. OnEnable stores the pointer that Resolve reads back through group() as it climbs the
 * parents, and OnDisable withdraws it, so a disabled group drops out of the result.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"

namespace br {

BR_REGISTER_COMPONENT(CanvasGroup,
                      .fields = FieldTable::Of<CanvasGroup>()
                                    .Add("alpha", &CanvasGroup::alpha_)
                                    .Add("interactable", &CanvasGroup::interactable)
                                    .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                    .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups))

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::OnEnable() {
    UIBehaviour::OnEnable();
    // The field table writes alpha_ directly, past the clamp in SetAlpha, so the range is enforced
    // again here.
    alpha_ = std::clamp(alpha_, 0.0f, 1.0f);
    rectTransform()->group_ = this;
}

void CanvasGroup::OnDisable() {
    UIBehaviour::OnDisable();
    // Cleared only while it still points here, so another group that has since registered on this
    // rectangle stays.
    if (RectTransform* r = existingRect(); r && r->group_ == this) r->group_ = nullptr;
}

void CanvasGroup::State::Apply(const CanvasGroup& group) {
    if (group.ignoreParentGroups) {
        alpha = group.alpha();
        interactable = group.interactable;
        blocksRaycasts = group.blocksRaycasts;
        return;
    }
    // Two nested groups at 0.5 leave 0.25.
    alpha *= group.alpha();
    interactable = interactable && group.interactable;
    blocksRaycasts = blocksRaycasts && group.blocksRaycasts;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    // Groups apply top-down, so one that ignores its parents resets what came before it.
    std::vector<const CanvasGroup*> chain;
    for (Transform* t = object.transform(); t; t = t->parent())
        if (RectTransform* r = RectTransform::Of(t->gameObject()); r && r->group())
            chain.push_back(r->group());
    State s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        s.Apply(**it);
    return s;
}

}  // namespace br
