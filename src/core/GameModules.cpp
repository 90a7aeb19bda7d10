/*
 * Registers the content loaders with the engine's store, then installs the systems one by one and
 * returns handles to them, leaving drawing out when no renderer is given.
 */
#include "core/GameModules.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Assets.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Haptics.h"
#include "platform/ui/UISystem.h"

namespace br {

GameModules GameModules::Install(Engine& engine) {
    return Install(engine, Options{});
}

// Options holds a unique_ptr and cannot be copied, so a caller with a named one must move it in.
GameModules GameModules::Install(Engine& engine, Options options) {
    RegisterContentLoaders(engine.assets());
    InputSystem& input = InputSystem::Install(engine);
    UISystem& ui = UISystem::Install(engine);
    PhysicsWorld& physics = PhysicsWorld::Install(engine);
    RenderSystem* render = nullptr;
    if (options.renderer) {
        auto system = std::make_unique<RenderSystem>(std::move(options.renderer));
        // Taken before the move below, which hands ownership to the engine and leaves the local
        // pointer empty.
        render = system.get();
        engine.AddSystem(std::move(system));
    }
    AudioSystem& audio = AudioSystem::Install(engine, std::move(options.audio));
    Haptics::Install(engine);
    return {input, ui, physics, render, audio};
}

void GameModules::RegisterContentLoaders(Assets& assets) {
    RegisterRenderLoaders(assets);
    AudioClip::RegisterLoader(assets);
}

}  // namespace br
