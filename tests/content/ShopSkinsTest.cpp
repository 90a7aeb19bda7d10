// The shop's skins as committed: every item of the shop's catalogue (the UIShop "categories"
// block in prefabs/ui/Shop.json) has its item asset, model, template, both icons and, for a
// level item, its picture, and nothing under the skins' folders is left over; the check
// itself is shown on a small catalogue written for the purpose. The templates and items load
// as the game reads them: a shell skin is a throwable shell, a blaster wears its own gun.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "combat/Shell.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ModelInstance.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Sprite.h"
#include "progression/Booster.h"
#include "progression/UIShopItem.h"
#include "support/TestWorld.h"

namespace br {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Gives the file name a model carries for an item's name: spaces become underscores and letters go
// lower case, so "Big Skull" gives "big_skull". The cast to unsigned char is needed because
// tolower is undefined for a negative char.
std::string FileName(std::string name) {
    for (char& c : name)
        c = c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Lower case with the spaces kept. It makes the model's category folder, "Shells" to "shells"; the
// other folders keep the catalogue's capitals.
std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Parsing runs with exceptions off, so bad text comes back as a discarded value and false rather
// than a throw. A file that does not open leaves `out` as it was; one that does not parse has
// already overwritten it.
bool ReadJson(const fs::path& file, Json& out) {
    std::ifstream in(file);
    if (!in) return false;
    out = Json::parse(in, nullptr, false);
    return !out.is_discarded();
}

// Depth first, an object's own components before its children, so the first UIShop met wins; null
// when the tree has none. The pointer leads into the tree passed in, which must outlive it.
const Json* FindShop(const Json& object) {
    if (object.contains("components"))
        for (const Json& c : object["components"])
            if (c.value("type", "") == "UIShop") return &c;
    if (object.contains("children"))
        for (const Json& child : object["children"])
            if (const Json* found = FindShop(child)) return found;
    return nullptr;
}

// What the catalogue at `assets`/prefabs/ui/Shop.json and the skins' files disagree on, one
// line a fault, each naming its file.
std::vector<std::string> CatalogueFaults(const fs::path& assets) {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& file, const std::string& what) {
        faults.push_back(file + ": " + what);
    };
    Json shopFile;
    // Without a catalogue there is nothing to compare with, so this fault stands alone: going on
    // would name every skin file as left over.
    if (!ReadJson(assets / "prefabs/ui/Shop.json", shopFile)) {
        fault("prefabs/ui/Shop.json", "missing or not JSON");
        return faults;
    }
    // `shop` points into `shopFile`, which therefore has to stay alive and unchanged until the end
    // of the function.
    const Json* shop = shopFile.contains("prefab") ? FindShop(shopFile["prefab"]) : nullptr;
    if (!shop || !shop->contains("fields") || !(*shop)["fields"].contains("categories")) {
        fault("prefabs/ui/Shop.json", "no UIShop with a \"categories\" field");
        return faults;
    }
    // The paths the catalogue accounts for, relative to `assets`. The walk over the items fills it
    // and the scan of the folders at the end reads it, so a file not entered here during the walk
    // is reported as left over.
    std::set<fs::path> expected;
    // Enters a file as expected and reports it if it is not there, naming the item that wanted it.
    // Only existence is tested, not content.
    const auto need = [&](const std::string& relative, const std::string& owner) {
        expected.insert(fs::path(relative).lexically_normal());
        if (!fs::exists(assets / relative)) fault(relative, "missing (for " + owner + ")");
    };
    // A sprite field holds a path without extension, and that path stands for two files:
    // "ui/shop/Shells/Skull" needs both Skull.json and Skull.png. The files are looked for under
    // the wanted name even when the field says something else, so a wrong field and a missing icon
    // are separate faults.
    const auto needSprite = [&](const Json& item, const char* field, const std::string& want,
                                const std::string& owner) {
        if (item.value(field, "") != want) fault(owner, std::string(field) + " is not " + want);
        need(want + ".json", owner);
        need(want + ".png", owner);
    };
    const Json& categories = (*shop)["fields"]["categories"];
    // Counted by index because the first category is treated as the blasters further down.
    for (size_t c = 0; c < categories.size(); ++c) {
        const std::string category = categories[c].value("categoryName", "");
        for (const Json& page : categories[c].value("pages", Json::array()))
            for (const Json& ref : page.value("items", Json::array())) {
                const std::string path = ref.get<std::string>();
                const std::string owner = path + ".json";
                const std::string name = fs::path(path).filename().string();
                // The path is rebuilt from the category and the bare file name, so an item listed
                // in the wrong category fails, and so does one in a deeper folder. The walk goes
                // on with the path as listed.
                if (path != "data/shop/" + category + "/" + name)
                    fault("prefabs/ui/Shop.json", path + " is not under data/shop/" + category);
                Json item;
                // Entered before the item is read, so an item file that is present but unreadable
                // is reported once, not a second time as left over.
                expected.insert(fs::path(owner).lexically_normal());
                if (!ReadJson(assets / owner, item) || item.value("type", "") != "UIShopItem") {
                    fault(owner, "missing or not a UIShopItem");
                    // The item's other files are not entered as expected, so they surface as left
                    // over too. With Comet.json gone from the small catalogue, the list holds that
                    // fault and seven more: the model, the template, four icon files and the
                    // booster.
                    continue;
                }
                const Json& f = item["fields"];
                const std::string icons = "ui/shop/" + category + "/" + name;
                // Folder and file are both lower case here: Skull of Shells needs
                // models/skins/shells/skull.glb, while its template and icons keep the capital
                // letters.
                need("models/skins/" + Lower(category) + "/" + FileName(name) + ".glb", owner);
                const std::string templ = "Resources/Skins/" + category + "/" + name;
                // The item has to name the template at the place its category and name give; a
                // path to some other existing template is a fault as well.
                if (f.value("skinPrefab", "") != templ) fault(owner, "skinPrefab is not " + templ);
                need(templ + ".json", owner);
                needSprite(f, "unlockedIcon", icons, owner);
                needSprite(f, "lockedIcon", icons + "-locked", owner);
                // An item without the field counts as having an empty list, which is what the size
                // checks below rely on.
                const Json additional = f.value("additionalData", Json::array());
                if (f.value("onlyForPassedLevel", false)) {
                    // The empty test comes first and guards the index. Slot 0 holds the sprite's
                    // path without extension, as the icon fields do.
                    if (additional.empty() || additional[0] != icons + "-picture")
                        fault(owner, "a level item without its picture at additional data 0");
                    need(icons + "-picture.json", owner);
                    need(icons + "-picture.png", owner);
                }
                // The test is on the position, not the name: the blasters have to stay the first
                // category of the catalogue, or the booster checks would fall on other items.
                if (c != 0) continue;
                // A blaster wears its gun through a weapon booster at additional data 1.
                if (additional.size() < 2 || !additional[1].is_string()) {
                    fault(owner, "a blaster without its booster at additional data 1");
                    continue;
                }
                const std::string boosterPath = additional[1].get<std::string>();
                Json booster;
                // The default blaster's booster lives in data/boosters, outside the folders
                // scanned below, so it needs no entry among the expected files. Another blaster's
                // booster lies beside its item in data/shop and would be called left over without
                // one.
                if (boosterPath != "data/boosters/Blaster") need(boosterPath + ".json", owner);
                // For a booster of a blaster's own, `need` has already reported a missing file, so
                // the checks on its fields are simply passed over.
                if (!ReadJson(assets / (boosterPath + ".json"), booster)) continue;
                if (booster["fields"].value("weaponMode", "") != "weapon_shot")
                    fault(boosterPath + ".json", "not a weapon_shot gun");
                // The default booster is exempt: it may hold a gun other than the default skin's
                // template, as the small catalogue's does with Hand Blaster.
                if (boosterPath != "data/boosters/Blaster" &&
                    booster["fields"].value("weaponPrefab", "") != templ)
                    fault(boosterPath + ".json", "weaponPrefab is not " + templ);
            }
    }
    // Nothing under the skins' folders that the catalogue does not list.
    for (const char* folder : {"data/shop", "models/skins", "Resources/Skins", "ui/shop"}) {
        // Iterating a folder that does not exist would throw, so an absent one is passed over;
        // files wanted from it were already reported by `need`.
        if (!fs::exists(assets / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(assets / folder))
            if (e.is_regular_file()) {
                // Brought to the same form as the entries of `expected`, relative to `assets` and
                // normalised, since the set compares paths and not files.
                const fs::path relative = fs::relative(e.path(), assets).lexically_normal();
                if (!expected.count(relative))
                    fault(relative.string(), "not an item of the catalogue, nor of one");
            }
    }
    return faults;
}

// A catalogue of two blasters and one level shell, and every file it needs.
class SmallCatalogue : public ::testing::Test {
public:
    // Set while the fixture is constructed, when the test is already current, so its name can be
    // read. The name in the path keeps the tests of this fixture in separate folders.
    fs::path root =
        fs::temp_directory_path() /
        ("br-shop-skins-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        // Starts from nothing each time: the test calls SetUp again before every case, and files
        // added or removed by the last one must not carry over.
        fs::remove_all(root);
        // The UIShop sits on a child rather than on the root, so finding it takes FindShop's
        // descent. Blasters come first, as the check by position expects.
        Write("prefabs/ui/Shop.json", Json::parse(R"({"prefab": {"name": "Shop", "children": [
            {"name": "Screen", "components": [{"type": "UIShop", "fields": {"categories": [
                {"categoryName": "Blasters", "pages": [
                    {"items": ["data/shop/Blasters/Blaster", "data/shop/Blasters/Comet"]}]},
                {"categoryName": "Shells", "pages": [{"items": ["data/shop/Shells/Skull"]}]}
            ]}}]}]}})"));
        // The two blasters cover both branches of the booster check: Blaster uses the shared
        // booster, Comet has its own, whose weaponPrefab has to be Comet's template.
        Blaster("Blaster", "data/boosters/Blaster");
        Blaster("Comet", "data/shop/Blasters/Comet Booster");
        Write("data/boosters/Blaster.json", Booster("Resources/Weapons/Hand Blaster"));
        Write("data/shop/Blasters/Comet Booster.json", Booster("Resources/Skins/Blasters/Comet"));
        // Skull is the level item, with its picture named in slot 0 and that sprite's two files
        // added by hand, since Item makes just the icons.
        Json skull = ItemFields("Shells", "Skull");
        skull["onlyForPassedLevel"] = true;
        skull["additionalData"] = Json::array({"ui/shop/Shells/Skull-picture"});
        Item("Shells", "Skull", skull);
        Touch("ui/shop/Shells/Skull-picture.png");
        Touch("ui/shop/Shells/Skull-picture.json");
    }
    void TearDown() override { fs::remove_all(root); }

