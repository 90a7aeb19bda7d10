#include "platform/ui/UISystem.h"

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/content/Assets.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementFrame.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/UIAtlas.h"
#include "platform/ui/UIMeshWriter.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// Changes to the atlases while a frame is drawn move texture coordinates under quads already
// written, so the frame is drawn again.
struct AtlasState {
    uint32_t glyphGeneration;
    int glyphWidth, glyphHeight, shapeWidth, shapeHeight;
    static AtlasState Now() {
        const Texture& g = *Font::atlas().texture();
        const Texture& s = *ShapeSprites::atlas().texture();
        return {Font::atlas().generation(), g.width(), g.height(), s.width(), s.height()};
    }
    bool operator==(const AtlasState&) const = default;
};

void SyncTransform(const ElementFrame& f) {
    Transform& t = *f.object->transform();
    const glm::vec3 p = t.localPosition();
    if (p.x != f.localPosition.x || p.y != f.localPosition.y)
        t.SetLocalPosition({f.localPosition, p.z});
}

// Every canvas in draw order: each element's transform is kept on its laid-out place and, with
// a `writer`, what shows is drawn.
void WalkCanvases(UIMeshWriter* writer) {
    const glm::vec2 screen(float(std::max(Screen::width, 1)), float(std::max(Screen::height, 1)));
    for (Canvas* layer : Canvas::DrawOrder()) {
        Canvas* root = layer->rootCanvas();
        auto start = layer == root ? std::optional(ElementFrame::Root(*root))
                                   : ElementFrame::Of(*layer->gameObject());
        if (!start) continue;
        const bool onScreen = root->drawsInScreenSpace();
        const float s = root->scaleFactor();
        // Screen output is pixels from the top left, so y turns over.
        const Affine2D toOut =
            onScreen ? Affine2D{glm::mat2(s, 0, 0, -s), screen * 0.5f} : Affine2D{};
        const UIRect visible =
            onScreen ? UIRect{0, 0, screen.x, screen.y} : UIRect{-1e30f, -1e30f, 2e30f, 2e30f};
        if (writer)
            writer->BeginLayer(onScreen, toOut, onScreen ? glm::mat4(1) : root->CanvasToWorld(),
                               visible, s, root->pixelPerfect);
        WalkLayer(*start, [&](const ElementFrame& f) {
            if (f.rect && f.object != root->gameObject()) SyncTransform(f);
            // Alpha multiplies down, so nothing below a transparent element shows.
            if (f.groups.alpha <= 0) return false;
            Graphic* g = f.rect ? f.rect->graphic() : nullptr;
            if (writer && g) {
                writer->BeginElement(f);
                if (writer->Visible(g->DrawBounds(f.localRect))) g->Populate(*writer, f.localRect);
            }
            return true;
        });
    }
}

void DrawCanvases(DrawList2D& out) {
    UIMeshWriter writer(out);
    WalkCanvases(&writer);
}

}  // namespace

UISystem& UISystem::Install(Engine& engine) {
    Font::RegisterLoader(engine.assets());
    auto system = std::make_unique<UISystem>();
    UISystem& installed = *system;
    engine.AddSystem(std::move(system));
    return installed;
}

UISystem::UISystem() {
    BR_ASSERT(instance_ == nullptr, "one interface system at a time");
    instance_ = this;
}

UISystem::~UISystem() {
    if (RenderSystem* render = RenderSystem::Find(); render && render == handedTo_) {
        render->SetUIProvider(nullptr);
        render->SetUILayout(nullptr);
    }
    if (instance_ == this) instance_ = nullptr;
}

PointerFrame UISystem::ReadPointer() {
    if (fedPointer_) {
        PointerFrame f = *fedPointer_;
        fedPointer_.reset();
        return f;
    }
    if (InputSystem::current())
        return {Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                Input::GetMouseButtonUp(0)};
    // Nobody moves the pointer: it rests where it was.
    return {last_.position, false, false, false};
}

void UISystem::ReadKeys() {
    const auto fed = std::move(fedKeys_);
    fedKeys_.clear();
    for (const auto& entry : fed) {
        if (const auto* text = std::get_if<std::string>(&entry))
            events_.ProcessText(*text);
        else
            events_.ProcessKey(std::get<KeyEvent>(entry));
    }
    // Input knows keys by name only, so typed text from it is letters, digits and spaces.
    GameObject* focus = events_.currentSelectedGameObject();
    if (!InputSystem::current() || !focus || !ExecuteEvents::Has<ITextInputHandler>(*focus)) return;
    for (const char* key :
         {"Backspace", "Delete", "Left", "Right", "Home", "End", "Return", "Escape"})
        if (Input::GetKeyDown(key)) events_.ProcessKey({key, true});
    std::string name(1, ' ');
    for (char c = 'A'; c <= 'Z'; ++c)
        if (name[0] = c; Input::GetKeyDown(name)) events_.ProcessText(name);
    for (char c = '0'; c <= '9'; ++c)
        if (name[0] = c; Input::GetKeyDown(name)) events_.ProcessText(name);
    if (Input::GetKeyDown("Space")) events_.ProcessText(" ");
}

void UISystem::BeginFrame() {
    HandOver();  // before any render phase of this frame
    last_ = ReadPointer();
    events_.Process(last_);
    ReadKeys();
}

void UISystem::BuildDrawList(DrawList2D& out) {
    Canvas::ForceUpdateCanvases();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const AtlasState before = AtlasState::Now();
        out.Clear();
        DrawCanvases(out);
        if (AtlasState::Now() == before) break;
    }
}

void UISystem::LayOut() {
    Canvas::ForceUpdateCanvases();
    WalkCanvases(nullptr);
}

void UISystem::Render() {
    if (!HandOver()) BuildDrawList(drawList_);
}

// The one place the interface's frame meets the renderer: the render system fills its frame's
// interface list from here, in its own render phase. False when no render system runs.
bool UISystem::HandOver() {
    RenderSystem* render = RenderSystem::Find();
    if (!render) {
        static bool told = false;
        if (!told)
            Log::Verbose(
                "interface: no render system; the draw list is kept in UISystem::drawList()");
        told = true;
        return false;
    }
    if (handedTo_ != render) {
        render->SetUIProvider([](DrawList2D& list) {
            if (UISystem::instance()) BuildDrawList(list);
        });
        render->SetUILayout([] {
            if (UISystem::instance()) LayOut();
        });
        handedTo_ = render;
    }
    return true;
}

}  // namespace br
