#pragma once
// What a layout group asks of its children, and the component that answers for an element by
// hand. Each size is in canvas units, -1 meaning "no opinion here"; when several components of
// an object answer, the highest layoutPriority wins and equal priorities take the largest.
//
//   min        never smaller than this
//   preferred  the size it likes, space allowing
//   flexible   its share of the space left once everyone has their preferred size

#include "platform/ui/UIBehaviour.h"

namespace br {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before a layout pass reads the sizes, across first, then down.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
    // Left out of the parent's layout group, placed by hand.
    virtual bool ignoresLayout() const { return false; }
};

// Something that sets rectangles: a layout group sets its children's, a fitter its own.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class LayoutElement final : public UIBehaviour, public ILayoutElement {
    BR_TYPE(LayoutElement)

public:
    // Left out of its parent's layout group altogether, placed by hand.
    bool ignoreLayout = false;

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    bool ignoresLayout() const override { return ignoreLayout; }
    void SetMinWidth(float v) { minWidth_ = v; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    void SetMinHeight(float v) { minHeight_ = v; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }
    void SetLayoutPriority(int v) { layoutPriority_ = v; }

private:
    float minWidth_ = -1;
    float minHeight_ = -1;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    float flexibleWidth_ = -1;
    float flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

class RectTransform;

// The sizes an element has for layout, from all its components.
struct LayoutUtility final {
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace br
