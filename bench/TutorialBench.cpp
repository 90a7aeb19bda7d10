// The attention animations' cost per frame: the start menu's hints (the panel's pulse and the
// figure eight) and ten attention buttons cycling at once, more than any screen shows. Their
// components do all their work through tweens, so one frame is one step of the tween system;
// laying out and drawing them is the interface's own budget (UIBench). Budget: 0.1 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "FrameBudget.h"
#include "platform/app/Engine.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIPerfectButton.h"
#include "ui/UITutorial.h"

namespace br {
namespace {

constexpr float kFrame = 1.0f / 60;

// A button as the prefabs give one: its flare inside a mask, its flash over it.
void AttentionButton(Transform& parent) {
    GameObject* root = GameObject::Create("Button", &parent);
    root->SetActive(false);
    RectTransform::On(*root).sizeDelta = {360, 116};
    root->AddComponent<Image>();
    root->AddComponent<Button>();
    GameObject* mask = GameObject::Create("Flare Mask", root->transform());
    RectTransform::On(*mask).Stretch();
    mask->AddComponent<RectMask2D>();
    GameObject* flare = GameObject::Create("Flare", mask->transform());
    RectTransform::On(*flare).anchoredPosition = {UIPerfectButton::kFlareRestX, 0};
    Image* shine = flare->AddComponent<Image>();
    GameObject* flash = GameObject::Create("Flash", root->transform());
    RectTransform::On(*flash).Stretch();
    Image* overlay = flash->AddComponent<Image>();
    auto* perfect = root->AddComponent<UIPerfectButton>();
    perfect->flare = Ref<Image>(shine);
    perfect->flash = Ref<Image>(overlay);
    root->SetActive(true);
}

void TutorialAndTenAttentionButtons(benchmark::State& state) {
    Engine engine({});
    if (!engine.Boot()) {
        state.SkipWithError("the engine did not boot");
        return;
    }
    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    auto prefab = Assets::Get().Load<Prefab>("prefabs/ui/Tutorial");
    if (!prefab) {
        state.SkipWithError("prefabs/ui/Tutorial did not load");
        return;
    }
    auto* tutorial = Instantiate(*prefab.value(), ui->transform())->GetComponent<UITutorial>();
    tutorial->ShowTutorInfo();
    tutorial->InfinityCursor();
    for (int i = 0; i < 10; ++i)
        AttentionButton(*ui->transform());
    engine.tweens().Update(TweenUpdate::Normal, kFrame, kFrame);  // everything has started
    for (auto _ : state)
        engine.tweens().Update(TweenUpdate::Normal, kFrame, kFrame);
    ReportFrameShare(state);
    state.counters["budget%"] =
        benchmark::Counter(double(state.iterations()) * 0.0001 / 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TutorialAndTenAttentionButtons)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
