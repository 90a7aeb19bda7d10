// Opening the chest room: the frame in which the room's object is activated in the game scene
// (its reset, the nine chests' show tweens, the keys, the best treasure drawn from the shop)
// and the interface laid out, on the CPU with every system but drawing. The budget is one frame
// of 16 ms. Each iteration closes the room again outside the timing.

#include <benchmark/benchmark.h>

#include "FrameBudget.h"
#include "GameEngine.h"
#include "core/GameStatics.h"
#include "platform/object/GameObject.h"
#include "platform/util/Log.h"
#include "progression/UIChestRoom.h"
#include "ui/UIManager.h"

namespace br {
namespace {

void BM_ChestRoomOpeningFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    ResetGameStatics();
    auto engine = bench::StartGameScene({.seed = 7});
    if (!engine) return state.SkipWithError("the game scene did not load");
    UIChestRoom* room = UIManager::instance ? UIManager::instance->chestRoom.get() : nullptr;
    if (!room) return state.SkipWithError("the game scene has no chest room");
    GameObject& object = *room->gameObject();
    for (auto _ : state) {
        state.PauseTiming();
        object.SetActive(false);
        engine->Step();
        state.ResumeTiming();
        object.SetActive(true);
        engine->Step();
    }
    state.counters["chests"] = double(room->chests.size());
    ReportFrameShare(state);
    engine.reset();
}
BENCHMARK(BM_ChestRoomOpeningFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
