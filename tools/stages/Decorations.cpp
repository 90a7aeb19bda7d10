// The dressing of a stage: the tap hint over the first fight, the arrows that show the way on
// the first levels, the turning carousel on the finish platform, the water around the route,
// and the per-league materials of the floor pieces.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Catalogue.h"

namespace stagegen {
namespace {

// The path is built from the name, so MaterialAsset("Arrow", ...) yields "materials/Arrow.json".
// That has to be the same text as the constant the shapes use, since nothing ties the two together
// but the spelling.
File MaterialAsset(const std::string& name, Json fields) {
    return {"materials/" + name + ".json", {{"type", "Material"}, {"fields", std::move(fields)}}};
}

// These paths are what the objects refer to, and DecorationMaterials produces the files behind
// them. Rename a material in both places, or the object points to a path that is not written here.
const std::string kArrow = "materials/Arrow.json";
const std::string kCarouselDisc = "materials/Carousel Disc.json";
const std::string kCarouselRing = "materials/Carousel Ring.json";
const std::string kCarouselStud = "materials/Carousel Stud.json";
const std::string kWaterClassic = "materials/Water Classic.json";
const std::string kWaterBonus = "materials/Water Bonus.json";
const std::string kWaterCreative = "materials/Water Creative.json";

// An empty path becomes JSON null instead of an empty string, so "no material" stays distinct from
// a path.
Json Material(const std::string& path) {
    return path.empty() ? Json() : Json(path);
}

// A rectangle of the hint, from its centre, in canvas units.
Json Rect(double x, double y, double w, double h) {
    // Num rounds to thousandths and writes whole values as integers, which keeps the printed
    // rectangles short.
    return {{"anchoredPosition", Json::array({Num(x), Num(y)})},
            {"sizeDelta", Json::array({Num(w), Num(h)})}};
}

Obj UiShape(const std::string& name, Json rect, Json image) {
    // Set after the caller's fields, so it overrides any value they carry: the hint is decoration
    // and its shapes should not catch the pointer.
    image["raycastTarget"] = false;
    Obj o{name};
    o.Layer("UI").Add("RectTransform", std::move(rect)).Add("Image", std::move(image));
    return o;
}

}  // namespace

// The braces fill LeagueLook by position: classic, desert, third. The Ice material is therefore
// the one ReplacementFields writes under "BonusStage". Keep this order the same in FloorLooks.
LeagueLook PlatformLooks() {
    return {PlatformMaterial(Look::Classic), PlatformMaterial(Look::Desert),
            PlatformMaterial(Look::Ice)};
}

LeagueLook FloorLooks() {
    return {FloorMaterial(Look::Classic), FloorMaterial(Look::Desert), FloorMaterial(Look::Ice)};
}

// Builds the fields that let a floor piece change material with the location. The two lists run in
// parallel: current[i] is the material that meshes[i] has now, so current needs at least as many
// entries as meshes. No meshes gives an empty objectModules array.
Json ReplacementFields(const std::vector<std::pair<int, LeagueLook>>& meshes,
                       const std::vector<std::string>& current) {
    Json modules = Json::array();
    for (size_t i = 0; i < meshes.size(); ++i) {
        const auto& [id, look] = meshes[i];
        // One entry per location type, in the enum's order; league n reads entry n, and the
        // creative entry keeps the piece as it is.
        const std::pair<const char*, std::string> entries[] = {
            {"Classic", look.classic},
            {"Desert", look.desert},
            {"BonusStage", look.third},
            {"Creative", ""},
        };
        Json slot = Json::array();
        for (const auto& [type, material] : entries) {
            Json e = {{"locationType", type}, {"defaultMaterial", current[i]}};
            // With an empty material the newMaterial key is left out and the entry carries just
            // its default. That is how Creative keeps the piece unchanged, and an empty league
            // look would act the same way.
            if (!material.empty()) e["newMaterial"] = Material(material);
            slot.push_back(std::move(e));
        }
        // The preview, the link and the renderer all refer to one id, so the mesh object must
        // carry that id itself.
        modules.push_back({{"Preview", RefId(id)},
                           {"Link", RefId(id)},
                           {"meshRenderer", RefId(id)},
                           {"materialPressets", Json::array({{{"materialModules", slot}}})}});
    }
    return {{"objectModules", modules}};
}

// Builds the hint as two branches under one root: the walker with its canvas, and the six body
// points it refers to. It takes nine ids from nextId and leaves it at the first free one. Starting
// from 10, the group is 10, the target 11, the cursor 12, the body points 13 to 18, and nextId
// ends at 19.
Obj StartCursor(double x, double y, double z, int& nextId) {
    const int group = nextId++, target = nextId++, cursor = nextId++;
    const int points = nextId;
    // The six ids are reserved as a block up front because the walker refers to the points before
    // they are built.
    nextId += 6;
    // The order here is shared by three places: these names, the spots below, and the points + n
    // references from head to lLeg. Reordering one alone would attach a reference to the wrong
    // body part.
    const char* names[] = {"Head", "R Hand", "L Hand", "Spine", "R Leg", "L Leg"};
    // Where those body points sit on an enemy standing at the hint.
    const double spots[6][2] = {{0, 0.55}, {0.45, 0.1},  {-0.45, 0.1},
                                {0, 0},    {0.2, -0.55}, {-0.2, -0.55}};
    // The walk moves the hint's own object, so the body points sit beside it, not under it.
    Obj root{"Start Cursor"};
    // The position goes on the root, so the walker and the body points both start from it and the
    // spots stay relative to the hint.
    root.At(x, y, z);
    Obj walker{"Target Hint"};
    walker.Add("StartCursorTarget", {{"clickAnimationGroup", RefId(group)},
                                     {"targetToHead", RefId(target)},
                                     {"cursorGuide", RefId(cursor)},
                                     {"targetScaleValue", 1.15},
                                     {"cursorScaleValue", 0.82},
                                     {"head", RefId(points)},
                                     {"rHand", RefId(points + 1)},
                                     {"lHand", RefId(points + 2)},
                                     {"spine", RefId(points + 3)},
                                     {"rLeg", RefId(points + 4)},
                                     {"lLeg", RefId(points + 5)}});

    Obj hint{"Hint"};
    // The group id belongs to the object that holds the CanvasGroup, which is what
    // clickAnimationGroup refers to. Alpha 0 means the hint starts out invisible.
    hint.Id(group)
        .Layer("UI")
        .Add("RectTransform", {{"sizeDelta", Json::array({420, 420})}})
        .Add("Canvas", {{"renderMode", "worldSpace"}})
        .Add("CanvasGroup", {{"alpha", 0}, {"interactable", false}});
    // The target mark: a red ring with a white rim and a dot, spinning and pulsing.
    hint.Child(
        UiShape("Target", Rect(0, 0, 230, 230),
                {{"shape", "circle"},
                 {"outlineWidth", 22},
                 {"color", "#FF3B5C"},
                 {"shadowColor", "#FFFFFFCC"},
                 {"shadowOffset", Json::array({0, 0})},
                 {"shadowSoftness", 10}})
            .Id(target)
            .Child(UiShape("Dot", Rect(0, 0, 46, 46), {{"shape", "circle"}, {"color", "#FF3B5C"}}))
            .Child(UiShape("Tick N", Rect(0, 100, 14, 44),
                           {{"shape", "roundedRect"}, {"cornerRadius", 7}, {"color", "#FF3B5C"}}))
            .Child(UiShape("Tick S", Rect(0, -100, 14, 44),
                           {{"shape", "roundedRect"}, {"cornerRadius", 7}, {"color", "#FF3B5C"}}))
            .Child(UiShape("Tick E", Rect(100, 0, 44, 14),
                           {{"shape", "roundedRect"}, {"cornerRadius", 7}, {"color", "#FF3B5C"}}))
            .Child(UiShape("Tick W", Rect(-100, 0, 44, 14),
                           {{"shape", "roundedRect"}, {"cornerRadius", 7}, {"color", "#FF3B5C"}})));
    // The hand: a pointing finger and a palm, white with a dark edge, pressing from below
    // right of the mark. Its pivot is the fingertip, so a press shrinks it towards the mark.
    const char* edge = "#1B2A55";
    // Each white shape shares its centre with a larger dark one listed before it, and the
    // difference in size is the visible edge. The palm is 112 by 100 inside 128 by 116, which
    // leaves 8 units on every side. Move or resize the two together.
    Obj hand{"Cursor"};
    hand.Id(cursor)
        .Layer("UI")
        .Add("RectTransform", {{"anchoredPosition", Json::array({34, -40})},
                               {"sizeDelta", Json::array({150, 200})},
                               {"pivot", Json::array({0.2, 1})}})
        .Child(UiShape("Finger Edge", Rect(-30, 38, 50, 110),
                       {{"shape", "roundedRect"}, {"cornerRadius", 25}, {"color", edge}}))
        .Child(UiShape("Palm Edge", Rect(8, -42, 128, 116),
                       {{"shape", "roundedRect"},
                        {"cornerRadius", 40},
                        {"color", edge},
                        {"shadowColor", "#00000055"},
                        {"shadowOffset", Json::array({0, -8})},
                        {"shadowSoftness", 10}}))
        .Child(UiShape("Finger", Rect(-30, 38, 34, 96),
                       {{"shape", "roundedRect"}, {"cornerRadius", 17}, {"color", "#FFFFFF"}}))
        .Child(UiShape("Palm", Rect(8, -42, 112, 100),
                       {{"shape", "roundedRect"}, {"cornerRadius", 34}, {"color", "#FFFFFF"}}));
    hint.Child(std::move(hand));
    // The label is centred at 175 and 70 high, so it spans 140 to 210: its top meets the edge of
    // the 420-unit canvas, and its bottom clears the upper tick, which ends at 122.
    hint.Child(Obj{"Label"}
                   .Layer("UI")
                   .Add("RectTransform", Rect(0, 175, 420, 70))
                   .Add("Text", {{"text", "HOLD TO SHOOT"},
                                 {"bold", true},
                                 {"fontSize", 46},
                                 {"color", "#FFFFFF"},
                                 {"alignment", "middleCenter"},
                                 {"wrap", false},
                                 {"outlineWidth", 4},
                                 {"outlineColor", edge},
                                 {"raycastTarget", false}}));
    // Child stores the finished JSON of what it is given, so the hint must be complete before it
    // joins the walker, and the walker before it joins the root. Later changes to either would be
    // lost.
    walker.Child(std::move(hint));
    root.Child(std::move(walker));

    Obj body{"Body Points"};
    for (int i = 0; i < 6; ++i)
        body.Child(Obj{names[i]}.Id(points + i).At(spots[i][0], spots[i][1], 0));
    root.Child(std::move(body));
    return root;
}

// Lays a row of arrows from z0 towards z1, 1.3 apart, and takes one id from nextId for each. The
// Arrows component on the row refers to them by those ids.
Obj HelpArrows(double x, double y, double z0, double z1, int& nextId) {
    Obj row{"Help Arrows"};
    row.Tag("HelpArrow");
    Json list = Json::array();
    // The cast drops the fraction. From z0 = 10 to z1 = 14, 4 / 1.3 is about 3.08, giving three
    // arrows at 10, 11.3 and 12.6. A very short or reversed span still gets one arrow, and a long
    // one stops at five, the last 5.2 past z0.
    const int count = std::clamp(int((z1 - z0) / 1.3), 1, 5);
    for (int i = 0; i < count; ++i) {
        const int id = nextId++;
        // Listed far to near: the row lights up in the reverse order, from the fighter on.
        list.insert(list.begin(), RefId(id));
        // A cone laid flat, tip ahead, pressed thin: a chevron on the floor.
        Obj arrow = Shape(fmt::format("Arrow {}", i + 1), "cone", kArrow, x, y + 0.05, z0 + 1.3 * i,
                          0.9, 0.75, 0.04);
        // The scale given to Shape applies before this turn, so 0.75 becomes the arrow's length
        // along z and 0.04 its height above the floor. Rotate leaves the position and scale
        // already set untouched.
        arrow.Rotate(90, 0, 0).Id(id);
        row.Child(std::move(arrow));
    }
    // Added after the loop because the component takes a copy of the list as it stands.
    row.Add("Arrows", {{"arrows", list}});
    return row;
}

// The component sits on the root and refers to the turntable by id. Whatever should turn has to be
// a child of the turntable, while the root keeps the place on the platform.
Obj FinishCarousel(double x, double y, double z, int& nextId) {
    const int spin = nextId++;
    Obj root{"Finish Carousel"};
    root.At(x, y, z).Add("FinishCarousel", {{"main", RefId(spin)}});
    Obj turning{"Turntable"};
    turning.Id(spin)
        .Child(Shape("Disc", "cylinder", kCarouselDisc, 0, 0.04, 0, 2.4, 0.04, 2.4))
        .Child(Shape("Ring", "torus", kCarouselRing, 0, 0.09, 0, 2.4, 0.5, 2.4));
    for (int i = 0; i < 6; ++i) {
        // Six steps of a third of pi go once round the circle, 60 degrees apart. Stud 1 lands at
        // (0.95, 0) and Stud 2 at about (0.475, 0.823) in x and z. The tiny remainders of sine and
        // cosine vanish when Num rounds the position.
        const double a = i * 3.14159265358979 / 3;
        turning.Child(Shape(fmt::format("Stud {}", i + 1), "sphere", kCarouselStud,
                            0.95 * std::cos(a), 0.12, 0.95 * std::sin(a), 0.22, 0.14, 0.22));
    }
    root.Child(std::move(turning));
    return root;
}

Obj WaterSurface(double x, double z0, double z1) {
    // The extra 220 is shared by both ends, so the water runs 110 past the route each way. For z0
    // = 0 and z1 = 80 the length is 300 around z = 40, from -110 to 190.
    const double length = z1 - z0 + 220, mid = (z0 + z1) / 2;
    Obj water{"Water"};
    // The mesh filter names no primitive; the extent is given in the Water component's size
    // instead. The renderer starts with the classic material, the same one the Classic look lists.
    water.At(x, -6.5, mid)
        .Add("MeshFilter")
        .Add("MeshRenderer", {{"materials", Json::array({kWaterClassic})}})
        .Add("Water",
             {{"size", Json::array({240, Num(length)})},
              {"cellSize", 4},
              {"waveHeight", 0.35},
              {"waveLength", 16},
              {"waveSpeed", 1.2},
              {"looks",
               Json::array({{{"locationType", "Classic"}, {"material", kWaterClassic}},
                            {{"locationType", "BonusStage"}, {"material", kWaterBonus}},
                            {{"locationType", "Creative"}, {"material", kWaterCreative}}})}});
    return water;
}

// Writes one file for each material path declared at the top, seven in all.
std::vector<File> DecorationMaterials() {
    // The three waters share everything but their colour and rim, so a change to the finish here
    // reaches all of them.
    auto water = [](const char* color, const char* rim) {
        return Json{{"shader", "lit"}, {"color", color},       {"smoothness", 0.85},
                    {"rimColor", rim}, {"rimIntensity", 0.35}, {"rimPower", 2.5}};
    };
    return {
        MaterialAsset("Arrow", {{"shader", "transparent"}, {"color", "#FFB43A59"}}),
        MaterialAsset("Carousel Disc",
                      {{"shader", "lit"}, {"color", "#FFFFFF"}, {"smoothness", 0.2}}),
        MaterialAsset(
            "Carousel Ring",
            {{"shader", "lit"}, {"color", "#FF6FA3"}, {"smoothness", 0.5}, {"rimIntensity", 0.3}}),
        MaterialAsset("Carousel Stud", {{"shader", "lit"},
                                        {"color", "#FFC93C"},
                                        {"smoothness", 0.6},
                                        {"emissionColor", "#2B1A00"}}),
        MaterialAsset("Water Classic", water("#4FC3E8", "#E6FBFF")),
        MaterialAsset("Water Bonus", water("#B78CF2", "#FBEFFF")),
        MaterialAsset("Water Creative", water("#47D6B6", "#E8FFF8")),
    };
}

}  // namespace stagegen
