/*
 * Builds a flat grid and bends it into moving waves. Build creates the vertices and triangles once
 * and gives the mesh to the filter; Roll then rewrites heights, normals and colours in that same
 * mesh, taking them from Height, which depends only on position, time and the wave settings.
 * Update rolls with the level time while the renderer is visible. InitializeWater picks the
 * material and switches the object on.
 */
#include "level/Water.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"

namespace br {

const FieldTable& Water::LocationLook::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<LocationLook>()
            .Add("locationType", &LocationLook::locationType)
            .Add("material", &LocationLook::material);
    return *table;
}

BR_REGISTER_COMPONENT(Water, .fields = FieldTable::Of<Water>()
                                           .Add("size", &Water::size)
                                           .Add("cellSize", &Water::cellSize)
                                           .Add("waveHeight", &Water::waveHeight)
                                           .Add("waveLength", &Water::waveLength)
                                           .Add("waveSpeed", &Water::waveSpeed)
                                           .Add("crestLight", &Water::crestLight)
                                           .Add("looks", &Water::looks)
                                           .Check("cellSize",
                                                  [](const Water& w) -> std::optional<std::string> {
                                                      // Build divides by cellSize, so zero and negative
                                                      // values must not get through.
                                                      if (w.cellSize < 0.5f)
                                                          return "a grid spacing of 0.5 or more";
                                                      return std::nullopt;
                                                  }))

namespace {
constexpr float kTau = 6.2831853f;
constexpr int kMaxCells = 200;  // per side: a very fine grid is all cost and no look
}  // namespace

void Water::Awake() {
    Build();
}

void Water::Build() {
    // Rounding up makes the cells fit the size exactly: 10 units at a spacing of 3 give 4 cells of
    // 2.5. At the upper limit the cells grow wider than cellSize instead. The minimum of 1 keeps
    // the divisions for u and v valid.
    columns_ = std::clamp(int(std::ceil(size.x / cellSize)), 1, kMaxCells);
    rows_ = std::clamp(int(std::ceil(size.y / cellSize)), 1, kMaxCells);
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "Water";
    // Both loops include the last edge, so 4 by 4 cells need 25 vertices. The grid is centred on
    // the object's origin.
    for (int r = 0; r <= rows_; ++r) {
        for (int c = 0; c <= columns_; ++c) {
            const float u = float(c) / float(columns_), v = float(r) / float(rows_);
            mesh_->vertices.push_back({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y});
            mesh_->normals.push_back({0, 1, 0});
            mesh_->uv.push_back({u, v});
            mesh_->colors.push_back(Color::white());
        }
    }
    // Clockwise seen from above, so the surface faces up.
    const auto at = [this](int r, int c) { return uint32_t(r * (columns_ + 1) + c); };
    // Each cell is two triangles sharing a diagonal. With 4 columns a row holds 5 vertices, so the
    // cell at row 1, column 2 uses 7, 12, 13 and 7, 13, 8.
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            mesh_->indices.insert(mesh_->indices.end(), {at(r, c), at(r + 1, c), at(r + 1, c + 1),
                                                         at(r, c), at(r + 1, c + 1), at(r, c + 1)});
        }
    }
    // Shapes the surface for time zero before the filter gets it, so it is not flat until the
    // first Update.
    Roll(0);
    if (auto* filter = gameObject()->GetComponent<MeshFilter>())
        filter->SetSharedMesh(mesh_);
    else
        Log::Line("Water: {} has no mesh filter to show the surface with", gameObject()->name);
}

// The weights 0.65 and 0.35 add up to 1, so the result stays within plus or minus waveHeight. The
// floor on waveLength avoids a division by zero.
float Water::Height(float x, float z, float t) const {
    // Two long swells crossing at an angle: no two crests line up for long.
    const float k = kTau / std::max(waveLength, 0.1f);
    // The direction (0.6, 0.8) has length 1, so this swell is exactly waveLength long and travels
    // at waveSpeed.
    const float a = std::sin(k * (z * 0.8f + x * 0.6f) - k * waveSpeed * t);
    const float b = std::sin(k * 1.7f * (x * 0.9f - z * 0.45f) - k * waveSpeed * 1.3f * t);
    return waveHeight * (0.65f * a + 0.35f * b);
}

void Water::Roll(float t) {
    if (!mesh_) return;
    constexpr float d = 0.25f;  // step of the slope estimate
    for (size_t i = 0; i < mesh_->vertices.size(); ++i) {
        glm::vec3& p = mesh_->vertices[i];
        // x and z never change, so each height is computed afresh and no error builds up over
        // time.
        p.y = Height(p.x, p.z, t);
        // The slope comes from Height itself, not from neighbouring vertices, so edge vertices
        // need no special case.
        const float dx = (Height(p.x + d, p.z, t) - p.y) / d;
        const float dz = (Height(p.x, p.z + d, t) - p.y) / d;
        mesh_->normals[i] = glm::normalize(glm::vec3(-dx, 1, -dz));
        const float crest = waveHeight > 0 ? std::clamp(p.y / waveHeight, -1.0f, 1.0f) : 0;
        // A full crest keeps light 1 and the deepest trough gets 1 - crestLight. With crestLight
        // 0.4, mid height gives 0.8 and the trough 0.6.
        const float light = 1 - crestLight * 0.5f * (1 - crest);
        mesh_->colors[i] = Color(light, light, light, 1);
    }
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
}

void Water::Update() {
    // Nobody looks at it: the waves can wait.
    const auto* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->isVisible()) return;
    // Roll takes absolute time, so after a hidden spell the waves continue where the clock puts
    // them, with nothing to catch up.
    Roll(float(Time::timeSinceLevelLoad));
}

void Water::InitializeWater(const Settings::LocationPreset& preset) {
    // The preset's own material comes first, then the first look of the same location type that
    // has one. If neither exists the renderer keeps its material, and the water is still switched
    // on.
    std::shared_ptr<Material> look = preset.stageStyle.waterMaterial;
    if (!look) {
        for (const LocationLook& l : looks)
            if (l.locationType == preset.locationType && l.material) {
                look = l.material;
                break;
            }
    }
    if (auto* renderer = gameObject()->GetComponent<MeshRenderer>(); renderer && look)
        renderer->SetSharedMaterial(look);
    gameObject()->SetActive(true);
}

void Water::DisableWater() {
    gameObject()->SetActive(false);
}

// The pointer is borrowed, not owned, and is null without a renderer.
const Material* Water::currentMaterial() const {
    const auto* renderer = gameObject()->GetComponent<MeshRenderer>();
    return renderer ? renderer->sharedMaterial().get() : nullptr;
}

}  // namespace br
