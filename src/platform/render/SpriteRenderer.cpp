/*
 * Turns a texture into a flat quad and hands it to each view that collects it. Both the bounds and
 * the draw get their four points from Corners, so they agree on size and pivot, but only the draw
 * knows the camera and can turn a billboard towards it. Collect then writes the corners into the
 * view's dynamic vertices and queues them with the material's shading, with the sprite as its
 * texture.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/RenderView.h"

namespace br {

BR_REGISTER_COMPONENT(SpriteRenderer,
                      .fields = FieldTable::Of<SpriteRenderer>()
                                    .Inherit<Renderer>()
                                    .Add("sprite", &SpriteRenderer::sprite)
                                    .Add("color", &SpriteRenderer::color)
                                    .Add("flipX", &SpriteRenderer::flipX)
                                    .Add("flipY", &SpriteRenderer::flipY)
                                    .Add("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
                                    .Add("pivot", &SpriteRenderer::pivot)
                                    .Add("billboard", &SpriteRenderer::billboard))

glm::vec2 SpriteRenderer::size() const {
    // The zero size also guards the division below; every corner then falls on the object's
    // position.
    if (!sprite || pixelsPerUnit <= 0) return glm::vec2(0);
    // A 200 by 100 picture at 100 pixels per unit gives 2 by 1.
    return glm::vec2(float(sprite->width()), float(sprite->height())) / pixelsPerUnit;
}

// Corners in the order top left, top right, bottom right, bottom left.
void SpriteRenderer::Corners(const glm::vec3& right, const glm::vec3& up, glm::vec3 out[4]) const {
    const glm::vec2 s = size();
    const glm::vec3 origin = transform()->position();
    const glm::vec3 r = right * s.x, u = up * s.y;
    // With size 2 by 1 and pivot (0.5, 0.5), this lies 1 left of and 0.5 below the position.
    const glm::vec3 bottomLeft = origin - r * pivot.x - u * pivot.y;
    out[0] = bottomLeft + u;
    out[1] = bottomLeft + u + r;
    out[2] = bottomLeft + r;
    out[3] = bottomLeft;
}

Bounds SpriteRenderer::bounds() const {
    Bounds b;
    if (!sprite) return b;
    glm::vec3 c[4];
    Corners(transform()->TransformVector({1, 0, 0}), transform()->TransformVector({0, 1, 0}), c);
    for (const glm::vec3& p : c)
        b.Encapsulate(p);
    // No camera is known here, so the box grows by its own diagonal to leave room for other
    // orientations.
    if (billboard) b.Expand(glm::length(b.size()));
    // A flat quad has no thickness along its normal; this gives it a little.
    b.Expand(1e-3f);
    return b;
}

void SpriteRenderer::Collect(RenderView& view) {
    if (!sprite) return;
    glm::vec3 right = transform()->TransformVector({1, 0, 0});
    glm::vec3 up = transform()->TransformVector({0, 1, 0});
    if (billboard) {
        // Only the direction comes from the camera; the length keeps the object's scale.
        right = view.cameraRight * glm::length(right);
        up = view.cameraUp * glm::length(up);
    }
    glm::vec3 c[4];
    Corners(right, up, c);
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = flipY ? 0.0f : 1.0f, v1 = 1 - v0;
    const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // For unrotated axes this gives (0, 0, -1), the side the picture faces.
    const glm::vec3 normal = glm::normalize(glm::cross(up, right));
    const uint32_t packed = PackColor(color);

    DynamicRange r = view.Allocate(4, 6);
    auto v = view.Vertices(r);
    for (int i = 0; i < 4; ++i)
        v[size_t(i)] = {c[i], normal, uv[i], packed};
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    std::copy(std::begin(quad), std::end(quad), view.Indices(r).begin());

    const Material& m = MaterialOf(0, DefaultMaterials::Sprite());
    ShadeParams shade = m.Shade(&propertyBlock());
    shade.texture = sprite;
    shade.doubleSided = true;
    // A material with an earlier queue is raised to the transparent one; a later queue is kept.
    view.DrawDynamic(r, shade, std::max(m.queue(), int(Material::kTransparentQueue)), bounds(),
                     sortingOrder, gameObject()->layer());
}

}  // namespace br
