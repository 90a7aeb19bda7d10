#pragma once
// A screenshot run: frames before the chosen time are stepped but not drawn, the frame at
// that time is drawn and written to a PNG file, and the run ends. The clock is the manual
// 1/60 s one, so the same time gives the same picture, and the skipped frames still lay out
// the interface and find what the cameras see: the picture is the one a run drawing every
// frame shows at that moment.

#include <filesystem>
#include <optional>

#include "platform/app/EngineSystem.h"
#include "platform/util/Result.h"

namespace br {

class ScreenshotTimer final : public EngineSystem {
public:
    ScreenshotTimer(std::filesystem::path file, double atSeconds);

    const char* name() const override { return "screenshot"; }
    void BeginFrame() override;
    bool QuitRequested() const override { return outcome_.has_value(); }

    // None until the shot has been written or has failed.
    const std::optional<Result<void>>& outcome() const { return outcome_; }

private:
    std::filesystem::path file_;
    double at_;
    bool requested_ = false;
    std::optional<Result<void>> outcome_;
};

}  // namespace br
