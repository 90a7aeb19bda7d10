#include "platform/app/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/content/Assets.h"
#include "platform/input/InputSystem.h"
#include "platform/object/Lifecycle.h"
#include "platform/render/RenderSystem.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/tween/TweenSystem.h"

namespace br {
namespace {

// With no engine running there is nothing to hand out: each accessor ends the program with
// one line naming what was missing, in every build, instead of reading through a null.
TEST(EngineDeathTest, ItsPartsAskedForWithNoEngineEndTheProgramWithOneLine) {
    struct Accessor {
        const char* name;
        std::function<void()> get;
        const char* line;
    };
    const Accessor accessors[] = {
        {"Engine", [] { (void)Engine::Get(); }, "no engine is running"},
        {"Lifecycle", [] { (void)Lifecycle::Get(); }, "objects need a running engine"},
        {"SceneManager", [] { (void)SceneManager::Get(); }, "scenes need a running engine"},
        {"RoutineScheduler", [] { (void)RoutineScheduler::Get(); },
         "routines need a running engine"},
        {"Assets", [] { (void)Assets::Get(); }, "assets need a running engine"},
        {"RenderSystem", [] { (void)RenderSystem::Get(); }, "no render system is running"},
        {"InputSystem", [] { (void)InputSystem::Get(); }, "the input system is installed"},
        {"TweenSystem", [] { (void)TweenSystem::Get(); }, "tweens need a running engine"},
        {"AdService", [] { (void)AdService::Get(); }, "the ad service is installed"},
    };
    for (const Accessor& a : accessors) {
        const std::string line = std::string("Fatal: cannot go on: ").append(a.line);
        EXPECT_DEATH(a.get(), line) << a.name;
    }
}

}  // namespace
}  // namespace br