    // A booster that passes the weapon_shot check; `gun` is the template path it wears, which
    // decides whether the weaponPrefab check passes.
    static Json Booster(const std::string& gun) {
        Json booster =
            Json::parse(R"({"type": "Booster", "fields": {"weaponMode": "weapon_shot"}})");
        booster["fields"]["weaponPrefab"] = gun;
        return booster;
    }
    // Builds the paths by the same rules as CatalogueFaults. A change to the naming there has to
    // be made here too, or the clean catalogue stops passing.
    static Json ItemFields(const std::string& category, const std::string& name) {
        const std::string icons = "ui/shop/" + category + "/" + name;
        Json fields = Json::object();
        fields["unlockedIcon"] = icons;
        fields["lockedIcon"] = icons + "-locked";
        fields["skinPrefab"] = "Resources/Skins/" + category + "/" + name;
        return fields;
    }
    // The null fills slot 0, the picture's place, so that the booster lands at index 1.
    void Blaster(const std::string& name, const std::string& booster) {
        Json fields = ItemFields("Blasters", name);
        fields["additionalData"] = Json::array({nullptr, booster});
        Item("Blasters", name, fields);
    }
    // Writes the item and makes the files each item needs whatever its category: the model, the
    // template and four icon files, two suffixes by two extensions.
    void Item(const std::string& category, const std::string& name, const Json& fields) {
        Json item = Json::object();
        item["type"] = "UIShopItem";
        item["fields"] = fields;
        Write("data/shop/" + category + "/" + name + ".json", item);
        Touch("models/skins/" + Lower(category) + "/" + FileName(name) + ".glb");
        Touch("Resources/Skins/" + category + "/" + name + ".json");
        for (const char* suffix : {"", "-locked"})
            for (const char* ext : {".png", ".json"})
                Touch("ui/shop/" + category + "/" + name + suffix + ext);
    }
    void Write(const std::string& relative, const Json& j) {
        // Opening a stream does not create folders, so the parents are made first; existing ones
        // do no harm.
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << j.dump(1);
    }
    // The content is not valid JSON, which is enough because CatalogueFaults tests models,
    // templates and sprites for existence alone. Files it parses have to go through Write.
    void Touch(const std::string& relative) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << "x";
    }
    // A failed read is recorded without ending the test, and the caller still gets a value back.
    Json Read(const std::string& relative) {
        Json j;
        EXPECT_TRUE(ReadJson(root / relative, j)) << relative;
        return j;
    }
};

