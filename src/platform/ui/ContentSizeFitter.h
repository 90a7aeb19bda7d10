#pragma once
// Sizes its own rectangle to what its content asks for: the scroll view's content that grows
// with its list, a label's box that hugs its text, a badge that grows with its number.

#include <array>

#include "platform/content/FieldCodec.h"
#include "platform/ui/LayoutElement.h"

namespace br {

class ContentSizeFitter final : public UIBehaviour, public ILayoutController {
    BR_TYPE(ContentSizeFitter)

public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
};

template <>
struct EnumNames<ContentSizeFitter::FitMode> {
    static constexpr std::array names{"unconstrained", "minSize", "preferredSize"};
};

}  // namespace br
