#pragma once
// The engine as the game runs it, for the benchmarks: every system but drawing (a benchmark
// that draws adds its render system in `prepare`), with the game scene loaded and its first
// frame stepped. `prepare` runs after the boot and before the scene loads (the place to preset
// stored progress); none comes back when anything on the way fails.

#include <functional>
#include <memory>

#include "core/GameModules.h"
#include "platform/app/Engine.h"
#include "platform/scene/SceneManager.h"

namespace br::bench {

inline std::unique_ptr<Engine> StartGameScene(EngineOptions options,
                                              const std::function<bool(Engine&)>& prepare = {}) {
    auto engine = std::make_unique<Engine>(options);
    if (!engine->Boot()) return nullptr;
    GameModules::Install(*engine);
    if (prepare && !prepare(*engine)) return nullptr;
    if (!engine->scenes().LoadNow(SceneManager::BuildIndexOf("Game"))) return nullptr;
    engine->Step();
    return engine;
}

}  // namespace br::bench