// The clean catalogue has to give an empty list first; otherwise a fault found in a case below
// could have been there before the case broke anything.
TEST_F(SmallCatalogue, TheCheckPassesItAndNamesEachFaultWithItsFile) {
    EXPECT_EQ(CatalogueFaults(root), std::vector<std::string>{});

    // One way to spoil the catalogue: `make` changes the files of a freshly built one, and
    // `expected` is the whole line the check has to report for it.
    struct Fault {
        const char* what;
        std::function<void(SmallCatalogue&)> make;
        const char* expected;
    };
    const Fault cases[] = {
        {"a missing locked icon",
         [](SmallCatalogue& t) { fs::remove(t.root / "ui/shop/Blasters/Comet-locked.png"); },
         "ui/shop/Blasters/Comet-locked.png: missing (for data/shop/Blasters/Comet.json)"},
        {"a missing model",
         [](SmallCatalogue& t) { fs::remove(t.root / "models/skins/shells/skull.glb"); },
         "models/skins/shells/skull.glb: missing (for data/shop/Shells/Skull.json)"},
        {"a missing item",
         [](SmallCatalogue& t) { fs::remove(t.root / "data/shop/Blasters/Comet.json"); },
         "data/shop/Blasters/Comet.json: missing or not a UIShopItem"},
        {"a missing picture",
         [](SmallCatalogue& t) { fs::remove(t.root / "ui/shop/Shells/Skull-picture.png"); },
         "ui/shop/Shells/Skull-picture.png: missing (for data/shop/Shells/Skull.json)"},
        {"an orphan model", [](SmallCatalogue& t) { t.Touch("models/skins/shells/spare.glb"); },
         "models/skins/shells/spare.glb: not an item of the catalogue, nor of one"},
        {"an item the catalogue leaves out",
         [](SmallCatalogue& t) {
             Json shop = t.Read("prefabs/ui/Shop.json");
             // Index 1 of the first page is Comet. Its files stay on disk, so the scan of the
             // folders has to name them although no listed item is at fault.
             shop["prefab"]["children"][0]["components"][0]["fields"]["categories"][0]["pages"][0]
                 ["items"]
                     .erase(1);
             t.Write("prefabs/ui/Shop.json", shop);
         },
         "data/shop/Blasters/Comet.json: not an item of the catalogue, nor of one"},
        {"a gun its booster does not hold",
         [](SmallCatalogue& t) {
             // The booster still parses and is a weapon_shot gun, and the template it names
             // exists, so the comparison with Comet's own template is what catches it.
             t.Write("data/shop/Blasters/Comet Booster.json",
                     Booster("Resources/Skins/Blasters/Blaster"));
         },
         "data/shop/Blasters/Comet Booster.json: weaponPrefab is not "
         "Resources/Skins/Blasters/Comet"},
        {"a level item without its picture",
         [](SmallCatalogue& t) {
             Json skull = t.Read("data/shop/Shells/Skull.json");
             // The picture's two files are still there, so the fault comes from the item's list
             // and not from a missing file.
             skull["fields"]["additionalData"] = Json::array();
             t.Write("data/shop/Shells/Skull.json", skull);
         },
         "data/shop/Shells/Skull.json: a level item without its picture at additional data 0"},
        {"no catalogue", [](SmallCatalogue& t) { fs::remove(t.root / "prefabs/ui/Shop.json"); },
         "prefabs/ui/Shop.json: missing or not JSON"},
    };
    for (const Fault& c : cases) {
        // Rebuilds the tree, so each case holds its own fault and no earlier one.
        SetUp();
        c.make(*this);
        const auto faults = CatalogueFaults(root);
        // Looks for the line among the faults instead of comparing the whole list, since one
        // change can cause several: a missing item also leaves its model and icons over.
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.expected), faults.end())
            << c.what << "; found:\n"
            << ::testing::PrintToString(faults);
    }
}

