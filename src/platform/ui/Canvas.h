#pragma once
// The root of an interface: where its elements are drawn and how its units meet pixels.
//
//   screenSpaceOverlay  over everything, filling the window; units are pixels divided by the
//                       scale factor (a CanvasScaler on the same object sets it)
//   screenSpaceCamera   the same rectangle, laid on a plane `planeDistance` in front of
//                       `worldCamera` (else the main camera), so the 3D scene can pass in front
//                       of it; with no camera at all it draws as an overlay
//   worldSpace          a rectangle in the world (its RectTransform's size, placed and scaled by
//                       its Transform): health bars and badges over characters, touched through
//                       the camera that looks at them
//
// The root's RectTransform of a screen canvas is sized to the window each frame (its own values
// are overwritten); an overlay's Transform is set too, so positions below it read in pixels.
// Canvases drawn in the world hand the renderer vertices in canvas units with CanvasToWorld.
//
// Canvases draw in order: world, then camera, then overlay canvases, each group by
// sortingOrder and then by the order they came on; the pointer meets them in the reverse order.
// A canvas inside another belongs to it unless it sets overrideSorting, which draws its part of
// the hierarchy on its own at its own sortingOrder (a popup above the rest of its screen).

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/content/FieldCodec.h"
#include "platform/object/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/UIBehaviour.h"

namespace br {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::array names{"screenSpaceOverlay", "screenSpaceCamera", "worldSpace"};
};

class Canvas final : public UIBehaviour {
    BR_TYPE(Canvas)

public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Rectangles of screen canvases land on whole pixels: crisp edges, but motion in steps.
    bool pixelPerfect = false;
    // The camera a camera canvas faces, or that looks at a world canvas; null: the main camera.
    // A camera canvas with no camera to face draws as an overlay (it covers the same pixels).
    Ref<Camera> worldCamera;
    float planeDistance = 100;

    void OnEnable() override;
    void OnDisable() override;

    bool isRootCanvas() const;
    // The topmost canvas above (or at) this one; its render mode is the one that counts.
    Canvas* rootCanvas() const;
    // Canvas units to pixels: the scaler's factor on screen canvases, the glyph density of world
    // canvases.
    float scaleFactor() const { return rootCanvas()->scaleFactor_; }
    // Drawn in screen pixels: an overlay, or a camera canvas with no camera to face.
    bool drawsInScreenSpace() const;
    // The camera this canvas is seen through: worldCamera, else the main camera; may be null.
    Camera* eventCamera() const;

    // For screen canvases: root canvas space to pixels from the bottom left.
    Affine2D CanvasToScreen() const;
    // For canvases drawn in the world: root canvas space to world space.
    glm::mat4 CanvasToWorld() const;
    // A screen point (pixels from the bottom left) in root canvas space; false when it misses.
    bool ScreenToCanvas(glm::vec2 screenPoint, glm::vec2& canvasPoint) const;

    // Active and enabled canvases, in the order they came on.
    static const std::vector<Canvas*>& all();
    // Root canvases and canvases that override sorting, in draw order (topmost last).
    static std::vector<Canvas*> DrawOrder();
    // Fits screen canvases to the window and lays out every canvas now, instead of at the end of
    // the frame; for code that reads sizes right after changing them.
    static void ForceUpdateCanvases();

private:
    friend class CanvasScaler;
    // Root screen canvases: the scale factor from the scaler, the size from the window, and for
    // an overlay its Transform, so positions under it read in pixels.
    void FitToScreen(bool driveTransform);

    float scaleFactor_ = 1;
    uint64_t cameOn_ = 0;
};

}  // namespace br
