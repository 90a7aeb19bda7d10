#pragma once
// The base of everything that draws in the world: mesh, skinned mesh, line, particle and
// sprite renderers. It holds the materials (one per sub-mesh), the sorting order among
// transparent things, and a property block laid over the materials for this renderer alone.
// Enabled renderers on active objects are what cameras see; the frame builder asks each one
// in view to put its draws into the camera's lists.

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace br {

class RenderView;

class Renderer : public Component {
    BR_TYPE(Renderer)

public:
    std::vector<std::shared_ptr<Material>> materials;  // shared with every user of the file
    int sortingOrder = 0;  // among transparent draws: higher is drawn later, on top

    std::shared_ptr<Material> sharedMaterial() const {
        return materials.empty() ? nullptr : materials.front();
    }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of material `index` (the first by default), made on first use
    // so that changing or tweening it changes no other renderer and never the asset: one
    // helmet's dissolve, one piece's flash, one shield's glass. It is made again after the
    // slot is given another material (SetSharedMaterial, or `materials` assigned), so that
    // what is changed is always what is drawn. Null when `index` is past the list (the first
    // slot is made, from the default look, when the list is empty).
    Material* material(size_t index = 0);

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // World-space bounds of what it draws; empty when it has nothing to draw.
    virtual Bounds bounds() const = 0;
    // Drawn by some camera in the last frame that was drawn.
    bool isVisible() const { return visibleFrame_ != 0 && visibleFrame_ == drawnFrame_; }

    void OnEnable() override;
    void OnDisable() override;

    // ---- for the frame builder --------------------------------------------------------
    static const std::vector<Renderer*>& all() { return all_; }
    virtual void Collect(RenderView& view) = 0;
    void MarkVisible(uint64_t frame) { visibleFrame_ = frame; }
    static void MarkFrameDrawn(uint64_t frame) { drawnFrame_ = frame; }

protected:
    // The shading of sub-mesh `index` (the last material repeats for sub-meshes beyond the
    // list), or of `fallback` when the renderer has none.
    ShadeParams ShadeOf(size_t index, const Material& fallback) const;
    const Material& MaterialOf(size_t index, const Material& fallback) const;

private:
    MaterialPropertyBlock block_;
    // The copies this renderer made, by slot; a slot is its own while it still holds that
    // copy. Kept while the renderer lives, so that a tween running on a copy the slot has
    // since let go of never writes into freed memory.
    std::vector<std::shared_ptr<Material>> own_;
    uint64_t visibleFrame_ = 0;
    size_t registryIndex_ = 0;
    static inline uint64_t drawnFrame_ = 0;
    static inline std::vector<Renderer*> all_;
};

// Materials the renderers fall back on when a file gives them none.
struct DefaultMaterials final {
    static const Material& Lit();
    static const Material& Particle();  // additive, a soft round spot
    static const Material& Sprite();    // transparent
    static const Material& Line();      // transparent
    // A soft white disc fading to its edge, for particles and blob shadows.
    static std::shared_ptr<Texture> SoftDisc();
};

}  // namespace br
