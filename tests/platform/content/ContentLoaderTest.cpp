/*
 * Loads scenes, prefabs and data assets from JSON and checks both what arrives in the objects and
 * how bad content is turned away. Most tests start scene 0 of the "content" fixture and look up
 * Holder components by object name, while the refusal tables pass inline JSON to ObjectLoader and
 * compare the error text. Errors follow one pattern: file, JSON pointer to the faulty value, then
 * what was expected there. Scene changes asked for through SceneManager::LoadScene are followed by
 * a world step before their result is read, unlike LoadNow, which is checked at once.
 */
#include <gtest/gtest.h>

#include "platform/content/Assets.h"
#include "platform/content/FieldTable.h"
#include "platform/content/Json.h"
#include "platform/content/ObjectLoader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "support/ContentTypes.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// GoogleTest builds a new fixture object for each test, so each one gets its own world, and values
// written to objects or assets in one test do not come from an earlier fixture's member.
class ContentTest : public ::testing::Test {
protected:
    TestWorld world{{.assets = TestWorld::Fixture("content")}};

    // Gives nullptr both when no object of that name is found and when it carries no Holder.
    // Callers that dereference the result directly rely on the fixture content having both.
    Holder* HolderOn(std::string_view name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->GetComponent<Holder>() : nullptr;
    }
};

TEST_F(ContentTest, ASceneLoadsEveryKindOfField) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    Holder* h = HolderOn("Manager");
    ASSERT_NE(h, nullptr);
    // awakeHp is compared with the loaded value to prove the order: fields are filled in before
    // Awake runs.
    EXPECT_EQ(h->awakeHp, 5) << "Awake sees the loaded fields";
    EXPECT_EQ(h->label, "boss");
    EXPECT_FLOAT_EQ(h->scale, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->offset, glm::vec3(1, 2, 3));
    // A colour channel ends up as a fraction of 255, here 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(h->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(h->mood, Mood::angry);
    EXPECT_EQ(h->prices.at("axe"), 250);
    ASSERT_EQ(h->waves.size(), 2u);
    EXPECT_EQ(h->waves[0].count, 3);
    EXPECT_FLOAT_EQ(h->waves[1].delay, 0);

    // References by path and by id, forwards in the file, to inactive objects too.
    ASSERT_EQ(h->targets.size(), 2u);
    EXPECT_EQ(h->targets[0]->name, "Point A");
    EXPECT_EQ(h->targets[1]->name, "Point B");
    EXPECT_FALSE(h->targets[1]->activeSelf());
    // The same kind of reference resolves to what the field wants: partner becomes the Holder on
    // the named object, anchor the Transform of its object.
    EXPECT_EQ(h->partner.get(), HolderOn("Point A"));
    EXPECT_EQ(h->anchor.get(), GameObject::Find("Route")->transform());
    EXPECT_EQ(GameObject::Find("Route")->layer(), Layers::NameToLayer("Floor"));
    EXPECT_NEAR(GameObject::Find("Point A")->transform()->position().z, 10, 1e-5);

    // Stops here if the asset is absent, since the lines below read through the pointer. They also
    // follow it into a second asset, names, so nested asset references must be resolved as well.
    ASSERT_TRUE(h->tuning);
    EXPECT_FLOAT_EQ(h->tuning->speed, 3.5f);
    EXPECT_EQ(h->tuning->names->text, "Ann\nBob\n");
    EXPECT_FLOAT_EQ(h->tuning->slowdown.Evaluate(1), 0.25f);
    // The curve is at 0.25 at time 1 and must still be above that halfway, so a curve that merely
    // returned its last key would fail.
    EXPECT_GT(h->tuning->slowdown.Evaluate(0.5f), 0.25f);
    EXPECT_EQ(HolderOn("Crate In Scene")->hp, 42) << "a prefab instance with a field laid over";
}

