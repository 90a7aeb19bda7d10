/*
 * Keeps the list of enabled renderers, picks the material each sub-mesh is shaded with, and builds
 * the fallback looks. Each renderer remembers its position in the shared list so that it can leave
 * without a search. Shading only reads the material slots, while asking for a private material
 * puts a copy into the slot, so later draws pick it up.
 */
#include "platform/render/Renderer.h"

#include "platform/content/Assets.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Renderer, .fields = FieldTable::Of<Renderer>()
                                              .Add("materials", &Renderer::materials)
                                              .Add("sortingOrder", &Renderer::sortingOrder))

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

Material* Renderer::material(size_t index) {
    if (materials.empty()) materials.push_back(nullptr);
    if (index >= materials.size()) return nullptr;
    if (own_.size() < materials.size()) own_.resize(materials.size());
    std::shared_ptr<Material>& slot = materials[index];
    // A slot that is empty or holds something other than this renderer's copy gets a fresh copy.
    // Otherwise the existing one is returned, so repeated calls give the same pointer.
    if (!slot || slot != own_[index]) {
        own_[index] = Assets::Get().Instantiate(slot ? *slot : DefaultMaterials::Lit());
        slot = own_[index];
    }
    return slot.get();
}

void Renderer::OnEnable() {
    registryIndex_ = all_.size();
    all_.push_back(this);
}

void Renderer::OnDisable() {
    if (!BR_ASSERT(registryIndex_ < all_.size() && all_[registryIndex_] == this,
                   "a renderer leaving the list it is not in"))
        return;
    // The last entry moves into the gap, so the list's order changes: removing index 1 of 5 puts
    // the entry from index 4 there. Its stored index must follow, or its own removal would fail
    // the check above.
    all_[registryIndex_] = all_.back();
    all_[registryIndex_]->registryIndex_ = registryIndex_;
    all_.pop_back();
}

const Material& Renderer::MaterialOf(size_t index, const Material& fallback) const {
    if (materials.empty()) return fallback;
    // With 2 materials, sub-mesh 5 uses slot 1; an empty slot gives the fallback.
    const auto& m = materials[std::min(index, materials.size() - 1)];
    return m ? *m : fallback;
}

ShadeParams Renderer::ShadeOf(size_t index, const Material& fallback) const {
    return MaterialOf(index, fallback).Shade(&block_);
}

const Material& DefaultMaterials::Lit() {
    static const Material m(ShaderKind::Lit, Color(0.9f, 0.9f, 0.92f));
    return m;
}

const Material& DefaultMaterials::Particle() {
    static const Material m = [] {
        Material p(ShaderKind::Additive);
        p.mainTexture = SoftDisc();
        return p;
    }();
    return m;
}

const Material& DefaultMaterials::Sprite() {
    static const Material m(ShaderKind::Transparent);
    return m;
}

const Material& DefaultMaterials::Line() {
    static const Material m(ShaderKind::Transparent);
    return m;
}

std::shared_ptr<Texture> DefaultMaterials::SoftDisc() {
    static const std::shared_ptr<Texture> disc = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture>(kSize, kSize);
        auto& px = t->mutablePixels();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Sampled at pixel centres and mapped to -1..1: x = 0 gives about -0.98 and x = 63
                // about 0.98, which keeps the disc symmetric.
                float dx = (float(x) + 0.5f) / kSize * 2 - 1,
                      dy = (float(y) + 0.5f) / kSize * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = glm::clamp(1 - r, 0.0f, 1.0f);
                a = a * a * (3 - 2 * a);  // smooth falloff, no hard rim
                uint8_t* p = &px[size_t(y * kSize + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(a * 255 + 0.5f);
            }
        t->MarkChanged();
        return t;
    }();
    return disc;
}

}  // namespace br
