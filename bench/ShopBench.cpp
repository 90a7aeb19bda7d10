// The shop's figures:
//   BM_ShopPreviewFrame        a game frame at the phone's 540x960 through the OpenGL backend
//                              (Mesa's software rasteriser here), the start menu up, with the
//                              preview camera drawing the blaster on the "UI" layer into its
//                              512x512 texture and without (the camera off): what the preview
//                              adds on the CPU side (preparing) and in the driver (finishing)
//   BM_ShopOpen                the whole shop opened in the game scene: the opening frame and
//                              the steady frames after it, on the CPU side and in the driver
//   BM_ShopPreloadAllCategories  building a fresh copy of the game's shop with stored texts for
//                              every category, as each start of the game scene does
//   BM_ShopSaveData            writing the four texts of every category and saving to disk
// The shop cases need the game's shop with its whole catalogue (prefabs/ui/Shop); without it
// they say so and measure nothing.

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "FrameBudget.h"
#include "GameEngine.h"
#include "core/GameStatics.h"
#include "core/User.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Model.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GLBackend.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Log.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"
#include "ui/UIManager.h"

namespace br {
namespace {

using Clock = std::chrono::steady_clock;

// Every part of `object` on `layer`, as the shop puts its preview on "UI".
void SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.transform()->children())
        SetLayerRecursively(*child->gameObject(), layer);
}

// The preview prefab under the game's interface, showing the blaster model as the shop shows a
// skin; its camera, or none when the prefab or the model did not load.
Camera* ShowPreview() {
    auto prefab = Assets::Get().Load<Prefab>("prefabs/ui/ShopPreview");
    auto gun = Assets::Get().Load<Model>("models/weapons/blaster.glb");
    GameObject* ui = GameObject::Find("UI");
    if (!prefab || !gun || !ui) return nullptr;
    GameObject* preview = Instantiate(*prefab.value(), ui->transform());
    Transform* holder = preview->transform()->Find("previewHolder");
    if (!holder) return nullptr;
    GameObject* model = GameObject::Create("Blaster", holder);
    model->transform()->SetLocalEulerAngles({0, 0, 20});
    model->transform()->SetLocalScale(glm::vec3(300));
    model->AddComponent<ModelInstance>()->SetModel(gun.value());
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
    const bool withPreview = state.range(0) != 0;
    const int msaa = int(state.range(1));
    auto engine = bench::StartGameScene({.seed = 7}, [&](Engine& e) {
        auto gl = GLBackend::Create({.msaaSamples = msaa});
        if (!gl) return false;
        device = gl.value()->device();
        e.AddSystem(std::make_unique<RenderSystem>(std::move(gl.value())));
        return true;
    });
    if (!engine) return state.SkipWithError("the game scene did not load");
    Camera* preview = ShowPreview();
    if (!preview)
        return state.SkipWithError("the preview prefab or the blaster model did not load");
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
    state.SetLabel(device + (msaa ? ", 4x MSAA" : ", no MSAA") +
                   (withPreview ? ", with the preview" : ", preview camera off"));
    engine.reset();
    Screen::width = 540;
    Screen::height = 960;
}
// {preview camera on, multisampling}: the game draws with 4x.
BENCHMARK(BM_ShopPreviewFrame)
    ->Args({1, 4})
    ->Args({0, 4})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- the shop itself ------------------------------------------------------------------------

constexpr int kCatalogueItems = 54;

// Stored texts for every category as a player deep into the game has them: half the buyable
// items owned, a selection, prices stepped, one advertisement watched for each video item.
void PresetShopTexts(const UIShop& catalogue) {
    for (const UIShop::ShopCategory& category : catalogue.categories) {
        std::string owned, prices, videos, selected;
        for (const UIShop::ShopPage& page : category.pages) {
            prices += "2,";
            for (size_t i = 0; i < page.items.size(); ++i) {
                const UIShopItem& item = *page.items[i];
                if (item.onlyForVideo) videos += fmt::format("{}&1,", item.GetName());
                if (i % 2 == 0 && !item.onlyForVideo) owned += item.GetName() + ",";
                if (selected.empty() && i % 2 == 0) selected = item.GetName();
            }
        }
        const std::string& name = category.categoryName;
        Prefs::SetString("ShopData_" + name, owned);
        Prefs::SetString("SelectedShopSkin_" + name, selected);
        Prefs::SetString("ShopDataPrices_" + name, prices);
        Prefs::SetString("ShopDataVideosWatched_" + name, videos);
    }
}

int CatalogueItems(const UIShop& shop) {
    int items = 0;
    for (const UIShop::ShopCategory& category : shop.categories)
        for (const UIShop::ShopPage& page : category.pages)
            items += int(page.items.size());
    return items;
}

// The game's shop template, or none (and the case skipped) while it lacks its catalogue.
std::shared_ptr<Prefab> ShopTemplate(benchmark::State& state) {
    auto prefab = Assets::Get().Load<Prefab>("prefabs/ui/Shop");
    if (!prefab) {
        state.SkipWithError(("the game's shop prefab did not load: " + prefab.error()).c_str());
        return nullptr;
    }
    const UIShop* shop = prefab.value()->root()->GetComponent<UIShop>();
    if (!shop || CatalogueItems(*shop) < kCatalogueItems) {
        state.SkipWithError("the game's shop does not hold the whole catalogue yet");
        return nullptr;
    }
    return prefab.value();
}

// A temporary data directory for preferences on disk, removed when it goes.
struct DataDir {
    DataDir() {
        path = (std::filesystem::temp_directory_path() / "blob-shop-bench-XXXXXX").string();
        if (!mkdtemp(path.data())) path.clear();
    }
    ~DataDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string path;
};

