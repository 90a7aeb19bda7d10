#pragma once
// The water around a stage: a wide flat grid that rolls in gentle waves, its crests a little
// lighter than its troughs so the light catches them. The level prepares it with the look of
// its location (InitializeWater) and hides it where the location has none (DisableWater).
//
// The waves move the mesh's own vertices; the work is skipped while no camera sees the water,
// so a headless run pays nothing for it.

#include <memory>
#include <vector>

#include "core/Settings.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"

namespace br {

class Material;
class Mesh;
class MeshRenderer;

class Water final : public Component {
    BR_TYPE(Water)
public:
    // The water of a location whose style names none of its own.
    struct LocationLook {
        Settings::LocationType locationType = Settings::LocationType::Classic;
        std::shared_ptr<Material> material;
        static const FieldTable& Fields();
    };

    glm::vec2 size{200, 300};  // metres across (x) and along (z)
    float cellSize = 4;        // grid spacing, metres
    float waveHeight = 0.25f;  // crest above rest, metres
    float waveLength = 14;     // metres
    float waveSpeed = 1.1f;    // metres per second
    float crestLight = 0.18f;  // how much lighter a crest is than a trough
    std::vector<LocationLook> looks;

    // The location's water material (its style's, else this surface's own for that location,
    // else the one it has), shown and rolling.
    void InitializeWater(const Settings::LocationPreset& preset);
    void DisableWater();

    // The surface's height above its rest plane at a local point, at time `t`.
    float Height(float x, float z, float t) const;
    const Material* currentMaterial() const;
    const Mesh* mesh() const { return mesh_.get(); }

    void Awake() override;
    void Update() override;

private:
    void Build();
    void Roll(float t);

    std::shared_ptr<Mesh> mesh_;
    int columns_ = 0, rows_ = 0;
};

}  // namespace br
