#pragma once
// The game's window and its OpenGL 3.3 context, through SDL: portrait 540x960 by default,
// resizable, drawn at the display's full pixel density, fullscreen on request. An offscreen
// window (SDL's offscreen driver: EGL with no display) gives screenshot runs and render tests
// a real context on a machine with no screen.
//
// The window only reports what happened (HostEvent); the window system decides what it means.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/InputEvents.h"
#include "platform/util/Result.h"

union SDL_Event;
struct SDL_Window;

namespace br {

struct WindowOptions {
    std::string title = "Blob Rescue";
    int width = 540;  // in the desktop's points; the drawable may have more pixels
    int height = 960;
    bool resizable = true;
    bool offscreen = false;  // no display needed; nothing is shown
    bool vsync = true;
};

// What one SDL event means to the game.
struct HostEvent {
    enum class Kind {
        None,
        Pointer,
        Key,
        Quit,
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        Resized
    };
    Kind kind = Kind::None;
    PointerEvent pointer;
    KeyEvent key;
};

class Window {
public:
    static Result<std::unique_ptr<Window>> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 drawableSize() const;  // pixels
    glm::ivec2 size() const;          // points
    bool offscreen() const { return offscreen_; }
    bool vsync() const { return vsync_; }
    bool fullscreen() const;
    void SetFullscreen(bool on);
    float dpi() const;

    // A message box over the window that waits for the player's OK: for what ends the game,
    // which a player who started it from the desktop never reads on standard error.
    void ShowError(const std::string& title, const std::string& message) const;

    // Every event waiting, translated. `wait` blocks up to that many milliseconds for the first.
    std::vector<HostEvent> PollEvents(int waitMs = 0);
    void Swap();

    // The translation of one SDL event; positions become pixels from the bottom left of the
    // drawable area.
    HostEvent Translate(const SDL_Event& event);

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool vsync_ = false;
};

}  // namespace br
