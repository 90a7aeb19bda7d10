// The shop's stored texts: what the player owns, has selected, has paid and has watched loads
// from the preferences and saves back in the same form; damaged parts keep the authored values;
// a catalogue the texts cannot hold is refused when it loads.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "progression/ShopRig.h"

namespace br {
namespace {

// Puts chosen texts into the preferences, loads the fixture shop from them and compares the
// resulting state, the selection announcements and the texts written back. The helpers reduce a
// category to its owned names in slot order and its price indices in page order, so that a whole
// case compares as plain lists. The last test loads shop prefabs with faulty catalogues and reads
// the errors.
std::vector<std::string> Owned(UIShop& shop, int category) {
    std::vector<std::string> names;
    for (const Ref<UIShopSlot>& slot : shop.GetCategorySlots(category, false))
        if (slot->item->unlocked) names.push_back(slot->item->GetName());
    return names;
}

std::vector<int> PriceIndices(const UIShop& shop, int category) {
    std::vector<int> indices;
    for (const UIShop::ShopPage& page : shop.categories[size_t(category)].pages)
        indices.push_back(page.currentPriceID);
    return indices;
}

// The stored texts go in before loading and the next fields describe the state after it. The saved
// map names just the keys worth checking in that case; other keys are not compared.
struct StoredCase {
    const char* what;
    std::map<std::string, std::string> stored;
    std::vector<std::string> owned;  // Blasters, in slot order
    // Empty when no item ends up selected; the category is then expected to announce nothing.
    std::string selected;            // Blasters
    std::vector<int> prices;         // Blasters, by page
    int watchedB;
    std::map<std::string, std::string> saved;
};

TEST(ShopStoredTexts, LoadIntoOwnedSelectedPriceAndVideoStateAndSaveBackExactly) {
    // Absent and damaged price texts differ: with no text the first page starts at index 1, but an
    // unreadable part leaves the page's own 0. So "x,1," gives 0,1,0: the first part is skipped,
    // the second still lands on the second page, and the third page has no part. In the videos
    // text "A&B&2," the name is "A&B", which matches no item, so B stays at 0 and nothing is saved
    // for it.
    const StoredCase cases[] = {
        {"nothing stored: the default item, the first page at price index 1",
         {},
         {"Blaster"},
         "Blaster",
         {1, 0, 0},
         0,
         {{"ShopData_Blasters", "Blaster,"},
          {"SelectedShopSkin_Blasters", "Blaster"},
          {"ShopDataPrices_Blasters", "1,0,0,"},
          {"ShopDataVideosWatched_Blasters", ""},
          {"ShopData_Shells", "Ball,"},
          {"SelectedShopSkin_Shells", "Ball"},
          {"ShopDataPrices_Shells", "1,0,"}}},
        {"owned names in any order save in slot order",
         {{"ShopData_Blasters", "Comet,Blaster,"}, {"SelectedShopSkin_Blasters", "Comet"}},
         {"Blaster", "Comet"},
         "Comet",
         {1, 0, 0},
         0,
         {{"ShopData_Blasters", "Blaster,Comet,"}, {"SelectedShopSkin_Blasters", "Comet"}}},
        {"prices per page",
         {{"ShopDataPrices_Blasters", "2,0,0,"}},
         {"Blaster"},
         "Blaster",
         {2, 0, 0},
         0,
         {{"ShopDataPrices_Blasters", "2,0,0,"}}},
        {"a price part that is no number keeps the page's own",
         {{"ShopDataPrices_Blasters", "x,1,"}},
         {"Blaster"},
         "Blaster",
         {0, 1, 0},
         0,
         {{"ShopDataPrices_Blasters", "0,1,0,"}}},
        {"a negative price part",
         {{"ShopDataPrices_Blasters", "-3,"}},
         {"Blaster"},
         "Blaster",
         {0, 0, 0},
         0,
         {{"ShopDataPrices_Blasters", "0,0,0,"}}},
        {"a price part past the int range",
         {{"ShopDataPrices_Blasters", "99999999999,"}},
         {"Blaster"},
         "Blaster",
         {0, 0, 0},
         0,
         {{"ShopDataPrices_Blasters", "0,0,0,"}}},
        {"the default prices text",
         {{"ShopDataPrices_Blasters", "1"}},
         {"Blaster"},
         "Blaster",
         {1, 0, 0},
         0,
         {{"ShopDataPrices_Blasters", "1,0,0,"}}},
        {"advertisements watched",
         {{"ShopDataVideosWatched_Blasters", "B&2,"}},
         {"Blaster"},
         "Blaster",
         {1, 0, 0},
         2,
         {{"ShopDataVideosWatched_Blasters", "B&2,"}}},
        {"a count that is no number",
         {{"ShopDataVideosWatched_Blasters", "B&x,"}},
         {"Blaster"},
         "Blaster",
         {1, 0, 0},
         0,
         {{"ShopDataVideosWatched_Blasters", ""}}},
        {"a part without a count",
         {{"ShopDataVideosWatched_Blasters", "B,"}},
         {"Blaster"},
         "Blaster",
         {1, 0, 0},
         0,
         {{"ShopDataVideosWatched_Blasters", ""}}},
        {"the name is all before the last ampersand",
         {{"ShopDataVideosWatched_Blasters", "A&B&2,"}},
         {"Blaster"},
         "Blaster",
         {1, 0, 0},
         0,
         {{"ShopDataVideosWatched_Blasters", ""}}},
        {"an empty videos text",
         {{"ShopDataVideosWatched_Blasters", ""}},
         {"Blaster"},
         "Blaster",
         {1, 0, 0},
         0,
         {{"ShopDataVideosWatched_Blasters", ""}}},
        {"a stored selection that names no item selects nothing",
         {{"SelectedShopSkin_Blasters", "Gone"}},
         {"Blaster"},
         "",
         {1, 0, 0},
         0,
         {{"ShopData_Blasters", "Blaster,"}, {"SelectedShopSkin_Blasters", ""}}},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps preferences and shop state from leaking into the next. The
        // texts must be written between building the rig and Load, which reads them.
        ShopRig rig;
        for (const auto& [key, text] : c.stored)
            Prefs::SetString(key, text);
        std::vector<std::string> announced;
        // The subscription has to come before Load, because the announcements are made while
        // loading.
        rig.shop->onItemSelected.Subscribe([&](Ref<ISkin> skin, int category) {
            announced.push_back(std::to_string(category) + " " + skin->GetName());
        });
        rig.Load();

        EXPECT_EQ(Owned(*rig.shop, 0), c.owned);
        EXPECT_EQ(rig.shop->categories[0].selectedItem, c.selected);
        EXPECT_EQ(PriceIndices(*rig.shop, 0), c.prices);
        EXPECT_EQ(rig.Item("B").videosWatched, c.watchedB);
        // Each category announces its selection once, the last category first.
        std::vector<std::string> expected = {"1 Ball"};
        // With the stored selection "Gone" nothing is selected here, so the list stays at "1 Ball"
        // alone.
        if (!c.selected.empty()) expected.push_back("0 " + c.selected);
        EXPECT_EQ(announced, expected);

        // Saving straight after loading shows the normal form of the text: "Comet,Blaster," comes
        // back as "Blaster,Comet,". The fallback "(absent)" separates a key that was not written
        // from one holding an empty text.
        rig.shop->SaveData();
        for (const auto& [key, text] : c.saved)
            EXPECT_EQ(Prefs::GetString(key, "(absent)"), text) << key;
    }
}

TEST(ShopStoredTexts, AVideoItemIsListedWhileInProgressAndOwnedOnceUnlocked) {
    ShopRig rig;
    Prefs::SetString("ShopDataVideosWatched_Blasters", "B&2,");
    rig.Load();
    // The two stored views plus this one make three, which unlocks the item. The test never calls
    // SaveData, so the texts read below must have been saved by the unlock itself.
    rig.shop->PassWatchedVideo(rig.Slot("B"));  // the third of three

    EXPECT_TRUE(rig.Item("B").unlocked);
    EXPECT_EQ(rig.shop->categories[0].selectedItem, "B");
    EXPECT_EQ(Prefs::GetString("ShopData_Blasters"), "Blaster,B,");
    // Once owned, the item moves from the videos text to the owned text; its count is not kept.
    EXPECT_EQ(Prefs::GetString("ShopDataVideosWatched_Blasters"), "");
}

// The prefab to load, and a piece of text its error must contain to show that it was refused for
// the expected reason.
struct RefusedCase {
    const char* prefab;
    const char* says;
};

TEST(ShopCatalogue, ACatalogueTheStoredTextsOrThePageCannotHoldIsRefusedAtLoad) {
    // Names are stored with commas between them, so "Pine,Cone" would read back as two items,
    // "Pine" and "Cone". The other three cases break the match between a page and its prices,
    // slots or toggles.
    const RefusedCase cases[] = {
        {"prefabs/Shop With A Comma In A Name", "\"Pine,Cone\""},
        {"prefabs/Shop With A Page Without Prices", "prices for page 1 of category 0"},
        {"prefabs/Shop With Too Many Items", "at most 4 items on page 0 of category 0"},
        {"prefabs/Shop With Too Few Toggles", "a page toggle for each of the 3 pages"},
    };
    TestWorld world{{.assets = TestWorld::Fixture("shop"), .boot = false}};
    // The sound shop must load first; otherwise a broken fixture would make the refusals below
    // pass for the wrong reason.
    EXPECT_TRUE(Assets::Get().Load<Prefab>("prefabs/Shop").ok());
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.prefab);
        auto loaded = Assets::Get().Load<Prefab>(c.prefab);
        ASSERT_FALSE(loaded.ok());
        // The message must lead an author to the mistake, so the file, the field path and the
        // reason are each looked for separately.
        EXPECT_NE(loaded.error().find(std::string(c.prefab) + ".json"), std::string::npos)
            << loaded.error();
        EXPECT_NE(loaded.error().find("/fields/categories"), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.says), std::string::npos) << loaded.error();
    }
}

}  // namespace
}  // namespace br