// Copies a prefab, then copies that live copy, so both sources go through the same checks. Root
// and lid refer to each other, which means references can be redirected only with both copies
// known.
TEST_F(ContentTest, InstantiatedReferencesPointIntoTheCopy) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    Holder* manager = HolderOn("Manager");
    GameObject* a = Instantiate(*manager->spawn);
    GameObject* b = Instantiate(*a);
    for (GameObject* copy : {a, b}) {
        auto* root = copy->GetComponent<Holder>();
        auto* lid = copy->transform()->Find("Lid")->gameObject()->GetComponent<Holder>();
        EXPECT_EQ(root->partner.get(), lid);
        EXPECT_EQ(root->anchor.get(), lid->transform());
        // The reference back up from child to parent. If it were carried over unchanged, the lid
        // in b would still point at the root of a.
        EXPECT_EQ(lid->partner.get(), root);
        EXPECT_EQ(root->awakeHp, 3);
    }

    // A reference to something outside the copied object stays where it was.
    GameObject* managerCopy = Instantiate(*manager->gameObject());
    EXPECT_EQ(managerCopy->GetComponent<Holder>()->partner.get(), HolderOn("Point A"));
    // Assets are shared rather than cloned along with the object: both Holders keep the same
    // tuning pointer.
    EXPECT_EQ(managerCopy->GetComponent<Holder>()->tuning, manager->tuning);
}

// Each document is valid JSON, so the refusal comes from the loader and not from the parser.
TEST_F(ContentTest, BrokenContentIsRefusedWithFileAndPointer) {
    struct Case {
        const char* doc;
        const char* error;  // the whole line must contain this
    };
    // Pointers count from 0, so /fields/waves/1/pause is the second record. A wrong container is
    // reported at the field itself, as for "targets": 1, but a wrong element at its own place, as
    // in /fields/offset/1. In the anchor case id 2 does exist, yet it belongs to a Holder where a
    // Transform is wanted, so finding the id is not enough.
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"hp": "x"}}]}]})",
         "t.json: /objects/0/components/0/fields/hp: an integer"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"hq": 1}}]}]})",
         "t.json: /objects/0/components/0/fields/hq: a field of Holder (it has no field \"hq\")"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "t.json: /objects/0/components/0/type: the name of a component type"},
        {R"({"objects": [{"name": "A", "children": [{"components": [{"type": "Holder", "fields": {"partner": "A/Missing"}}]}]}]})",
         "t.json: /objects/0/children/0/components/0/fields/partner: a path to an object of this "
         "file"},
        {R"({"objects": [{"id": 1}, {"id": 1}]})", "t.json: /objects/1/id: an id not used before"},
        {R"({"objects": [{"layer": "Lava"}]})", "t.json: /objects/0/layer: a layer name"},
        {R"({"objects": [{"transform": {"position": [1, 2]}}]})",
         "t.json: /objects/0/transform/position: an array of 3 numbers"},
        {R"({"objects": [{"colour": 1}]})", "t.json: /objects/0/colour: a key of an object"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"mood": "happy"}}]}]})",
         "/fields/mood: one of calm, angry, sleepy"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"mood": 3}}]}]})",
         "/fields/mood: an enum value from 0 to 2"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"tuning": "../secrets.json"}}]}]})",
         "/fields/tuning: an asset that loads: \"../secrets.json\": not a path inside assets/"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"spawn": "data/Tuning.json"}}]}]})",
         "/fields/spawn: an asset of the right kind"},
        {R"({"objects": [{"prefab": "broken/SelfPrefab"}]})", "refers to itself"},
        {R"([1, 2])", "t.json: /: a scene"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"waves": [{"count": 1}, {"pause": 2}]}}]}]})",
         "/fields/waves/1/pause: a field of this record"},
        // Every kind of value refuses the wrong shape, at the pointer of the value itself.
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"hp": 10000000000}}]}]})",
         "/fields/hp: an integer in range"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"scale": "big"}}]}]})",
         "/fields/scale: a number"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"flag": 1}}]}]})",
         "/fields/flag: true or false"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"label": 1}}]}]})",
         "/fields/label: a string"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"mood": 1.5}}]}]})",
         "/fields/mood: an enum value"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"offset": [1, "a", 3]}}]}]})",
         "/fields/offset/1: a number"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"targets": 1}}]}]})",
         "/fields/targets: an array"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"prices": [1]}}]}]})",
         "/fields/prices: an object of named values"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"prices": {"gun": "x"}}}]}]})",
         "/fields/prices/gun: an integer"},
        {R"({"objects": [{"components": [{"type": "Holder", "id": 2, "fields": {"anchor": {"id": 2}}}]}]})",
         "/fields/anchor: a reference to an object of the wanted kind"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"tuning": 5}}]}]})",
         "/fields/tuning: the path of an asset"},
    };
    for (const auto& c : cases) {
        // A new scene for each case keeps the object count below meaningful: anything left in it
        // was put there by this document.
        Scene scene("t", -1, false);
        auto r = ObjectLoader::BuildScene(nlohmann::json::parse(c.doc), "t.json", scene);
        ASSERT_FALSE(r.ok()) << c.doc;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
        EXPECT_EQ(r.error().find('\n'), std::string::npos) << "one line: " << r.error();
        // Some faults lie in references or in later children, found when objects may already have
        // been created, so a refusal has to take those back out.
        EXPECT_EQ(scene.objectCount(), 0u) << "nothing half-built stays: " << c.doc;
    }
}

