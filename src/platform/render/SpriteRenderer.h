#pragma once
// A flat picture in the world: a quad in the object's XY plane, facing -Z (or always facing the
// camera), sized by the picture's pixels at pixelsPerUnit, tinted by its colour and drawn among
// the transparent things in sortingOrder.
//     {"type": "SpriteRenderer", "fields": {"sprite": "sprites/star.png", "color": "#FFFFFF"}}

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace br {

class SpriteRenderer final : public Renderer {
    BR_TYPE(SpriteRenderer)

public:
    std::shared_ptr<Texture> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100;
    glm::vec2 pivot{0.5f, 0.5f};  // the point of the picture at the object's position, 0..1
    bool billboard = false;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    glm::vec2 size() const;  // in the object's units

    Bounds bounds() const override;
    void Collect(RenderView& view) override;

private:
    void Corners(const glm::vec3& right, const glm::vec3& up, glm::vec3 out[4]) const;
};

}  // namespace br
