#include "progression/UISkinProgress.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UISkinProgress,
                      .fields = FieldTable::Of<UISkinProgress>().Inherit<UIScreen>().Add(
                          "progressValue", &UISkinProgress::progressValue))

void UISkinProgress::InitializeProgress(std::optional<float> startProgress,
                                        std::optional<float> progressPerMove, Ref<ISkin> skin,
                                        float skinScale) {
    (void)startProgress;
    (void)progressPerMove;
    (void)skin;
    (void)skinScale;
    NotYetBuilt::Report("UISkinProgress.InitializeProgress");
}

void UISkinProgress::ProgressNext(float time, bool speedBased) {
    (void)time;
    (void)speedBased;
    NotYetBuilt::Report("UISkinProgress.ProgressNext");
}

}  // namespace br
