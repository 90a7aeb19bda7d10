#pragma once
// The window's part in the frame: at the start of each frame it takes the window's events
// and acts on them (pointer and keys to the input system, pause and resume when the window
// loses or regains focus or is minimised, quit when it is closed, the screen size on
// resizes, F11 fullscreen, F12 a screenshot); at the end of the frame it shows what was drawn.

#include <filesystem>
#include <functional>

#include "platform/app/EngineSystem.h"
#include "platform/app/Window.h"
#include "platform/input/InputEvents.h"

namespace br {

class WindowSystem final : public EngineSystem {
public:
    // The window must outlive the system. Screenshots from F12 go to `screenshotDir`.
    WindowSystem(Window& window, std::filesystem::path screenshotDir);

    const char* name() const override { return "window"; }
    void BeginFrame() override;
    void EndFrame() override;

    // Where pointer and key events go: the input system connects here.
    using PointerSink = std::function<void(const PointerEvent&)>;
    using KeySink = std::function<void(const KeyEvent&)>;
    void SetInputSinks(PointerSink pointer, KeySink key);

    // What one event of the window does; BeginFrame hands it each event in turn.
    void Handle(const HostEvent& e);
    bool paused() const { return paused_; }

private:
    void Forward(const PointerEvent& e);
    void Forward(const KeyEvent& e);
    void UpdatePause();
    void UpdateScreen();
    void TakeScreenshot();

    Window& window_;
    std::filesystem::path screenshotDir_;
    PointerSink pointerSink_;
    KeySink keySink_;
    bool focused_ = true;
    bool minimized_ = false;
    bool paused_ = false;
    bool warnedNoInput_ = false;
};

}  // namespace br
