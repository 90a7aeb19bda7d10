/*
 * Works out the size a rectangle has for layout on one axis, 0 for width and any other value for
 * height, by asking all its layout elements. The size getters share one selection routine and
 * differ only in the question they pass to it. Nothing is cached, so each call asks the elements
 * again.
 */
#include "platform/ui/LayoutElement.h"

#include <climits>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"

namespace br {

BR_REGISTER_COMPONENT(LayoutElement,
                      .fields = FieldTable::Of<LayoutElement>()
                                    .Add("ignoreLayout", &LayoutElement::ignoreLayout)
                                    .Add("minWidth", &LayoutElement::minWidth_)
                                    .Add("minHeight", &LayoutElement::minHeight_)
                                    .Add("preferredWidth", &LayoutElement::preferredWidth_)
                                    .Add("preferredHeight", &LayoutElement::preferredHeight_)
                                    .Add("flexibleWidth", &LayoutElement::flexibleWidth_)
                                    .Add("flexibleHeight", &LayoutElement::flexibleHeight_)
                                    .Add("layoutPriority", &LayoutElement::layoutPriority_))

namespace {

// Picks the answer in one pass, whatever the order of the elements. A negative value is skipped
// before it can raise the priority: if priority 1 says -1 and priority 0 says 50, the result is
// 50. If priority 1 says 20 instead, 20 wins although it is smaller. When nobody answers the
// result is 0, never -1.
template <class Get>
float LayoutProperty(const RectTransform& rect, Get get) {
    float value = 0;
    int best = INT_MIN;
    for (const ILayoutElement* e : rect.layoutElements()) {
        const int priority = e->layoutPriority();
        const float v = get(*e);
        if (priority < best || v < 0) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); })
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0
            ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); })
            : LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // Minimum and preferred may come from different components, so they can disagree: preferred 30
    // with minimum 50 gives 50.
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0
               ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); })
               : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

// One component saying so is enough; priority plays no part here.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const ILayoutElement* e : rect.layoutElements())
        if (e->ignoresLayout()) return true;
    return false;
}

}  // namespace br
