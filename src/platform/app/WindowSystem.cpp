/*
 * Turns window events into game state once a frame. BeginFrame drains the events and Handle acts
 * on them one by one: input goes through Forward to the connected sinks, size changes go to the
 * Screen values, and focus and minimise changes set two flags from which UpdatePause derives one
 * paused state. The minimised flag also steers the frame itself, making BeginFrame wait for events
 * and EndFrame skip the swap.
 */
#include "platform/app/WindowSystem.h"

#include <chrono>
#include <ctime>

#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/render/RenderSystem.h"
#include "platform/util/Log.h"

namespace br {

WindowSystem::WindowSystem(Window& window, std::filesystem::path screenshotDir)
    : window_(window), screenshotDir_(std::move(screenshotDir)) {
    // Fills the Screen values at once, so they do not depend on a resize event arriving first.
    UpdateScreen();
}

void WindowSystem::SetInputSinks(PointerSink pointer, KeySink key) {
    pointerSink_ = std::move(pointer);
    keySink_ = std::move(key);
}

void WindowSystem::Forward(const PointerEvent& e) {
    if (pointerSink_) {
        pointerSink_(e);
        return;
    }
    // Both overloads share this flag, so the plain log line appears once, whichever kind of event
    // comes first.
    if (!warnedNoInput_)
        Log::Line("window: no input system is connected; pointer and key events go unread");
    warnedNoInput_ = true;
    Log::Verbose("window: pointer {} at ({}, {}) unread", int(e.kind), e.position.x, e.position.y);
}

void WindowSystem::Forward(const KeyEvent& e) {
    if (keySink_) {
        keySink_(e);
        return;
    }
    if (!warnedNoInput_)
        Log::Line("window: no input system is connected; pointer and key events go unread");
    warnedNoInput_ = true;
    Log::Verbose("window: key {} {} unread", e.key, e.down ? "down" : "up");
}

void WindowSystem::BeginFrame() {
    // A minimised game draws nothing anyone sees; wait for the window rather than spin.
    for (const HostEvent& e : window_.PollEvents(minimized_ ? 100 : 0))
        Handle(e);
}

void WindowSystem::Handle(const HostEvent& e) {
    switch (e.kind) {
        case HostEvent::Kind::Pointer:
            Forward(e.pointer);
            break;
        case HostEvent::Kind::Key:
            // F11 and F12 are acted on here and still forwarded below, so the input sink sees them
            // like other keys.
            if (e.key.down && e.key.key == "F11") {
                window_.SetFullscreen(!window_.fullscreen());
                Screen::fullScreen = window_.fullscreen();
            } else if (e.key.down && e.key.key == "F12") {
                TakeScreenshot();
            }
            Forward(e.key);
            break;
        case HostEvent::Kind::Quit:
            Application::Quit();
            break;
        case HostEvent::Kind::FocusLost:
            focused_ = false;
            break;
        case HostEvent::Kind::FocusGained:
            focused_ = true;
            break;
        case HostEvent::Kind::Minimized:
            minimized_ = true;
            break;
        case HostEvent::Kind::Restored:
            minimized_ = false;
            break;
        case HostEvent::Kind::Resized:
            UpdateScreen();
            break;
        case HostEvent::Kind::None:
            break;
    }
    UpdatePause();
}

// Tells the engine only when the combined state flips. Minimised followed by focus lost pauses
// once, and focus regained while still minimised leaves the game paused.
void WindowSystem::UpdatePause() {
    const bool pause = !focused_ || minimized_;
    if (pause == paused_) return;
    paused_ = pause;
    Log::Verbose("window: {}", pause ? "paused (focus lost or minimised)" : "resumed");
    Engine::Get().ApplicationPause(pause);
}

void WindowSystem::UpdateScreen() {
    const glm::ivec2 pixels = window_.drawableSize();
    // Returning here keeps the last usable size in Screen.
    if (pixels.x <= 0 || pixels.y <= 0) return;  // minimised windows report nothing useful
    Screen::width = pixels.x;
    Screen::height = pixels.y;
    Screen::dpi = window_.dpi();
    Screen::fullScreen = window_.fullscreen();
}

void WindowSystem::TakeScreenshot() {
    std::error_code ec;
    std::filesystem::create_directories(screenshotDir_, ec);
    if (ec) {
        Log::Line("screenshot failed: cannot create {} ({})", screenshotDir_.string(),
                  ec.message());
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    auto file = screenshotDir_ / (std::string("blob-rescue-") + stamp + ".png");
    // Stamps have one-second resolution, so a name already on disk gets "-2", then "-3". If the
    // check itself fails, exists returns false and the loop ends.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = screenshotDir_ /
               (std::string("blob-rescue-") + stamp + "-" + std::to_string(n) + ".png");
    if (RenderSystem* render = RenderSystem::Find())
        render->RequestScreenshot(file);
    else
        Log::Line("screenshot failed: nothing draws in this run");
}

void WindowSystem::EndFrame() {
    if (!minimized_) window_.Swap();
}

}  // namespace br
