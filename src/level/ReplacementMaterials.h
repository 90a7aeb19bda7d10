#pragma once
// One stage piece, a look per league: for every mesh of the piece, per material slot, the
// material to put there in each league. When the piece starts, each slot whose entry for the
// current league names a material gets it; every other slot keeps what it has. The swap is
// of shared materials, so renderers that share a slot's material are not copied.
//
// The authoring side (GetObjects and the rest) fills the lists from the piece's own meshes,
// one entry per location type, each holding the slot's current material and no replacement.

#include <memory>
#include <vector>

#include "core/Settings.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class GameObject;
class Material;
class MeshRenderer;

class ReplacementMaterials final : public Component {
    BR_TYPE(ReplacementMaterials)
public:
    struct MaterialModule {
        Settings::LocationType locationType = Settings::LocationType::Classic;
        std::shared_ptr<Material> defaultMaterial;
        std::shared_ptr<Material> newMaterial;  // none: the slot keeps its material
        static const FieldTable& Fields();
    };
    struct MaterialPresset {
        std::vector<MaterialModule> materialModules;  // read by league index
        static const FieldTable& Fields();
    };
    struct ObjectModule {
        Ref<GameObject> Preview;
        Ref<GameObject> Link;
        Ref<MeshRenderer> meshRenderer;
        std::vector<MaterialPresset> materialPressets;  // one per material slot
        static const FieldTable& Fields();
    };

    Ref<GameObject> selectedObject;
    std::vector<ObjectModule> objectModules;

    void Start() override;

    // Puts the current league's materials in; the league comes from the league strip.
    void ApplyMaterials();
    void ApplyMaterials(int league);

    // ---- authoring ---------------------------------------------------------------------
    void GetObjects();
    void Clear();
    void AddObjectModuleToList(GameObject& object);
    ObjectModule& CreateObjectModule(GameObject& object);
    void GetSettingsObjectModule(ObjectModule& module);
};

}  // namespace br
