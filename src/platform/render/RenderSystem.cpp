/*
 * Takes a frame from building to drawing and on to disk. Render either does the full pass, which
 * builds the scene into the frame packet, adds the interface on top, draws, then answers queued
 * screenshot requests, or takes a short path when nothing is to be drawn. Preparing and drawing
 * share the frame packet, so PrepareFrame has to run before DrawFrame. The instance is reachable
 * globally from its construction to its destruction.
 */
#include "platform/render/RenderSystem.h"

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/content/Assets.h"
#include "platform/render/Model.h"
#include "platform/render/TextureIO.h"
#include "platform/util/Log.h"

namespace br {
namespace {
RenderSystem* g_render = nullptr;

// Indices count from the start of their own list, so they are rebased on the vertices already
// present: with 4 vertices in `to`, an incoming index 2 becomes 6. Both bases are read before
// anything is inserted.
void AppendList(DrawList2D& to, const DrawList2D& from) {
    const uint32_t vertexBase = uint32_t(to.vertices.size());
    const uint32_t indexBase = uint32_t(to.indices.size());
    to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
    for (uint32_t i : from.indices)
        to.indices.push_back(vertexBase + i);
    for (DrawCommand2D c : from.commands) {
        c.firstIndex += indexBase;
        to.commands.push_back(std::move(c));
    }
}

}  // namespace

void RegisterRenderLoaders(Assets& assets) {
    assets.RegisterLoader(".png",
                          [](const std::filesystem::path& file,
                             const std::string&) -> Result<std::shared_ptr<Asset>> {
                              auto t = TextureIO::LoadPng(file);
                              if (!t) return Error{t.error()};
                              return std::shared_ptr<Asset>(t.value());
                          });
    assets.RegisterLoader(".glb",
                          [](const std::filesystem::path& file,
                             const std::string&) -> Result<std::shared_ptr<Asset>> {
                              auto m = Model::Load(file);
                              if (!m) return Error{m.error()};
                              return std::shared_ptr<Asset>(m.value());
                          });
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    BR_ASSERT(g_render == nullptr, "one render system at a time");
    g_render = this;
    RegisterRenderLoaders(Engine::Get().assets());
    Log::Verbose("render: {} backend", backend_->name());
}

RenderSystem::~RenderSystem() {
    // Shots still waiting get an error, so a caller that gave a callback hears an outcome.
    for (auto& shot : pendingShots_)
        if (shot.done)
            shot.done(Error{shot.file.string() + ": not written (the game ended first)"});
    if (g_render == this) g_render = nullptr;
}

RenderSystem& RenderSystem::Get() {
    BR_REQUIRE(g_render != nullptr, "no render system is running");
    return *g_render;
}

RenderSystem* RenderSystem::Find() {
    return g_render;
}

void RenderSystem::SubmitUI(const DrawList2D& list) {
    AppendList(submitted_, list);
}

// The provider fills the list first and submitted lists follow, which puts them on top. Clearing
// them afterwards makes each submission last one frame.
void RenderSystem::FillInterface() {
    if (uiProvider_) uiProvider_(frame_.ui);
    AppendList(frame_.ui, submitted_);
    submitted_.Clear();
}

void RenderSystem::PrepareFrame() {
    builder_.Build(frame_, Screen::width, Screen::height);
    FillInterface();
}

void RenderSystem::DrawFrame() {
    stats_ = RenderStats{};
    backend_->Draw(frame_, stats_);
    frameDrawn_ = true;
}

void RenderSystem::Render() {
    if (!backend_->drawsPixels() || !drawing_) {
        // Nothing is drawn: the interface is laid out as it would be, its list left empty.
        frame_.ui.Clear();
        // Submissions are dropped along with the unseen frame, so they don't pile up until a later
        // one is drawn.
        if (uiLayout_) {
            uiLayout_();
            submitted_.Clear();
        } else {
            FillInterface();
        }
        if (backend_->drawsPixels())
            builder_.MarkVisible();  // skipped before a screenshot: as if drawn
        else
            backend_->Draw(frame_, stats_);
        // Queued shots stay queued on this path and wait for a frame that is drawn.
        return;
    }
    PrepareFrame();
    DrawFrame();
    // Taken out of the member first: a callback may request another shot, which then joins the
    // queue for the next drawn frame instead of growing the vector being looped over.
    auto shots = std::move(pendingShots_);
    pendingShots_.clear();
    for (auto& shot : shots) {
        Result<void> saved = SaveScreenshot(shot.file);
        if (saved)
            Log::Line("screenshot: {}", shot.file.string());
        else
            Log::Line("screenshot failed: {}", saved.error());
        if (shot.done) shot.done(saved);
    }
}

Result<void> RenderSystem::SaveScreenshot(const std::filesystem::path& file) {
    if (!frameDrawn_ && backend_->drawsPixels())
        return Error{file.string() + ": no frame has been drawn yet"};
    auto pixels = backend_->ReadPixels();
    if (!pixels) return Error{pixels.error()};
    return TextureIO::WritePng(file, *pixels.value());
}

void RenderSystem::RequestScreenshot(std::filesystem::path file,
                                     std::function<void(const Result<void>&)> done) {
    // Refused at once, with the callback run before this returns, instead of queued for a drawn
    // frame that would not come.
    if (!backend_->drawsPixels()) {
        Result<void> failed = Error{file.string() + ": not written (a headless run draws nothing)"};
        Log::Line("screenshot failed: {}", failed.error());
        if (done) done(failed);
        return;
    }
    pendingShots_.push_back({std::move(file), std::move(done)});
}

}  // namespace br
