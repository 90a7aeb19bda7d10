#pragma once
// Fills the frame's DrawList2D with the quads of interface elements. A graphic hands it quads
// in its own space (canvas units, y up); the writer carries them to the output space of its
// canvas (screen pixels from the top left, or canvas units for canvases drawn in the world),
// drops what is off screen or masked away, and cuts what straddles a mask's edge, moving the
// texture coordinates with it. Quads that a rotation has turned off the axes are not cut; on
// screen they get the mask as a scissor rectangle instead.

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/DrawList2D.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/UIRect.h"
#include "platform/util/Color.h"

namespace br {

class Texture;
struct ElementFrame;

// What a quad samples: a texture (null for plain colour) and whether only its alpha counts.
struct UITexture {
    std::shared_ptr<const Texture> texture;
    bool alphaOnly = false;
};

class UIMeshWriter {
public:
    explicit UIMeshWriter(DrawList2D& list) : list_(list) {}

    // A canvas layer: where canvas space lands and what is visible there (in output space).
    void BeginLayer(bool screenSpace, const Affine2D& canvasToOut, const glm::mat4& canvasToWorld,
                    const UIRect& visible, float pixelScale, bool pixelPerfect);
    void BeginElement(const ElementFrame& element);

    // Pixels per canvas unit at which glyphs and generated shapes are rasterised.
    float pixelScale() const { return pixelScale_; }
    bool screenSpace() const { return !state_.worldSpace; }
    const Affine2D& toOutput() const { return toOut_; }

    // A rectangle in the element's space; uvMin is the texture coordinate at its bottom-left
    // corner, uvMax at its top-right. Colours are multiplied by the element's group alpha.
    void Rect(const UIRect& r, glm::vec2 uvMin, glm::vec2 uvMax, Color color, const UITexture& tex);
    // Any four corners in the element's space (top left, top right, bottom right, bottom left).
    void Quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], Color color,
              const UITexture& tex);
    // Whether anything of this rectangle of the element's space would be seen.
    bool Visible(const UIRect& local) const;
    // The offset, in the element's space, that puts `local` on a whole screen pixel; zero where
    // the element is not drawn on screen along the axes at one pixel per pixel.
    glm::vec2 PixelSnap(glm::vec2 local) const;

private:
    void Emit(const glm::vec2 out[4], const glm::vec2 uvs[4], Color color, const UITexture& tex);

    DrawList2D& list_;
    DrawCommand2D state_;
    Affine2D canvasToOut_;
    Affine2D toOut_;
    UIRect visible_;
    UIRect clip_;
    bool clipped_ = false;
    float alpha_ = 1;
    float pixelScale_ = 1;
    bool pixelPerfect_ = false;
};

}  // namespace br
