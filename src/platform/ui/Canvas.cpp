/*
 * Keeps the list of enabled canvases, sizes root canvases to the window and converts between
 * canvas, screen and world space. OnEnable enters a canvas in the list that DrawOrder sorts and
 * ForceUpdateCanvases walks, and OnDisable takes it out. Render mode, camera and scale factor are
 * read from the root canvas, so a nested canvas answers as its root does. FitToScreen stores the
 * scale factor that the conversions read, so it has to run again after the window or the scaler
 * changes before they are used.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(Canvas, .fields = FieldTable::Of<Canvas>()
                                            .Add("renderMode", &Canvas::renderMode)
                                            .Add("sortingOrder", &Canvas::sortingOrder)
                                            .Add("overrideSorting", &Canvas::overrideSorting)
                                            .Add("pixelPerfect", &Canvas::pixelPerfect)
                                            .Optional("worldCamera", &Canvas::worldCamera)
                                            .Add("planeDistance", &Canvas::planeDistance))

namespace {
// A function-local static is built on first use, so the list does not depend on static
// initialisation order. The pointers do not own their canvases.
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
// Counts enables, not canvases: one that is turned off and on again gets a higher number and moves
// behind its equals in DrawOrder.
uint64_t g_cameOn = 0;

// Held to at least one pixel per side, because sizes and scales here are divided by it or by
// factors derived from it.
glm::vec2 ScreenSize() {
    return {float(std::max(Screen::width, 1)), float(std::max(Screen::height, 1))};
}

int ModeRank(RenderMode mode) {
    switch (mode) {
        case RenderMode::WorldSpace:
            return 0;
        case RenderMode::ScreenSpaceCamera:
            return 1;
        case RenderMode::ScreenSpaceOverlay:
            break;
    }
    return 2;
}
}  // namespace

void Canvas::OnEnable() {
    UIBehaviour::OnEnable();
    cameOn_ = ++g_cameOn;
    enabledCanvases().push_back(this);
    // Set before the isRootCanvas test below, which looks the root up through the RectTransform.
    rectTransform()->canvas_ = this;
    // Sized at once so rectangles read right before the first frame; the Transform of an
    // overlay is left to the frame, so a canvas made in code and switched to the world keeps its
    // place.
    if (isRootCanvas()) FitToScreen(false);
    if (!UISystem::instance()) {
        static bool told = false;
        if (!told)
            Log::Line(
                "{}: no interface system runs in this engine; canvases are laid out but "
                "neither drawn nor touched",
                name());
        told = true;
    }
}

void Canvas::OnDisable() {
    UIBehaviour::OnDisable();
    std::erase(enabledCanvases(), this);
    // Cleared only while it still points here, so another canvas's claim on the same rectangle
    // survives.
    if (RectTransform* r = existingRect(); r && r->canvas_ == this) r->canvas_ = nullptr;
}

const std::vector<Canvas*>& Canvas::all() {
    return enabledCanvases();
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

// Falls back to this canvas when the lookup finds none, so callers need no null check.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = rectTransform()->canvas();
    return root ? root : const_cast<Canvas*>(this);
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (Camera* named = root->worldCamera.get()) return named;
    return Camera::main();
}

bool Canvas::drawsInScreenSpace() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return true;
        case RenderMode::ScreenSpaceCamera:
            return eventCamera() == nullptr;
        case RenderMode::WorldSpace:
            break;
    }
    return false;
}

void Canvas::FitToScreen(bool driveTransform) {
    auto* scaler = GetComponent<CanvasScaler>();
    if (renderMode == RenderMode::WorldSpace) {
        // The floor keeps the density above zero whatever the scaler's field holds.
        scaleFactor_ = scaler ? std::max(scaler->dynamicPixelsPerUnit, 1e-3f) : 1;
        return;
    }
    const glm::vec2 screen = ScreenSize();
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1;
    RectTransform& r = *rectTransform();
    // Centring anchors and pivot puts the canvas origin mid-window, which CanvasToScreen relies
    // on. With a 1080×1920 window and a factor of 2, the size becomes 540×960 units.
    r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.5f);
    r.anchoredPosition = glm::vec2(0);
    r.sizeDelta = screen / scaleFactor_;
    if (renderMode != RenderMode::ScreenSpaceOverlay || !driveTransform) return;
    // The overlay's Transform is the screen, so positions below it read in pixels. The scale
    // is the same on every axis: a 3D model and the camera that looks at it inside the
    // interface (the shop's preview) keep their shape and their framing on every screen.
    Transform& t = *transform();
    const glm::vec3 position(screen * 0.5f, 0), scale(scaleFactor_);
    // Each part is written only when it differs, so an unchanged window costs no Transform writes.
    if (t.localPosition() != position) t.SetLocalPosition(position);
    if (t.localScale() != scale) t.SetLocalScale(scale);
    if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

Affine2D Canvas::CanvasToScreen() const {
    const float s = rootCanvas()->scaleFactor_;
    // Scales, then moves the origin from the window's centre to its bottom left. At 1080×1920 and
    // factor 2, (0, 0) lands on (540, 960) and (-270, -480) on (0, 0).
    return {glm::mat2(s, 0, 0, s), ScreenSize() * 0.5f};
}

glm::mat4 Canvas::CanvasToWorld() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return root->transform()->localToWorldMatrix();
    if (root->renderMode == RenderMode::ScreenSpaceCamera)
        if (const Camera* camera = eventCamera()) {
            // A plane `planeDistance` in front of the camera, as large as the view there.
            const float d = std::max(root->planeDistance, 1e-3f);
            const float viewHeight =
                camera->orthographic
                    ? 2 * camera->orthographicSize
                    : 2 * d * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
            // World units per canvas unit. An orthographic size of 5 sees 10 units; at factor 2 on
            // 1920 pixels k is 2 * 10 / 1920, so the canvas's 960 units span exactly those 10.
            const float k = root->scaleFactor_ * viewHeight / ScreenSize().y;
            const Transform& t = *camera->transform();
            // Read right to left: shrink to world units, push out along the camera's +z, then turn
            // and move with the camera.
            return glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
                   glm::translate(glm::mat4(1), glm::vec3(0, 0, d)) *
                   glm::scale(glm::mat4(1), glm::vec3(k, k, 1));
        }
    // Reached by overlays and by camera canvases without a camera, which are drawn in screen
    // pixels instead.
    return glm::mat4(1);
}

bool Canvas::ScreenToCanvas(glm::vec2 screenPoint, glm::vec2& canvasPoint) const {
    const Canvas* root = rootCanvas();
    // A camera canvas is laid exactly over the screen, so it maps as an overlay does.
    if (root->renderMode != RenderMode::WorldSpace) {
        canvasPoint = CanvasToScreen().Inverse()(screenPoint);
        return true;
    }
    const Camera* camera = eventCamera();
    if (!camera) {
        static bool told = false;
        if (!told)
            Log::Line("{}: a world canvas needs a camera to be touched; there is none",
                      root->name());
        told = true;
        return false;
    }
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    // In local space the canvas is the plane z = 0. The direction takes w = 0 so that translation
    // leaves it alone.
    const glm::mat4 toLocal = glm::inverse(CanvasToWorld());
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0));
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::abs(d.z) < 1e-9f) return false;
    // Solves o.z + along * d.z = 0: from z = -10 with d.z = 2, the hit is at along = 5.
    const float along = -o.z / d.z;
    if (along < 0) return false;  // behind the camera
    canvasPoint = glm::vec2(o + along * d);
    return true;
}

std::vector<Canvas*> Canvas::DrawOrder() {
    // Each layer's rank is looked up once: finding a root canvas walks up the hierarchy.
    struct Layer {
        // May be a nested canvas that overrides sorting; its rank still comes from its root's
        // mode, so its sortingOrder cannot lift it out of that group.
        Canvas* canvas;
        int rank;
    };
    std::vector<Layer> ranked;
    for (Canvas* c : enabledCanvases())
        if (c->isRootCanvas() || c->overrideSorting)
            ranked.push_back({c, ModeRank(c->rootCanvas()->renderMode)});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Layer& a, const Layer& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.canvas->cameOn_ < b.canvas->cameOn_;
    });
    std::vector<Canvas*> layers;
    layers.reserve(ranked.size());
    for (const Layer& l : ranked)
        layers.push_back(l.canvas);
    return layers;
}

void Canvas::ForceUpdateCanvases() {
    // A copy, so the loops' iterators stay valid if a canvas is enabled or disabled during them.
    // All roots are fitted before the first layout is rebuilt.
    const std::vector<Canvas*> canvases = enabledCanvases();
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) c->FitToScreen(true);
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) LayoutRebuilder::RebuildTree(*c->rectTransform());
}

}  // namespace br
