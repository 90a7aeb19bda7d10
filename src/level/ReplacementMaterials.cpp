/*
 * Carries out two tasks on one shared list, objectModules. At run time, control goes from Start to
 * the UI's league strip for a league number, then down through modules, slots and entries to the
 * renderer. When authoring, GetObjects empties the list, visits the hierarchy and fills a module
 * from each mesh it meets. Both rest on position: a preset's place in its module is the material
 * slot, and an entry's place in its preset is the league number.
 */
#include "level/ReplacementMaterials.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/util/Log.h"
#include "progression/UILeaguesProgress.h"
#include "ui/UIManager.h"

namespace br {

using RM = ReplacementMaterials;

const FieldTable& RM::MaterialModule::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<MaterialModule>()
            .Add("locationType", &MaterialModule::locationType)
            .Add("defaultMaterial", &MaterialModule::defaultMaterial)
            .Add("newMaterial", &MaterialModule::newMaterial);
    return *table;
}

const FieldTable& RM::MaterialPresset::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<MaterialPresset>().Add("materialModules", &MaterialPresset::materialModules);
    return *table;
}

const FieldTable& RM::ObjectModule::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<ObjectModule>()
            .Optional("Preview", &ObjectModule::Preview)
            .Optional("Link", &ObjectModule::Link)
            .Optional("meshRenderer", &ObjectModule::meshRenderer)
            .Add("materialPressets", &ObjectModule::materialPressets);
    return *table;
}

BR_REGISTER_COMPONENT(ReplacementMaterials,
                      .fields = FieldTable::Of<ReplacementMaterials>()
                                    .Optional("selectedObject", &RM::selectedObject)
                                    .Add("objectModules", &RM::objectModules))

void RM::Start() {
    ApplyMaterials();
}

// The league is read at the moment of the call, so a league that changes later shows only after
// another call.
void RM::ApplyMaterials() {
    const UIManager* ui = UIManager::instance;
    if (!ui || !ui->leaguesProgress) {
        Log::Line("ReplacementMaterials: no league strip, so {} keeps its materials",
                  gameObject()->name);
        return;
    }
    ApplyMaterials(ui->leaguesProgress->league);
}

// League 2 takes the third entry of every slot; the entry's locationType is not consulted, so the
// order of the entries is what counts.
void RM::ApplyMaterials(int league) {
    // A negative number names no league and would wrap to a huge index in the casts below.
    if (league < 0) return;
    for (ObjectModule& module : objectModules) {
        MeshRenderer* renderer = module.meshRenderer.get();
        if (!renderer) continue;
        for (size_t slot = 0; slot < module.materialPressets.size(); ++slot) {
            const auto& entries = module.materialPressets[slot].materialModules;
            // A league the piece has no entry for keeps the piece as it is.
            if (size_t(league) >= entries.size()) continue;
            const std::shared_ptr<Material>& replacement = entries[size_t(league)].newMaterial;
            if (!replacement) continue;
            if (renderer->materials.size() > 1) {
                if (slot >= renderer->materials.size()) continue;
                // The list is changed in a copy and put back whole; only pointers are copied, and
                // the other slots keep theirs.
                auto shared = renderer->materials;
                shared[slot] = replacement;
                renderer->materials = std::move(shared);
            } else if (slot == 0) {
                // Reached with one material or none, where only the first preset can apply.
                renderer->SetSharedMaterial(replacement);
            }
            // A slot past the renderer's materials has nothing to replace.
        }
    }
}

// ---- authoring -----------------------------------------------------------------------------

void RM::GetObjects() {
    // Modules are appended below, so without this a second call would list every mesh twice.
    Clear();
    selectedObject = Ref<GameObject>(gameObject());
    gameObject()->VisitHierarchy([this](GameObject* o) {
        AddObjectModuleToList(*o);
        return true;
    });
}

void RM::Clear() {
    objectModules.clear();
}

void RM::AddObjectModuleToList(GameObject& object) {
    if (!object.GetComponent<MeshRenderer>()) return;
    GetSettingsObjectModule(CreateObjectModule(object));
}

// The returned reference points into objectModules and holds only until the next module is added,
// so the caller fills it at once.
RM::ObjectModule& RM::CreateObjectModule(GameObject& object) {
    ObjectModule& module = objectModules.emplace_back();
    module.Preview = Ref<GameObject>(&object);
    module.Link = Ref<GameObject>(&object);
    module.meshRenderer = Ref<MeshRenderer>(object.GetComponent<MeshRenderer>());
    return module;
}

void RM::GetSettingsObjectModule(ObjectModule& module) {
    const GameObject* link = module.Link.get();
    const MeshRenderer* renderer = link ? link->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    for (const std::shared_ptr<Material>& current : renderer->materials) {
        MaterialPresset& preset = module.materialPressets.emplace_back();
        // Entries are made in enum order, so an entry's index equals its location type's value. A
        // renderer with two materials gets two presets, each with one entry per type.
        for (size_t type = 0; type < EnumNames<Settings::LocationType>::names.size(); ++type)
            preset.materialModules.push_back({Settings::LocationType(type), current, nullptr});
    }
}

}  // namespace br
