#pragma once
// The engine systems a game scene runs on: input, the interface, physics, drawing where
// something draws, sound and haptics. The program, the tests, the benchmarks and the stage
// checker all install them here, in the order the frame needs them; what differs between those
// callers is an option of this one set-up, never a copy of it.
//
// Install them on a booted engine. A window system added before them feeds the input (hand
// its sinks `input`); systems added after them (a screenshot timer, the services) follow them
// in the frame.

#include <memory>

#include "platform/audio/AudioOutput.h"

namespace br {

class Assets;
class AudioSystem;
class Engine;
class InputSystem;
class PhysicsWorld;
class RenderBackend;
class RenderSystem;
class UISystem;

class GameModules final {
public:
    struct Options {
        // Where the sound goes. Auto: the sound card in a window, nothing heard headless.
        AudioOutput audio;
        // What draws the frames; none: nothing is drawn (tests, the stage checker, and the
        // benchmarks, which add their own).
        std::unique_ptr<RenderBackend> renderer;
    };

    InputSystem& input;
    UISystem& ui;
    PhysicsWorld& physics;
    RenderSystem* render;  // null without a renderer
    AudioSystem& audio;

    static GameModules Install(Engine& engine);
    static GameModules Install(Engine& engine, Options options);
    // Teaches the engine's store to read models, images and sounds without their devices:
    // content needs it even where no system is installed.
    static void RegisterContentLoaders(Assets& assets);
};

}  // namespace br
