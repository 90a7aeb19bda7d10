/*
 * Keeps the list of enabled projectors and gives each one its box, as a matrix and as world
 * bounds, and a material of its own. Both box methods use the object's position and rotation but
 * not its scale, so a change to one must be matched in the other.
 */
#include "platform/render/Projector.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace br {

BR_REGISTER_COMPONENT(Projector,
                      .fields = FieldTable::Of<Projector>()
                                    .Add("orthographicSize", &Projector::orthographicSize)
                                    .Add("aspectRatio", &Projector::aspectRatio)
                                    .Add("nearClipPlane", &Projector::nearClipPlane)
                                    .Add("farClipPlane", &Projector::farClipPlane)
                                    .Add("material", &Projector::material)
                                    .Add("ignoreLayers", &Projector::ignoreLayers)
                                    .Add("fadeStart", &Projector::fadeStart))

namespace {
// Plain pointers that own nothing: OnEnable adds and OnDisable removes. all() hands out this very
// vector, so enabling or disabling a projector while looping over it invalidates the loop's
// iterators.
std::vector<Projector*> g_projectors;
}

const std::vector<Projector*>& Projector::all() {
    return g_projectors;
}

void Projector::OnEnable() {
    g_projectors.push_back(this);
}

void Projector::OnDisable() {
    std::erase(g_projectors, this);
}

Material* Projector::ownMaterial() {
    // After a copy, material and own_ are the same pointer and later calls return it unchanged.
    // Assigning another material, or clearing it, breaks the match and causes a new copy.
    if (!material || material != own_) {
        own_ = Assets::Get().Instantiate(material ? *material : DefaultShadow());
        material = own_;
    }
    return material.get();
}

glm::mat4 Projector::worldToProjector() const {
    const Transform* t = transform();
    glm::mat4 toWorld = glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    const float w = orthographicSize * aspectRatio, h = orthographicSize;
    // Keeps the divisions below finite when the far plane is not beyond the near one.
    const float depth = std::max(farClipPlane - nearClipPlane, 1e-4f);
    glm::mat4 box(1);
    box[0][0] = 1 / w;
    box[1][1] = 1 / h;
    box[2][2] = 2 / depth;
    // Shifts near to -1 and far to 1: with near 1 and far 5 the scale is 0.5 and the offset -1.5,
    // so 1 maps to -1 and 5 to 1.
    box[3][2] = -1 - 2 * nearClipPlane / depth;
    return box * glm::inverse(toWorld);
}

Bounds Projector::bounds() const {
    Bounds local =
        Bounds::MinMax({-orthographicSize * aspectRatio, -orthographicSize, nearClipPlane},
                       {orthographicSize * aspectRatio, orthographicSize, farClipPlane});
    const Transform* t = transform();
    return local.Transformed(glm::translate(glm::mat4(1), t->position()) *
                             glm::mat4_cast(t->rotation()));
}

const Material& Projector::DefaultShadow() {
    // Built on the first call and shared from then on.
    static const Material m = [] {
        Material s(ShaderKind::Transparent, Color(0.12f, 0.10f, 0.20f, 0.45f));
        s.mainTexture = DefaultMaterials::SoftDisc();
        return s;
    }();
    return m;
}

}  // namespace br
