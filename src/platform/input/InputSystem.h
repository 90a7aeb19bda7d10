#pragma once
// Collects the raw events of a frame from the window host, from a playing input script or
// from a test, and turns them at the start of the next frame into the state Input reports.
//
// Events are applied in the order they came. When an event would undo a change already made
// in this frame (a release after a press, a press after a release, the same for a key), it and
// everything after it wait for the next frame: every press and every release is seen for at
// least one frame. Moves in between only update the position.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/app/EngineSystem.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputScript.h"
#include "platform/util/Result.h"

namespace br {

class Engine;

class InputSystem final : public EngineSystem {
public:
    // Adds the input system to the engine; install it first, so input is read before any
    // other system's frame begins.
    static InputSystem& Install(Engine& engine);
    static InputSystem& Get();
    // The running input system, or null when none is installed.
    static InputSystem* current() { return current_; }

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    const char* name() const override { return "input"; }
    void BeginFrame() override;

    void Push(const PointerEvent& event);
    void Push(const KeyEvent& event);
    // Lets go of everything held, as releases in the next frame: the window lost the focus and
    // will not report the releases that happen elsewhere.
    void ReleaseAll();

    // Plays a script from the next frame on (see InputScript.h); it replaces one that is
    // still playing. A bad script is refused with "file:line: what was expected".
    Result<void> LoadScript(const std::filesystem::path& file);
    void PlayScript(InputScript script);
    bool scriptFinished() const { return !script_ || script_->finished(); }

    // The state of this frame, as Input reports it.
    struct Pointer {
        bool down = false;  // pressed this frame
        bool held = false;
        bool up = false;  // released this frame
        glm::vec2 position{0};
    };
    const Pointer& pointer() const { return pointer_; }
    int touchCount() const { return int(fingers_.size()); }
    bool KeyDown(std::string_view key) const { return keysDown_.contains(key); }
    bool KeyHeld(std::string_view key) const { return keysHeld_.contains(key); }
    bool KeyUp(std::string_view key) const { return keysUp_.contains(key); }

private:
    using Event = std::variant<PointerEvent, KeyEvent>;
    // False when the event has to wait for the next frame.
    bool Apply(const PointerEvent& e);
    bool Apply(const KeyEvent& e);
    void PumpScript();

    static inline InputSystem* current_ = nullptr;

    std::deque<Event> queue_;
    std::optional<InputScript> script_;
    uint64_t scriptStartFrame_ = 0;
    double scriptStartTime_ = 0;

    Pointer pointer_;
    std::optional<int64_t> primaryFinger_;  // set while a touch is the primary pointer
    std::set<int64_t> fingers_;
    std::set<std::string, std::less<>> keysDown_, keysHeld_, keysUp_;
};

}  // namespace br