// Door has a required reference, hinge, and an optional one, bell. Leaving hinge out and setting
// it to null are refused alike, while bell may be either.
TEST_F(ContentTest, ARequiredReferenceMustNameAnObjectAndAnOptionalOneMayBeAbsent) {
    struct Case {
        const char* doc;
        const char* error;  // nullptr: the scene loads
    };
    constexpr const char* kRequired =
        "t.json: /objects/0/components/0/fields/hinge: a reference to an object of this file (the "
        "field is required)";
    // A hinge that names a missing object gets the path error instead of the "required" one, so
    // the two mistakes can be told apart. For the prefab instance the pointer leads to the scene's
    // "set" entry, the place where the hinge was taken away, not into the prefab file. In the
    // accepted cases "Frame" names the very object the Door sits on, which is allowed.
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Door"}]}]})", kRequired},  // no fields at all
        {R"({"objects": [{"components": [{"type": "Door", "fields": {"bell": null}}]}]})",
         kRequired},
        {R"({"objects": [{"components": [{"type": "Door", "fields": {"hinge": null}}]}]})",
         kRequired},
        {R"({"objects": [{"components": [{"type": "Door", "fields": {"hinge": "Nowhere"}}]}]})",
         "t.json: /objects/0/components/0/fields/hinge: a path to an object of this file"},
        // A prefab instance whose scene takes the prefab's hinge away.
        {R"({"objects": [{"prefab": "Resources/Props/Door", "set": {"Door": {"hinge": null}}}]})",
         "t.json: /objects/0/set/Door/hinge: a reference to an object of this file"},
        {R"({"objects": [{"name": "Frame", "components": [{"type": "Door", "fields": {"hinge": "Frame"}}]}]})",
         nullptr},  // the bell is optional and left out
        {R"({"objects": [{"name": "Frame", "components": [{"type": "Door", "fields": {"hinge": "Frame", "bell": null}}]}]})",
         nullptr},
        {R"({"objects": [{"prefab": "Resources/Props/Door"}]})", nullptr},
    };
    for (const auto& c : cases) {
        Scene scene("t", -1, false);
        auto r = ObjectLoader::BuildScene(nlohmann::json::parse(c.doc), "t.json", scene);
        // The message prints r.error() only if the expectation fails, that is, when there is an
        // error to print.
        if (!c.error) {
            EXPECT_TRUE(r.ok()) << c.doc << "\n" << r.error();
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.doc;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
        EXPECT_EQ(scene.objectCount(), 0u) << "nothing half-built stays: " << c.doc;
    }

    // Prefabs are held to the same rule when they are built, before any instance exists. Their
    // pointers start at /prefab instead of /objects/0.
    auto prefab = ObjectLoader::BuildPrefab(
        nlohmann::json::parse(R"({"prefab": {"components": [{"type": "Door"}]}})"), "p.json");
    ASSERT_FALSE(prefab.ok());
    EXPECT_NE(prefab.error().find("p.json: /prefab/components/0/fields/hinge: a reference"),
              std::string::npos)
        << prefab.error();
}

TEST_F(ContentTest, ABrokenSceneNeverReplacesTheRunningOne) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    // The call only asks for the change. The load is tried during the step, and its failure is
    // left in lastError() because LoadScene hands nothing back here.
    SceneManager::LoadScene(2);
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_NE(HolderOn("Manager"), nullptr);
    EXPECT_NE(world.engine().scenes().lastError().find(
                  "assets/broken/Scene.json: /objects/0/components/0/fields/hp: an integer"),
              std::string::npos)
        << world.engine().scenes().lastError();

    // The asset is asked for without an extension and the error names the file that was found,
    // Curve.json. When nothing is found, as with broken/Missing below, the path appears as it was
    // asked for.
    auto curve = Assets::Get().LoadAny("broken/Curve");
    ASSERT_FALSE(curve.ok());
    // Index 1 is the second key: curve keys must have rising times, and the fault is reported at
    // the key that breaks the order.
    EXPECT_EQ(curve.error(),
              "assets/broken/Curve.json: /fields/slowdown/1: a key later than the one before");

    auto bad = Assets::Get().LoadAny("broken/Missing");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "assets/broken/Missing: no such file");
}

