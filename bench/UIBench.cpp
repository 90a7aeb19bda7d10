// The interface's cost per frame: laying out and drawing (filling the DrawList2D) a shop
// screen of 500 widgets, the heaviest screen the game has. The budget is 1 ms a frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "FrameBudget.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace br {
namespace {

constexpr int kRows = 100;  // five widgets each

RectTransform& Child(Component& parent, const char* name) {
    return RectTransform::On(*GameObject::Create(name, parent.transform()));
}

// 100 cards of five widgets: a rounded card with a shadow, an icon, a name, a price and a buy
// button. Scrolling, they are a column sized by the list's fitter, most of it outside the view
// and culled, as in the shop; otherwise a 10×10 grid shrunk to fit the screen, every widget
// drawn. The labels are returned so a case can change them.
std::vector<Text*> BuildShop(bool scrolling = true) {
    GameObject* root = GameObject::Create("Shop");
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    RectTransform& view = Child(*canvas, "View");
    view.Stretch(20);
    view.gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view.gameObject()->AddComponent<ScrollRect>();
    RectTransform& content = Child(view, "Content");
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    if (scrolling) {
        auto* column = content.gameObject()->AddComponent<VerticalLayoutGroup>();
        column->spacing = 12;
        column->childControlWidth = true;
        column->childControlHeight = true;
        column->childForceExpandHeight = false;
        content.gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
    } else {
        content.Stretch();
        content.pivot = {0, 1};  // shrunk towards the view's top left
        auto* grid = content.gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {500, 92};
        grid->spacing = {0, 0};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 10;
        content.transform()->SetLocalScale({0.1f, 0.1f, 1});
    }
    scroll->content = &content;
    scroll->horizontal = false;

    std::vector<Text*> labels;
    for (int i = 0; i < kRows; ++i) {
        RectTransform& card = Child(content, "Card");
        auto* back = card.gameObject()->AddComponent<Image>();
        back->shape = Image::Shape::RoundedRect;
        back->cornerRadius = 18;
        back->shadowColor = Color(0, 0, 0, 0.25f);
        card.gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(110);

        RectTransform& icon = Child(card, "Icon");
        icon.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 15, 80);
        auto* iconImage = icon.gameObject()->AddComponent<Image>();
        iconImage->shape = Image::Shape::Circle;

        RectTransform& name = Child(card, "Name");
        name.anchorMin = {0, 0.5f};
        name.anchorMax = {1, 1};
        name.SetOffsetMin({110, 0});
        name.SetOffsetMax({-160, -10});
        auto* nameText = name.gameObject()->AddComponent<Text>();
        nameText->text = "Blob skin " + std::to_string(i + 1);
        nameText->fontSize = 30;
        nameText->bold = true;
        labels.push_back(nameText);

        RectTransform& price = Child(card, "Price");
        price.anchorMin = {0, 0};
        price.anchorMax = {1, 0.5f};
        price.SetOffsetMin({110, 10});
        price.SetOffsetMax({-160, 0});
        auto* priceText = price.gameObject()->AddComponent<Text>();
        priceText->text = std::to_string(250 * (i % 7 + 1)) + " coins";
        priceText->fontSize = 24;
        labels.push_back(priceText);

        RectTransform& buy = Child(card, "Buy");
        buy.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 130);
        buy.sizeDelta.y = 64;
        auto* buyImage = buy.gameObject()->AddComponent<Image>();
        buyImage->shape = Image::Shape::RoundedRect;
        buyImage->cornerRadius = 32;
        buy.gameObject()->AddComponent<Button>();
    }
    return labels;
}

// Lays out and draws the shop, scrolled (most rows culled) or with every widget on screen.
void LayoutAndDraw(benchmark::State& state, bool scrolled) {
    Engine engine({});
    UISystem::Install(engine);
    BuildShop(scrolled);
    DrawList2D list;
    UISystem::BuildDrawList(list);  // glyphs and shapes rasterised once, as after the first frame
    for (auto _ : state) {
        UISystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["quads"] = double(list.indices.size() / 6);
    state.counters["batches"] = double(list.commands.size());
    ReportFrameShare(state);
}

void UIShopLayoutAndDraw(benchmark::State& state) {
    LayoutAndDraw(state, true);
}
BENCHMARK(UIShopLayoutAndDraw)->Unit(benchmark::kMicrosecond);

// Every widget on screen: nothing culled, every quad written.
void UIFiveHundredWidgetsAllShown(benchmark::State& state) {
    LayoutAndDraw(state, false);
}
BENCHMARK(UIFiveHundredWidgetsAllShown)->Unit(benchmark::kMicrosecond);

// The same screen with every label's text changed each frame: every layout of text is redone.
void UIShopWithChangingText(benchmark::State& state) {
    Engine engine({});
    UISystem::Install(engine);
    std::vector<Text*> labels = BuildShop();
    DrawList2D list;
    UISystem::BuildDrawList(list);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i]->text = std::to_string(frame % 100 + int(i)) + " coins";
        UISystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    ReportFrameShare(state);
}
BENCHMARK(UIShopWithChangingText)->Unit(benchmark::kMicrosecond);

// What the pointer costs: finding what is under the finger on that screen.
void UIShopRaycast(benchmark::State& state) {
    Engine engine({});
    UISystem::Install(engine);
    BuildShop();
    DrawList2D list;
    UISystem::BuildDrawList(list);
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::RaycastAll({400, 500}));
    ReportFrameShare(state);
}
BENCHMARK(UIShopRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
