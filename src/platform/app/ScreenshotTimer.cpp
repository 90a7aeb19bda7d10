#include "platform/app/ScreenshotTimer.h"

#include "platform/render/RenderSystem.h"
#include "platform/time/Time.h"

namespace br {

ScreenshotTimer::ScreenshotTimer(std::filesystem::path file, double atSeconds)
    : file_(std::move(file)), at_(atSeconds) {}

void ScreenshotTimer::BeginFrame() {
    RenderSystem* render = RenderSystem::Find();
    if (!render) {
        if (!outcome_)
            outcome_ = Error{file_.string() + ": not written (nothing draws in this run)"};
        return;
    }
    // Frame n of the manual clock ends at n/60 s; the tolerance keeps --at 1 on frame 60.
    const bool due = !requested_ && Time::unscaledTime + 1e-9 >= at_;
    render->SetDrawing(due);
    if (!due) return;
    requested_ = true;
    render->RequestScreenshot(file_, [this](const Result<void>& r) { outcome_ = r; });
}

}  // namespace br