// Tells a shared asset from a reloaded one by writing to it: the file says 3.5, so reading 8 later
// proves that the same object survived.
TEST_F(ContentTest, DataAssetsAreSharedAndKeepRuntimeValuesWhileInUse) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    auto tuning = HolderOn("Manager")->tuning;
    EXPECT_EQ(Assets::Get().Load<Tuning>("data/Tuning").value(), tuning) << "loaded once";
    // Instantiate makes a separate copy, the way to change values without touching what other
    // holders of the asset see.
    auto copy = Assets::Get().Instantiate(*tuning);
    copy->speed = 99;
    EXPECT_FLOAT_EQ(tuning->speed, 3.5f) << "a runtime copy is its own";

    tuning->speed = 8;  // written at run time
    // Gives up the test's own reference, so that only the scenes keep the asset alive. If the old
    // scene's assets were unloaded before the new scene had taken hold of its own, the speed would
    // be back at 3.5.
    tuning.reset();
    SceneManager::LoadScene("Second");  // which uses the same asset
    world.Step();
    auto again = HolderOn("Other")->tuning;
    EXPECT_FLOAT_EQ(again->speed, 8) << "an asset in use across the load is never reloaded";

    // Nothing refers to the prefab any more: unloading drops it, and the tuning stays.
    EXPECT_EQ(Assets::Get().UnloadUnused(), 0u) << "the scene load already unloaded";
    auto crate = Resources::Load<Prefab>("Props/Crate");
    ASSERT_TRUE(crate);
    // Drops the only reference held here, which makes the prefab unused. The count below is "at
    // least 1" since other assets may go with it.
    crate.reset();
    EXPECT_GE(Assets::Get().UnloadUnused(), 1u);
    EXPECT_FLOAT_EQ(Assets::Get().Load<Tuning>("data/Tuning").value()->speed, 8);
}

// Goes the other way, from a live component back to JSON, through the same field table that
// describes its type.
TEST_F(ContentTest, TheFieldTableDumpsWhatWasLoaded) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    Holder* h = HolderOn("Manager");
    const TypeInfo& type = h->type();
    // The table works on an untyped component, so the type supplies the address its fields are
    // measured from. Passing the address for a different type would read the wrong memory.
    nlohmann::json dump = type.fields->Write(type.componentAddress(h));
    EXPECT_EQ(dump["hp"], 5);
    EXPECT_EQ(dump["scale"], 2.5);
    EXPECT_EQ(dump["label"], "boss");
    EXPECT_EQ(dump["flag"], true);
    EXPECT_EQ(dump["offset"], nlohmann::json::parse("[1, 2, 3]"));
    EXPECT_EQ(dump["tint"].size(), 4u);
    // Enums are written by name, not by number.
    EXPECT_EQ(dump["mood"], "angry");
    EXPECT_EQ(dump["targets"], nlohmann::json::parse(R"(["Route/Point A", "Route/Point B"])"));
    EXPECT_EQ(dump["prices"], nlohmann::json::parse(R"({"axe": 250, "gun": 100})"));
    // References to components carry their type in brackets after the object's path, whereas the
    // plain objects in "targets" are written as the path alone. Assets are written as their path
    // with extension.
    EXPECT_EQ(dump["partner"], "Route/Point A (Holder)");
    EXPECT_EQ(dump["anchor"], "Route (Transform)");
    EXPECT_EQ(dump["tuning"], "data/Tuning.json");
    EXPECT_EQ(dump["waves"][0]["count"], 3);
    EXPECT_EQ(dump["waves"][1]["delay"], 0);
}

}  // namespace
}  // namespace br

namespace br {
namespace {

// The exponent is far beyond a double's limit of about 1.8e308. nlohmann::json reports this as
// out_of_range, not parse_error, so catching only parse_error would let the exception escape.
TEST(ParseJson, ANumberTooLargeForAnyTypeIsAnErrorNotACrash) {
    auto r = ParseJson(R"({"hp": 1E1111111111})", "big.json");
    ASSERT_FALSE(r.ok());
    // The pointer is "/" because parsing failed as a whole and there is no value to point at.
    EXPECT_NE(r.error().find("big.json: /: valid JSON"), std::string::npos) << r.error();
}

}  // namespace
}  // namespace br
