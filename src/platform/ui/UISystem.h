#pragma once
// The interface's part of the frame. At the start of a frame it feeds the pointer and the keys
// to the event system; at render time it fits every canvas to the window, lays them out and
// fills the frame's DrawList2D. With a render system running, the render system asks for the
// list in its own render phase (the toolkit registers as its interface provider), so the list
// is always the one of the frame being drawn; without one (headless tests) the list is kept in
// drawList().
//
// The pointer comes from Input, or from FeedPointer when a test or a script drives it. Install
// it after the input system, so Input is current when it reads it.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/app/EngineSystem.h"
#include "platform/input/InputEvents.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/EventSystem.h"

namespace br {

class Engine;

class UISystem final : public EngineSystem {
public:
    // Lets the asset store load fonts and adds the interface system to the engine.
    static UISystem& Install(Engine& engine);
    static UISystem* instance() { return instance_; }

    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    const char* name() const override { return "ui"; }
    void BeginFrame() override;
    void Render() override;

    EventSystem& events() { return events_; }
    // The draw list of the last frame, when no render system takes it (the render system keeps
    // its own in lastFrame().ui).
    const DrawList2D& drawList() const { return drawList_; }

    // The pointer of the next frame, in place of Input's.
    void FeedPointer(const PointerFrame& frame) { fedPointer_ = frame; }
    // Typed text and editing keys for the next frame, besides what Input reports.
    void FeedText(std::string utf8) { fedKeys_.emplace_back(std::move(utf8)); }
    void FeedKey(const KeyEvent& key) { fedKeys_.emplace_back(key); }

    // Fits and lays out every canvas and draws them all into `out`, in draw order.
    static void BuildDrawList(DrawList2D& out);
    // The same without drawing: for frames that show nothing, whose presses and positions
    // still follow the layout.
    static void LayOut();

private:
    PointerFrame ReadPointer();
    void ReadKeys();
    bool HandOver();

    static inline UISystem* instance_ = nullptr;
    EventSystem events_;
    DrawList2D drawList_;
    std::optional<PointerFrame> fedPointer_;
    std::vector<std::variant<std::string, KeyEvent>> fedKeys_;  // text and keys, in order
    PointerFrame last_;
    const void* handedTo_ = nullptr;  // the render system that asks for the list, compared only
};

}  // namespace br
