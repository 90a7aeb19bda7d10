// The shop's live 3D preview: the game scene at the phone's 540x960 through the OpenGL backend
// (Mesa's software rasteriser here), the start menu up, and the preview camera drawing a gun on
// the "UI" layer into its 512x512 texture, which an image of the interface shows. The case
// without the preview is the same frame with the preview camera switched off, so the two
// tell what the preview adds to a frame: on the CPU side (preparing the frame) and in the
// driver (submitting and finishing it).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "FrameBudget.h"
#include "GameEngine.h"
#include "core/GameStatics.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GLBackend.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Log.h"

namespace br {
namespace {

using Clock = std::chrono::steady_clock;

// Every part of `object` on `layer`, as the shop puts its preview on "UI".
void SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.transform()->children())
        SetLayerRecursively(*child->gameObject(), layer);
}

// The preview prefab under the game's interface, showing the fighter's gun as the shop shows a
// skin; its camera, or none when the prefab or the gun did not load.
Camera* ShowPreview() {
    auto prefab = Assets::Get().Load<Prefab>("prefabs/ui/ShopPreview");
    auto gun = Assets::Get().Load<Prefab>("Resources/Weapons/Hand Blaster");
    GameObject* ui = GameObject::Find("UI");
    if (!prefab || !gun || !ui) return nullptr;
    GameObject* preview = Instantiate(*prefab.value(), ui->transform());
    Transform* holder = preview->transform()->Find("previewHolder");
    if (!holder) return nullptr;
    GameObject* model = Instantiate(*gun.value(), holder);
    model->transform()->SetLocalPosition(glm::vec3(0));
    model->transform()->SetLocalEulerAngles({0, 0, 20});
    model->transform()->SetLocalScale(glm::vec3(300));
    SetLayerRecursively(*model, Layers::NameToLayer("UI"));
    return preview->transform()->Find("Preview Camera")->gameObject()->GetComponent<Camera>();
}

void BM_ShopPreviewFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    auto window = Window::Create({.width = 540, .height = 960, .offscreen = true});
    if (!window)
        return state.SkipWithError(("no offscreen OpenGL context: " + window.error()).c_str());
    Screen::width = window.value()->drawableSize().x;
    Screen::height = window.value()->drawableSize().y;
    ResetGameStatics();
    std::string device;
    auto engine = bench::StartGameScene({.seed = 7}, [&](Engine& e) {
        auto gl = GLBackend::Create({});
        if (!gl) return false;
        device = gl.value()->device();
        e.AddSystem(std::make_unique<RenderSystem>(std::move(gl.value())));
        return true;
    });
    if (!engine) return state.SkipWithError("the game scene did not load");
    Camera* preview = ShowPreview();
    if (!preview) return state.SkipWithError("the preview prefab or the gun did not load");
    const bool withPreview = state.range(0) != 0;
    preview->SetEnabled(withPreview);
    RenderSystem& render = RenderSystem::Get();
    engine->Step();  // lays the interface out and uploads the gun
    render.backend().Finish();

    double prepare = 0, submit = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        render.PrepareFrame();
        const auto b = Clock::now();
        render.DrawFrame();
        render.backend().Finish();
        const auto c = Clock::now();
        prepare += std::chrono::duration<double>(b - a).count();
        submit += std::chrono::duration<double>(c - b).count();
    }
    const double n = double(state.iterations());
    state.counters["prepare_ms"] = prepare / n * 1000;
    state.counters["gl_finish_ms"] = submit / n * 1000;
    state.counters["views"] = render.stats().views;
    state.counters["draws"] = render.stats().drawCalls;
    ReportFrameShare(state);
    state.SetLabel(device + (withPreview ? ", with the preview" : ", preview camera off"));
    engine.reset();
    Screen::width = 540;
    Screen::height = 960;
}
BENCHMARK(BM_ShopPreviewFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace br
