/*
 * Opens a window with an OpenGL context through SDL and turns SDL's events into the game's own.
 * Create starts SDL's video, then makes the window, then the context; the destructor undoes these
 * in reverse. SDL itself is shared by every window through a count, so it starts with the first
 * and quits with the last. PollEvents drains SDL's queue through Translate, which needs the
 * window's current point and pixel sizes to place pointers.
 */
#include "platform/app/Window.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>

#include "platform/util/Log.h"

namespace br {
namespace {

// Windows now holding SDL's video, plus one whose Create is under way. Each successful StartVideo
// needs exactly one StopVideo.
int g_sdlUsers = 0;

// Only the call that raises the count from 0 starts SDL, so a later window shares the video driver
// picked for the first, whatever its own `offscreen` says.
Result<void> StartVideo(bool offscreen) {
    if (g_sdlUsers++ > 0) return Ok();
    // The offscreen driver is asked for by name; otherwise SDL picks what the desktop offers.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without this SDL would also send each touch as a mouse event, and one tap would be reported
    // twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // Gives the count back, so the next attempt runs SDL_Init again instead of taking SDL as
        // started.
        --g_sdlUsers;
        return Error{
            fmt::format("no video device ({}){}", SDL_GetError(),
                        offscreen ? "" : "; run with --headless where there is no display")};
    }
    return Ok();
}

void StopVideo() {
    if (--g_sdlUsers == 0) SDL_Quit();
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const WindowOptions& options) {
    if (auto started = StartVideo(options.offscreen); !started) return Error{started.error()};
    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = options.offscreen;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        // The text is copied first because StopVideo may shut SDL down and lose it. StopVideo is
        // called by hand here, as the destructor skips it when there is no window.
        std::string why = SDL_GetError();
        StopVideo();
        w->window_ = nullptr;
        return Error{"no window (" + why + ")"};
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    // From here on the destructor cleans up: `w` holds a window, so leaving destroys it and
    // releases the count.
    if (!w->context_) return Error{fmt::format("no OpenGL 3.3 context ({})", SDL_GetError())};
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    // The swap interval belongs to the current context, hence the order. vsync_ records what the
    // driver accepted, not what was asked for.
    w->vsync_ = !options.offscreen && options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (options.offscreen) SDL_GL_SetSwapInterval(0);
    Log::Verbose("window: {} video, {}x{} pixels", SDL_GetCurrentVideoDriver(), w->drawableSize().x,
                 w->drawableSize().y);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        StopVideo();
    }
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool Window::fullscreen() const {
    // The desktop fullscreen flag contains the plain fullscreen bit, so a nonzero result covers
    // either mode.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Line("window: cannot {} fullscreen ({})", on ? "go" : "leave", SDL_GetError());
}

float Window::dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return ddpi;
    // With no usable figure from the display, 96 is scaled by pixel density: 1080 pixels across
    // 540 points gives 192.
    glm::ivec2 points = size(), pixels = drawableSize();
    return 96.0f * (points.x > 0 ? float(pixels.x) / float(points.x) : 1.0f);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::ShowError(const std::string& title, const std::string& message) const {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window_) !=
        0)
        Log::Line("window: no message box ({}): {}", SDL_GetError(), message);
}

std::vector<HostEvent> Window::PollEvents(int waitMs) {
    std::vector<HostEvent> out;
    SDL_Event e;
    // Only the first event is waited for; the loop below takes the rest without blocking. Events
    // with no meaning here still fill an entry, of kind None.
    if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) out.push_back(Translate(e));
    while (SDL_PollEvent(&e))
        out.push_back(Translate(e));
    return out;
}

HostEvent Window::Translate(const SDL_Event& e) {
    HostEvent out;
    const glm::ivec2 pixels = drawableSize(), points = size();
    // Pixels per point, or 1 when the window has no area, which avoids dividing by zero.
    const glm::vec2 scale =
        points.x > 0 && points.y > 0 ? glm::vec2(pixels) / glm::vec2(points) : glm::vec2(1);
    auto pointer = [&](PointerEvent::Kind kind, glm::vec2 position, bool touch) {
        out.kind = HostEvent::Kind::Pointer;
        out.pointer = PointerEvent{};
        out.pointer.kind = kind;
        out.pointer.position = position;
        out.pointer.touch = touch;
    };
    // SDL counts mouse points down from the top. With 540x960 points on 1080x1920 pixels, (100,
    // 200) becomes (200, 1520).
    auto fromMouse = [&](int x, int y) {
        return glm::vec2(float(x) * scale.x, float(pixels.y) - float(y) * scale.y);
    };
    // Finger positions are fractions of the window, so they skip `scale`: on 1080x1920 pixels,
    // (0.5, 0.25) becomes (540, 1440).
    auto fromFinger = [&](float x, float y) {
        return glm::vec2(x * float(pixels.x), (1 - y) * float(pixels.y));
    };
    switch (e.type) {
        case SDL_QUIT:
            out.kind = HostEvent::Kind::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.kind = HostEvent::Kind::Quit;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.kind = HostEvent::Kind::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.kind = HostEvent::Kind::FocusGained;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.kind = HostEvent::Kind::Minimized;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    out.kind = HostEvent::Kind::Restored;
                    break;
                // Sent for size changes made by the program as well as by the user, unlike SDL's
                // RESIZED event.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.kind = HostEvent::Kind::Resized;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer(
                e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                fromMouse(e.button.x, e.button.y), false);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer(PointerEvent::Kind::Move, fromMouse(e.motion.x, e.motion.y), false);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            pointer(e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                    : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                             : PointerEvent::Kind::Move,
                    fromFinger(e.tfinger.x, e.tfinger.y), true);
            // Must follow the pointer call, which resets out.pointer and would wipe the id.
            out.pointer.finger = int64_t(e.tfinger.fingerId);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key repeats its down event; dropping those leaves one down and one up per
            // press.
            if (e.key.repeat) break;
            out.kind = HostEvent::Kind::Key;
            out.key.key = SDL_GetKeyName(e.key.keysym.sym);
            out.key.down = e.type == SDL_KEYDOWN;
            break;
        default:
            break;
    }
    return out;
}

}  // namespace br
