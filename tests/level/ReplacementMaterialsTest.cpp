// A stage piece's league looks: which slots change, which keep their material, and the
// authoring pass that fills the lists from the piece's own meshes.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/User.h"
#include "level/ReplacementMaterials.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "progression/UILeaguesProgress.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {
namespace {

using RM = ReplacementMaterials;

// Pieces are built by hand in a world started with boot off. Materials have no name to print, so
// the fixture keeps a table from material address to a short name, and the tests compare lists
// such as {"a", "x", "y"}, which also reads well when an expectation fails.
class ReplacementMaterialsTest : public ::testing::Test {
protected:
    static std::shared_ptr<Material> Named(const char* name) {
        auto m = std::make_shared<Material>();
        m->color = Color(0.5f, 0.5f, 0.5f, 1);
        // The table is static and is not cleared between tests, while the materials die with their
        // test, so a new material can land on an old address. Plain assignment then overwrites the
        // stale name; an insert would keep it.
        names_[m.get()] = name;
        return m;
    }
    static std::string NameOf(const std::shared_ptr<Material>& m) {
        // A lookup with find leaves the table as it is, where the index operator would add an
        // empty name. A null slot or a material not made by Named comes out as "?".
        auto it = names_.find(m.get());
        return it == names_.end() ? "?" : it->second;
    }
    static std::vector<std::string> Names(const MeshRenderer& r) {
        std::vector<std::string> out;
        for (const auto& m : r.materials)
            out.push_back(NameOf(m));
        return out;
    }
    // Entries for leagues 0..n-1; `replace[i]` is league i's new material or none.
    static RM::MaterialPresset Slot(const std::shared_ptr<Material>& current,
                                    std::vector<std::shared_ptr<Material>> replace) {
        RM::MaterialPresset p;
        // The position in the list is the league: {nullptr, x} makes an entry for league 0 with no
        // replacement and one for league 1 with x. Leagues past the end of the list get no entry
        // at all, which is a different case from an entry with a null material.
        for (size_t i = 0; i < replace.size(); ++i)
            p.materialModules.push_back({Settings::LocationType(i), current, replace[i]});
        return p;
    }

    TestWorld world{{.boot = false}};
    inline static std::map<const Material*, std::string> names_;
};

TEST_F(ReplacementMaterialsTest, OnlyTheReplacedSlotsOfAThreeMaterialRendererChange) {
    auto a = Named("a"), b = Named("b"), c = Named("c"), x = Named("x"), y = Named("y");
    auto* piece = GameObject::Create("Piece");
    auto* renderer = piece->AddComponent<MeshRenderer>();
    renderer->materials = {a, b, c};
    auto* looks = piece->AddComponent<RM>();
    RM::ObjectModule& m = looks->objectModules.emplace_back();
    m.meshRenderer = Ref<MeshRenderer>(renderer);
    m.materialPressets = {
        Slot(a, {nullptr, nullptr, nullptr}),
        Slot(b, {nullptr, x, nullptr}),
        Slot(c, {y, y, nullptr}),
    };

    // League 1 reads the middle column of the lists above: null for the first slot, x for the
    // second, y for the third. So a stays and b and c go.
    looks->ApplyMaterials(1);
    EXPECT_EQ(Names(*renderer), (std::vector<std::string>{"a", "x", "y"}));
    // The column for league 2 is all null, and the renderer already wears x and y. They stay, so
    // applying a league does not first put back the materials listed as current.
    looks->ApplyMaterials(2);
    EXPECT_EQ(Names(*renderer), (std::vector<std::string>{"a", "x", "y"}))
        << "a league without replacements keeps what is there";
}

TEST_F(ReplacementMaterialsTest, ALeagueWithNoEntryAndASlotPastTheRendererKeepTheMaterials) {
    auto a = Named("a"), x = Named("x");
    auto* piece = GameObject::Create("Piece");
    auto* renderer = piece->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(a);
    auto* looks = piece->AddComponent<RM>();
    RM::ObjectModule& m = looks->objectModules.emplace_back();
    m.meshRenderer = Ref<MeshRenderer>(renderer);
    // Two slot lists meet a renderer with one material, and both lists stop at league 1. That sets
    // up the two misses tested below: a league without an entry and a slot index without a
    // material.
    m.materialPressets = {Slot(a, {nullptr, x}), Slot(a, {x, x})};

    looks->ApplyMaterials(3);  // only leagues 0 and 1 are listed
    EXPECT_EQ(Names(*renderer), (std::vector<std::string>{"a"}));
    looks->ApplyMaterials(0);
    EXPECT_EQ(Names(*renderer), (std::vector<std::string>{"a"}))
        << "the second slot's entry has no slot on a one-material renderer";
    // The first list names x for league 1 and takes effect, although the second list again points
    // past the renderer's single slot.
    looks->ApplyMaterials(1);
    EXPECT_EQ(Names(*renderer), (std::vector<std::string>{"x"})) << "a single material";
}

TEST_F(ReplacementMaterialsTest, GetObjectsListsEveryMeshAndSlotWithOneEntryPerLocation) {
    auto a = Named("a"), b = Named("b");
    auto* piece = GameObject::Create("Piece");
    auto* looks = piece->AddComponent<RM>();
    auto* top = GameObject::Create("Top", piece->transform());
    top->AddComponent<MeshRenderer>()->materials = {a, b};
    // This child has no renderer, so three objects under the piece must give two modules.
    GameObject::Create("Empty", piece->transform());
    auto* deep = GameObject::Create("Deep", top->transform());
    deep->AddComponent<MeshRenderer>()->SetSharedMaterial(b);

    looks->objectModules.emplace_back();  // cleared first
    looks->GetObjects();
    EXPECT_EQ(looks->selectedObject.get(), piece);
    ASSERT_EQ(looks->objectModules.size(), 2u) << "the meshes, parent before child";
    EXPECT_EQ(looks->objectModules[0].Link.get(), top);
    EXPECT_EQ(looks->objectModules[1].Preview.get(), deep);
    ASSERT_EQ(looks->objectModules[0].materialPressets.size(), 2u);
    // Top wears {a, b}, so its second slot must record b as the default in all four location
    // entries, with the new material left null for someone to fill in.
    const auto& entries = looks->objectModules[0].materialPressets[1].materialModules;
    ASSERT_EQ(entries.size(), 4u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].locationType, Settings::LocationType(i));
        EXPECT_EQ(entries[i].defaultMaterial, b);
        EXPECT_EQ(entries[i].newMaterial, nullptr);
    }
}

// The shipped stages: a stage of a pack drawn in the Classic look, played in the third league,
// wears that league's materials.
TEST(ReplacementMaterialsStageTest, AThirdLeagueStageWearsTheThirdLeaguesPlatforms) {
    TestWorld world{{.systems = true}};
    Prefs::SetInt("Stage", 30);
    Prefs::SetInt("overrideStage", 4);
    world.LoadScene("Game");
    world.Step(2);
    ASSERT_TRUE(UIManager::instance && UIManager::instance->leaguesProgress);
    ASSERT_EQ(UIManager::instance->leaguesProgress->league, 2);
    const auto pieces = FindObjectsOfType<RM>();
    ASSERT_FALSE(pieces.empty());
    const RM::ObjectModule& body = pieces.front()->objectModules.at(0);
    ASSERT_TRUE(body.meshRenderer);
    EXPECT_EQ(body.meshRenderer->sharedMaterial()->path(), "materials/Platform 1 Ice.json");
}

}  // namespace
}  // namespace br