// The same check run on the real assets. It is skipped, not failed, while the shop's prefab is
// absent.
TEST(ShopSkins, TheCommittedCatalogueItsItemsModelsAndIconsAgree) {
    if (!fs::exists(fs::path(BR_SOURCE_ASSETS) / "prefabs/ui/Shop.json"))
        GTEST_SKIP() << "the shop's prefab with its catalogue is not in this tree yet";
    EXPECT_EQ(CatalogueFaults(BR_SOURCE_ASSETS), std::vector<std::string>{});
}

// Every skin's template loads; a shell skin is what a throw launches: a still body with its
// model as its graphic, let go by the throw.
TEST(ShopSkins, EveryTemplateLoadsAndEveryShellIsAThrowableShell) {
    TestWorld world{{.systems = true}};
    int shells = 0, guns = 0;
    for (const char* category : {"Blasters", "Shells"})
        for (const auto& e :
             fs::directory_iterator(fs::path(BR_SOURCE_ASSETS) / "Resources/Skins" / category)) {
            const std::string path =
                std::string("Resources/Skins/") + category + "/" + e.path().stem().string();
            auto prefab = Assets::Get().Load<Prefab>(path);
            ASSERT_TRUE(prefab.ok()) << path << ": " << (prefab.ok() ? "" : prefab.error());
            GameObject* copy = Instantiate(*prefab.value(), glm::vec3(0), glm::quat(1, 0, 0, 0));
            // An assertion rather than an expectation, because the next line takes child 0.
            ASSERT_GE(copy->transform()->childCount(), 1) << path;
            EXPECT_TRUE(copy->transform()->GetChild(0)->gameObject()->GetComponent<ModelInstance>())
                << path << ": the preview turns the first child, the model";
            if (std::string(category) == "Shells") {
                Shell* shell = copy->GetComponent<Shell>();
                ASSERT_NE(shell, nullptr) << path;
                EXPECT_TRUE(shell->rg && shell->rg->isKinematic) << path;
                EXPECT_TRUE(shell->graphic) << path;
                ++shells;
            } else {
                ++guns;
            }
            Destroy(copy);
        }
    world.Step();
    // The totals are exact: adding or removing a skin means changing them here and in the item
    // test below. They also catch an empty folder, over which the loop would pass without checking
    // anything.
    EXPECT_EQ(guns, 27);
    EXPECT_EQ(shells, 27);
}

