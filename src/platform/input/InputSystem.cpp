/*
 * Turns queued pointer and key events into one frame's input state. Push and a playing script only
 * append to a single queue; BeginFrame drains it through the Apply overloads, which alone change
 * the pointer, finger and key state. An Apply that returns false stops the drain and leaves its
 * event at the front, so order holds across frames. The constructor and destructor keep the one
 * current instance that Get hands out.
 */
#include "platform/input/InputSystem.h"

#include <memory>

#include "platform/app/Engine.h"
#include "platform/time/Time.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {

InputSystem& InputSystem::Install(Engine& engine) {
    auto system = std::make_unique<InputSystem>();
    // Taken before the move, which leaves the unique_ptr empty; the engine owns the system from
    // then on.
    InputSystem& installed = *system;
    engine.AddSystem(std::move(system));
    return installed;
}

InputSystem& InputSystem::Get() {
    BR_REQUIRE(current_ != nullptr, "the input system is installed");
    return *current_;
}

InputSystem::InputSystem() {
    BR_ASSERT(current_ == nullptr, "one input system at a time");
    current_ = this;
}

InputSystem::~InputSystem() {
    if (current_ == this) current_ = nullptr;
}

void InputSystem::Push(const PointerEvent& event) {
    queue_.emplace_back(event);
}

void InputSystem::Push(const KeyEvent& event) {
    queue_.emplace_back(event);
}

void InputSystem::ReleaseAll() {
    const glm::vec2 at = pointer_.position;
    // Held without a primary finger means the mouse leads. Fingers get their own releases below,
    // the leading one included.
    if (pointer_.held && !primaryFinger_) Push(PointerEvent{PointerEvent::Kind::Up, at});
    for (int64_t finger : fingers_)
        Push(PointerEvent{PointerEvent::Kind::Up, at, true, finger});
    for (const std::string& key : keysHeld_)
        Push(KeyEvent{key, false});
}

Result<void> InputSystem::LoadScript(const std::filesystem::path& file) {
    auto script = InputScript::Load(file);
    if (!script) return Error{script.error()};
    Log::Verbose("input: playing {} scripted events from {}", script->size(), file.string());
    PlayScript(std::move(script.value()));
    return Ok();
}

void InputSystem::PlayScript(InputScript script) {
    script_ = std::move(script);
    // The frame now running (if any) is frame 0 of the script; its frame 1 is the next one.
    scriptStartFrame_ = Time::frameCount;
    scriptStartTime_ = Time::unscaledTime;
}

void InputSystem::PumpScript() {
    if (!script_) return;
    auto due = script_->TakeDue(Time::frameCount - scriptStartFrame_,
                                Time::unscaledTime - scriptStartTime_, pointer_.position);
    // Scripted events join the queue in their order; the host's events of the same frame
    // came earlier, so they stay first.
    for (auto& e : due)
        queue_.push_back(std::move(e));
}

void InputSystem::BeginFrame() {
    PumpScript();
    // Only the one-frame edges are cleared; held state and position carry over until an event
    // changes them.
    pointer_.down = pointer_.up = false;
    keysDown_.clear();
    keysUp_.clear();
    while (!queue_.empty()) {
        bool applied = std::visit([this](const auto& e) { return Apply(e); }, queue_.front());
        // With Down and Up queued together, this frame applies Down and stops at Up; the next
        // clears the down flag first, so Up then goes through.
        if (!applied) break;
        queue_.pop_front();
    }
}

bool InputSystem::Apply(const PointerEvent& e) {
    using Kind = PointerEvent::Kind;
    // An empty primaryFinger_ equals no finger, so a touch leads only after its own Down, and the
    // mouse only while no touch does.
    const bool primary = e.touch ? primaryFinger_ == e.finger : !primaryFinger_;
    switch (e.kind) {
        case Kind::Down:
            if (e.touch) {
                if (fingers_.contains(e.finger)) return true;  // a repeated report
                // A finger that would become the primary pointer waits while this frame
                // already shows a release.
                if (!pointer_.held && pointer_.up) return false;
                // Recorded only once the event no longer has to wait; otherwise its second try
                // would look like a repeat and the press would be lost.
                fingers_.insert(e.finger);
                if (pointer_.held) return true;  // a second finger: counted, not followed
                primaryFinger_ = e.finger;
            } else {
                if (pointer_.held) return true;  // a finger already leads, or a repeat
                if (pointer_.up) return false;
            }
            pointer_.held = pointer_.down = true;
            pointer_.position = e.position;
            return true;
        case Kind::Move:
            if (primary) pointer_.position = e.position;
            return true;
        case Kind::Up:
            if (e.touch && !fingers_.contains(e.finger)) return true;
            if (!primary || !pointer_.held) {
                if (e.touch) fingers_.erase(e.finger);
                return true;
            }
            // Checked before the finger is erased, because the retried release must still find it
            // in fingers_.
            if (pointer_.down) return false;
            if (e.touch) fingers_.erase(e.finger);
            // Fingers still down are not promoted: their moves stay ignored, and a new Down is
            // needed to lead.
            primaryFinger_.reset();
            pointer_.held = false;
            pointer_.up = true;
            pointer_.position = e.position;
            return true;
    }
    return true;
}

bool InputSystem::Apply(const KeyEvent& e) {
    if (e.down) {
        if (keysHeld_.contains(e.key)) return true;  // auto-repeat
        // Down, Up, Down of one key in a single batch takes three frames, one change in each.
        if (keysUp_.contains(e.key)) return false;
        keysHeld_.insert(e.key);
        keysDown_.insert(e.key);
    } else {
        if (!keysHeld_.contains(e.key)) return true;
        if (keysDown_.contains(e.key)) return false;
        keysHeld_.erase(e.key);
        keysUp_.insert(e.key);
    }
    return true;
}

}  // namespace br