void BM_ShopPreloadAllCategories(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    ResetGameStatics();
    auto engine = bench::StartGameScene({.seed = 7});
    if (!engine) return state.SkipWithError("the game scene did not load");
    auto shopTemplate = ShopTemplate(state);
    if (!shopTemplate) return;
    PresetShopTexts(*shopTemplate->root()->GetComponent<UIShop>());
    Transform* ui = GameObject::Find("UI")->transform();
    int slots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* copy = Instantiate(*shopTemplate, ui);
        UIShop* shop = copy->GetComponent<UIShop>();
        shop->currencyInterface = User::instance;
        state.ResumeTiming();
        shop->PreloadAllCategories(User::instance->currentStage);
        state.PauseTiming();
        slots = int(shop->GetAllSlots(false).size());
        DestroyImmediate(copy);
        engine->Step();  // as the next start finds it: the copy's tweens are gone with it
        state.ResumeTiming();
    }
    state.counters["slots"] = slots;
    ReportFrameShare(state);
    state.SetLabel("goal 5 ms");
}
BENCHMARK(BM_ShopPreloadAllCategories)->Unit(benchmark::kMillisecond);

void BM_ShopSaveData(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    DataDir data;
    if (data.path.empty()) return state.SkipWithError("cannot create a temporary directory");
    ResetGameStatics();
    auto engine = bench::StartGameScene({.dataDir = data.path, .seed = 7});
    if (!engine) return state.SkipWithError("the game scene did not load");
    auto shopTemplate = ShopTemplate(state);
    if (!shopTemplate) return;
    PresetShopTexts(*shopTemplate->root()->GetComponent<UIShop>());
    GameObject* copy = Instantiate(*shopTemplate, GameObject::Find("UI")->transform());
    UIShop* shop = copy->GetComponent<UIShop>();
    shop->currencyInterface = User::instance;
    shop->PreloadAllCategories(User::instance->currentStage);
    int round = 0;
    for (auto _ : state) {
        // A purchase's change each round, so the store has rows to write.
        state.PauseTiming();
        shop->categories[0].pages[0].currentPriceID = ++round % 8;
        state.ResumeTiming();
        shop->SaveData();
    }
    ReportFrameShare(state);
    state.SetLabel("every category's four texts, saved to disk; goal 10 ms");
}
BENCHMARK(BM_ShopSaveData)->Unit(benchmark::kMillisecond);

void BM_ShopOpen(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    auto window = Window::Create({.width = 540, .height = 960, .offscreen = true});
    if (!window)
        return state.SkipWithError(("no offscreen OpenGL context: " + window.error()).c_str());
    Screen::width = window.value()->drawableSize().x;
    Screen::height = window.value()->drawableSize().y;
    ResetGameStatics();
    auto engine = bench::StartGameScene({.seed = 7}, [&](Engine& e) {
        auto gl = GLBackend::Create({});
        if (!gl) return false;
        e.AddSystem(std::make_unique<RenderSystem>(std::move(gl.value())));
        return true;
    });
    if (!engine) return state.SkipWithError("the game scene did not load");
    UIShop* shop = UIManager::instance ? UIManager::instance->shop.get() : nullptr;
    if (!shop || CatalogueItems(*shop) < kCatalogueItems)
        return state.SkipWithError("the game's shop does not hold the whole catalogue yet");
    RenderSystem& render = RenderSystem::Get();
    RenderBackend& backend = render.backend();
    const bool steady = state.range(0) != 0;
    // The CPU side is the game's step (logic, tweens, the interface's layout) and the frame's
    // preparation; the driver's part (Mesa rasterises on the CPU here) is timed apart.
    double stepping = 0, preparing = 0, driver = 0;
    auto timedStep = [&](const std::function<void()>& first) {
        render.SetDrawing(false);
        const auto a = Clock::now();
        if (first) first();
        engine->Step();
        const auto b = Clock::now();
        render.SetDrawing(true);
        render.PrepareFrame();
        const auto c = Clock::now();
        render.DrawFrame();
        backend.Finish();
        const auto d = Clock::now();
        stepping += std::chrono::duration<double>(b - a).count();
        preparing += std::chrono::duration<double>(c - b).count();
        driver += std::chrono::duration<double>(d - c).count();
    };
    if (steady) {
        shop->Show();
        for (int i = 0; i < 60; ++i)
            engine->Step();  // the pages have popped in and the fades are done
        backend.Finish();
    }
    for (auto _ : state) {
        if (steady) {
            timedStep(nullptr);
            continue;
        }
        state.PauseTiming();
        shop->gameObject()->SetActive(false);
        for (int i = 0; i < 3; ++i)
            engine->Step();
        backend.Finish();
        state.ResumeTiming();
        timedStep([shop] { shop->Show(); });  // the shop's enable hook runs in here
    }
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = (stepping + preparing) / n * 1000;
    state.counters["step_ms"] = stepping / n * 1000;
    state.counters["prepare_ms"] = preparing / n * 1000;
    state.counters["gl_finish_ms"] = driver / n * 1000;
    state.counters["draws"] = render.stats().drawCalls;
    state.counters["views"] = render.stats().views;
    state.SetLabel(steady ? "a steady frame of the open shop; goal 2 ms on the CPU side"
                          : "the frame that opens the shop; goal 16 ms on the CPU side");
    engine.reset();
    Screen::width = 540;
    Screen::height = 960;
}
// 0: the opening frame; 1: a steady frame of the open shop.
BENCHMARK(BM_ShopOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace br