// The items as the shop reads them: icons, template and additional data resolve; a blaster
// wears its own gun; the Legends pages' terms fill the skin bar every 4 to 8 levels.
TEST(ShopSkins, EveryItemLoadsAsTheShopReadsIt) {
    TestWorld world{{.systems = true}};
    // Gathered over both categories, because blasters and shells share one run of levels.
    std::vector<int> dueLevels;
    int videoItems = 0;
    for (const char* category : {"Blasters", "Shells"}) {
        int items = 0, defaults = 0;
        for (const auto& e :
             fs::directory_iterator(fs::path(BR_SOURCE_ASSETS) / "data/shop" / category)) {
            const std::string name = e.path().stem().string();
            // A blaster's own booster lies in the same folder as the items and is not a
            // UIShopItem. It is reached through its item's additional data instead.
            if (name.ends_with(" Booster")) continue;
            const std::string path = std::string("data/shop/") + category + "/" + name;
            auto loaded = Assets::Get().Load<UIShopItem>(path);
            ASSERT_TRUE(loaded.ok()) << path << ": " << (loaded.ok() ? "" : loaded.error());
            const UIShopItem& item = *loaded.value();
            ++items;
            // Adds one for each item marked as selected, so the total of 1 below means a single
            // default per category, neither none nor two.
            defaults += item.selectedByDefault;
            EXPECT_TRUE(item.unlockedIcon && item.lockedIcon) << path;
            ASSERT_TRUE(item.GetPrefab()) << path;
            if (item.onlyForPassedLevel) {
                dueLevels.push_back(item.requiredLevelToPass);
                EXPECT_TRUE(item.GetAdditionalData<Sprite>(0)) << path << ": its picture";
            }
            if (item.onlyForVideo) {
                ++videoItems;
                EXPECT_TRUE(item.requiredWatchedVideos == 2 || item.requiredWatchedVideos == 3)
                    << path;
            }
            // What follows concerns the blasters' boosters; shells are finished here.
            if (std::string(category) != "Blasters") continue;
            auto booster = item.GetAdditionalData<Booster>(1);
            ASSERT_TRUE(booster) << path << ": a blaster's booster at additional data 1";
            EXPECT_EQ(booster->weaponMode, WeaponHandler::WeaponMode::weapon_shot) << path;
            // The default blaster shares the common booster, whose gun need not be its template,
            // the same exemption as in CatalogueFaults.
            if (name != "Blaster") {
                EXPECT_EQ(booster->weaponPrefab, item.GetPrefab()) << path << ": wears its own gun";
            }
        }
        EXPECT_EQ(items, 27) << category;
        EXPECT_EQ(defaults, 1) << category;
    }
    EXPECT_GE(videoItems, 4);
    // Files arrive in folder order, so the levels are sorted before the gaps between neighbours
    // mean anything.
    std::sort(dueLevels.begin(), dueLevels.end());
    // Guards the reads of front() below.
    ASSERT_FALSE(dueLevels.empty());
    EXPECT_GE(dueLevels.front(), 4);
    EXPECT_LE(dueLevels.front(), 8);
    // Levels 5, 11 and 16 would pass with gaps of 6 and 5. Two items due at the same level give a
    // gap of 0 and fail, so a level brings at most one skin.
    for (size_t i = 1; i < dueLevels.size(); ++i) {
        EXPECT_GE(dueLevels[i] - dueLevels[i - 1], 4) << "after level " << dueLevels[i - 1];
        EXPECT_LE(dueLevels[i] - dueLevels[i - 1], 8) << "after level " << dueLevels[i - 1];
    }
}

}  // namespace
}  // namespace br
