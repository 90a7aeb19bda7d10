#pragma once
// Runs layout: the sizes across (bottom-up: children's wishes, then the groups' sums), the
// widths and x positions top-down, then the same down the vertical, so a wrapped label's height
// is asked for once its width is known. Every canvas is laid out this way each frame before it
// is drawn; ForceRebuildLayoutImmediate does it now, for code that reads sizes right after
// changing them (the scroll content's height after filling a list).

namespace br {

class RectTransform;

class LayoutRebuilder final {
public:
    // The layout of `rect` and everything below it.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Every layout in a canvas's hierarchy; what the frame does.
    static void RebuildTree(RectTransform& root);
};

}  // namespace br
