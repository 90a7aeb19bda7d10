// The rewards' share of a frame in the game scene (no drawing): 25 coins flying to the coin
// counter while two labels count, the finish screen with its skin bar filling, and the frame
// that opens the exposed gift with its box and the skin's 3D preview. The budgets are 0.3 ms,
// 1 ms and one frame of 16 ms; the figures include the rest of the scene's frame, so the scene's
// idle frame is printed beside them.

#include <benchmark/benchmark.h>

#include <memory>

#include "FrameBudget.h"
#include "GameEngine.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/UIExposedGift.h"
#include "progression/UIFinish.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"
#include "progression/UISkinProgress.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// Arg 0: the idle scene; arg 1: a burst of 25 icons (500 coins) always in the air and both
// money labels counting.
void BM_FlyingCoinsFrame(benchmark::State& state) {
    auto engine = bench::StartGameScene({.seed = 7});
    if (!engine || !UIEffects::instance || !UIManager::instance)
        return state.SkipWithError("the game scene did not load");
    UIManager& ui = *UIManager::instance;
    UIEffects& effects = *UIEffects::instance;
    RectTransform& from = RectTransform::On(*ui.finishModule->gameObject());
    RectTransform& to = RectTransform::On(*ui.coinsIcon->gameObject());
    const bool flying = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (flying && frame % 60 == 0) {
            effects.FlyCoins(from, to, 500, 1.0f);
            effects.TextCounter(*ui.coinsText, 0, 500, 1.0f);
            effects.TextCounter(*ui.rubiesText, 0, 50, 1.0f);
        }
        engine->Step();
        ++frame;
    }
    ReportFrameShare(state);
    state.counters["icons"] = double(effects.flyingIcons().size());
    state.SetLabel(flying ? "25 coins flying, two labels counting" : "the idle scene");
}
BENCHMARK(BM_FlyingCoinsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The finish screen open with its skin bar taking a step every 60 frames.
void BM_FinishScreenWithTheBarFilling(benchmark::State& state) {
    auto engine = bench::StartGameScene({.seed = 7});
    if (!engine || !User::instance || !UIManager::instance)
        return state.SkipWithError("the game scene did not load");
    User::instance->RunGame();
    engine->Step();
    User::instance->Finish(true);
    UISkinProgress& bar = *UIManager::instance->finishModule->skinProgress;
    auto skin = std::make_shared<UIShopItem>();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 60 == 0) {
            bar.InitializeProgress(0.2f, 0.2f, Ref<ISkin>(skin.get()), 1);
            bar.ProgressNext(0.75f, false);
        }
        engine->Step();
        ++frame;
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_FinishScreenWithTheBarFilling)->Unit(benchmark::kMicrosecond);

// The frame that opens the exposed gift on a skin with a model: the box and the preview are
// built in it. Each iteration closes the gift outside the timing and lets it go.
void BM_OpeningTheExposedGiftWithItsPreview(benchmark::State& state) {
    auto engine = bench::StartGameScene({.seed = 7});
    if (!engine || !UIManager::instance || !UIManager::instance->shop)
        return state.SkipWithError("the game scene did not load");
    Ref<UIShopSlot> slot = UIManager::instance->shop->GetItemSlot("Dragon");
    if (!slot || !slot->item) return state.SkipWithError("no skin \"Dragon\" in the shop");
    UIExposedGift& gift = *UIManager::instance->finishModule->skinScreen;
    UIManager::instance->finishModule->gameObject()->SetActive(true);
    for (auto _ : state) {
        gift.EnableGift(Ref<ISkin>(slot->item.get()));
        engine->Step();
        state.PauseTiming();
        gift.Close();
        for (int i = 0; i < 30; ++i)
            engine->Step();
        state.ResumeTiming();
    }
    state.SetLabel("budget: one frame of 16 ms");
}
BENCHMARK(BM_OpeningTheExposedGiftWithItsPreview)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
