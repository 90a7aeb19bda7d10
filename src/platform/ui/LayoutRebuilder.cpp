#include "platform/ui/LayoutRebuilder.h"

#include <unordered_set>

#include "platform/object/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace br {
namespace {

// One pass along one axis. The inputs of an element are worked out once per pass, when the
// first controller above or at it asks.
class AxisPass {
public:
    explicit AxisPass(int axis) : axis_(axis) {}

    void Control(RectTransform& r) {
        LayoutGroup* group = r.layoutGroup();
        ContentSizeFitter* fitter = r.fitter();
        if (group || fitter) {
            Calculate(r);
            // A fitter sizes its own rectangle before the group places children inside it.
            if (fitter) Set(*fitter);
            if (group) Set(*group);
        }
        for (Transform* t : r.transform()->children())
            if (t->gameObject()->activeInHierarchy())
                if (RectTransform* child = RectTransform::Of(t->gameObject())) Control(*child);
    }

private:
    void Calculate(RectTransform& r) {
        if (!calculated_.insert(&r).second) return;
        if (r.layoutGroup())
            for (Transform* t : r.transform()->children())
                if (t->gameObject()->activeInHierarchy())
                    if (RectTransform* child = RectTransform::Of(t->gameObject()))
                        Calculate(*child);
        // By index: a layout element may switch another one off while it works.
        for (size_t i = 0; i < r.layoutElements().size(); ++i) {
            ILayoutElement* e = r.layoutElements()[i];
            if (axis_ == 0)
                e->CalculateLayoutInputHorizontal();
            else
                e->CalculateLayoutInputVertical();
        }
    }

    void Set(ILayoutController& c) {
        if (axis_ == 0)
            c.SetLayoutHorizontal();
        else
            c.SetLayoutVertical();
    }

    int axis_;
    std::unordered_set<RectTransform*> calculated_;
};

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    for (int axis = 0; axis < 2; ++axis) {
        AxisPass pass(axis);
        pass.Control(rect);
    }
}

void LayoutRebuilder::RebuildTree(RectTransform& root) {
    ForceRebuildLayoutImmediate(root);
}

}  // namespace br
