// Every file of the shop's skins. The catalogue below names each skin's page, and how the
// items of the "Legends" pages are won (a level or a few ads); from it and the models come:
//
//   models/skins/<blasters|shells>/<name>.glb        the model (lower case, spaces as _)
//   Resources/Skins/<Category>/<Name>.json           the skin's template (a gun or a shell)
//   data/shop/Blasters/<Name> Booster.json           the gun's weapon description
//   data/shop/<Category>/<Name>.json                 the shop item
//   ui/shop/<Category>/<Name>.png, <Name>-locked.png icons in colour and as a silhouette
//   ui/shop/<Category>/<Name>-picture.png            a level item's reward picture
//
// with a Sprite asset beside every picture. The default blaster's item wears the default
// weapon (data/boosters/Blaster, whose gun the hands draw themselves); its template is its
// model, for the shop's preview.

#include <fmt/format.h>
#include <cctype>
#include <nlohmann/json.hpp>

#include "IconRaster.h"
#include "Parts.h"
#include "Skins.h"

namespace chargen {
// Named, not anonymous: the unity build puts these files in one batch with the others.
namespace skin_files {

using Json = nlohmann::ordered_json;

constexpr int kIconSize = 256;
constexpr int kSlotsPerPage = 9;

struct Category {
    const char* name;    // "Blasters"
    const char* folder;  // "blasters"
    std::vector<SkinModel> (*models)();
};

// How an item of a "Legends" page is won: by reaching a level, or by watching ads.
struct Reward {
    const char* name;
    int level;   // -1: not a level item
    int videos;  // 0: not a video item
};

// The level items come every 6 levels, taking turns between the two categories, so the skin
// bar fills every 6 levels through the campaign.
constexpr Reward kRewards[] = {
    {"Dragon", 5, 0},   {"Phoenix", -1, 2}, {"Titan", 17, 0},  {"Kraken", -1, 3},  {"Hydra", 29, 0},
    {"Griffin", -1, 2}, {"Golem", 41, 0},   {"Wyvern", 53, 0}, {"Chimera", -1, 3}, {"Skull", 11, 0},
    {"Egg", -1, 2},     {"Crown", 23, 0},   {"Bomb", -1, 3},   {"Orb", 35, 0},     {"Ufo", -1, 2},
    {"Cube", 47, 0},    {"Trophy", 59, 0},  {"Rubik", -1, 3},
};

const Reward* RewardOf(const std::string& name) {
    for (const Reward& r : kRewards)
        if (name == r.name) return &r;
    return nullptr;
}

std::string FileName(const std::string& name) {
    std::string s;
    for (char c : name)
        s += c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

OutFile JsonFile(const std::string& path, const Json& j) {
    const std::string text = j.dump(2) + "\n";
    return {path, std::vector<unsigned char>(text.begin(), text.end())};
}

// The model: one mesh under a root of the skin's name; a blaster's muzzle carries the node the
// weapon handler mounts the laser on.
OutFile ModelFile(const SkinModel& m, const Category& c, bool gun) {
    Glb glb;
    const int root = glb.AddNode(m.name, -1, glm::vec3(0));
    std::vector<std::pair<std::string, int>> materials;
    Parts parts;
    for (const SkinPiece& p : m.pieces) {
        const std::string key = fmt::format("{} {} {} {}", p.material.name, p.material.color.r,
                                            p.material.color.g, p.material.color.b);
        auto found = std::find_if(materials.begin(), materials.end(),
                                  [&](const auto& e) { return e.first == key; });
        if (found == materials.end()) {
            materials.emplace_back(key, glb.AddMaterial(p.material));
            found = materials.end() - 1;
        }
        parts.Add(found->second, p.geometry);
    }
    parts.Node(glb, m.name + " Mesh", root);
    if (gun) {
        const int muzzle = glb.AddNode("Muzzle", root, m.muzzle);
        glb.AddNode("Bullet start (no rename)", muzzle, glm::vec3(0));
    }
    return {fmt::format("models/skins/{}/{}.glb", c.folder, FileName(m.name)), glb.Write()};
}

Json ModelChild(const SkinModel& m, const Category& c) {
    return {{"name", "Model"},
            {"components", Json::array({{{"type", "ModelInstance"},
                                         {"fields",
                                          {{"model", fmt::format("models/skins/{}/{}.glb", c.folder,
                                                                 FileName(m.name))}}}}})}};
}

// A gun rides on the hands' weapon bone in place of the blaster they hold.
Json GunTemplate(const SkinModel& m, const Category& c) {
    return {{"prefab",
             {{"name", m.name},
              {"components", Json::array({{{"type", "GunSkin"}}})},
              {"children", Json::array({ModelChild(m, c)})}}}};
}

// A shell as a throw launches it: a still body until the throw lets it go.
Json ShellTemplate(const SkinModel& m, const Category& c) {
    return {{"prefab",
             {{"name", m.name},
              {"components",
               Json::array({{{"type", "Rigidbody"},
                             {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                            {{"type", "SphereCollider"}, {"fields", {{"radius", 0.08}}}},
                            {{"type", "Shell"},
                             {"fields", {{"rg", m.name}, {"graphic", m.name + "/Model"}}}}})},
              {"children", Json::array({ModelChild(m, c)})}}}};
}

Json GunBooster(const SkinModel& m) {
    return {{"type", "Booster"},
            {"fields",
             {{"boosterType", "Weapon"},
              {"weaponMode", "weapon_shot"},
              {"boosterName", m.name},
              {"animations", "animators/hands.json"},
              {"animationAttackSpeed", 2.5},
              {"animationRunSpeed", 1},
              {"weaponPrefab", "Resources/Skins/Blasters/" + m.name},
              {"weaponPosition", {0, -2.04, 0.7}},
              {"weaponEuler", {0, 0, 0}},
              {"boosterIcon", "ui/shop/Blasters/" + m.name}}}};
}

Json Sprite(const std::string& png) {
    return {{"type", "Sprite"}, {"fields", {{"texture", png}}}};
}

Json Item(const SkinModel& m, const Category& c, int slot, bool gun) {
    const std::string icons = fmt::format("ui/shop/{}/{}", c.name, m.name);
    const Reward* reward = RewardOf(m.name);
    Json additional = Json::array();
    additional.push_back(reward && reward->level >= 0 ? Json(icons + "-picture") : Json());
    if (gun)
        additional.push_back(slot == 0 ? "data/boosters/Blaster"
                                       : fmt::format("data/shop/Blasters/{} Booster", m.name));
    if (additional.back().is_null()) additional = Json::array();
    return {{"type", "UIShopItem"},
            {"fields",
             {{"selectedByDefault", slot == 0},
              {"unlockedIcon", icons},
              {"lockedIcon", icons + "-locked"},
              {"skinPrefab", fmt::format("Resources/Skins/{}/{}", c.name, m.name)},
              {"onlyForVideo", reward && reward->videos > 0},
              {"requiredWatchedVideos", reward ? reward->videos : 0},
              {"onlyForPassedLevel", reward && reward->level >= 0},
              {"requiredLevelToPass", reward ? std::max(reward->level, 0) : 0},
              {"iconRotation", {0, 0, 0}},
              {"iconScale", 1},
              {"previewScale", gun ? 1.0 : 1.6},
              {"weight", slot % kSlotsPerPage + 1},
              {"additionalData", additional}}}};
}

// Blasters seen from their left, barrel to the right, a little from above and in front;
// shells from the front, a little from above.
glm::mat3 IconView(bool gun) {
    const glm::mat3 tilt =
        glm::mat3_cast(glm::angleAxis(glm::radians(-18.0f), glm::vec3(1, 0, 0)) *
                       glm::angleAxis(glm::radians(gun ? 20.0f : 200.0f), glm::vec3(0, 1, 0)));
    // Turns +Z to the picture's right, mirroring, so the gun's left side faces the viewer.
    const glm::mat3 side(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0));
    return gun ? tilt * side : tilt;
}

void AddPicture(std::vector<OutFile>& out, const std::string& base, const SkinModel& m, bool gun,
                IconLook look) {
    const std::string png = base + ".png";
    out.push_back({png, PaintIcon(m, IconView(gun), look, kIconSize)});
    out.push_back(JsonFile(base + ".json", Sprite(png)));
}

}  // namespace skin_files

using namespace skin_files;

std::vector<OutFile> SkinContent() {
    const Category categories[] = {{"Blasters", "blasters", BlasterSkins},
                                   {"Shells", "shells", ShellSkins}};
    std::vector<OutFile> out;
    for (const Category& c : categories) {
        const bool gun = c.models == BlasterSkins;
        const std::vector<SkinModel> models = c.models();
        for (size_t slot = 0; slot < models.size(); ++slot) {
            const SkinModel& m = models[slot];
            out.push_back(ModelFile(m, c, gun));
            out.push_back(JsonFile(fmt::format("Resources/Skins/{}/{}.json", c.name, m.name),
                                   gun ? GunTemplate(m, c) : ShellTemplate(m, c)));
            if (gun && slot > 0)
                out.push_back(JsonFile(fmt::format("data/shop/Blasters/{} Booster.json", m.name),
                                       GunBooster(m)));
            out.push_back(JsonFile(fmt::format("data/shop/{}/{}.json", c.name, m.name),
                                   Item(m, c, int(slot), gun)));
            const std::string icons = fmt::format("ui/shop/{}/{}", c.name, m.name);
            AddPicture(out, icons, m, gun, IconLook::Owned);
            AddPicture(out, icons + "-locked", m, gun, IconLook::Locked);
            const Reward* reward = RewardOf(m.name);
            if (reward && reward->level >= 0)
                AddPicture(out, icons + "-picture", m, gun, IconLook::Picture);
        }
    }
    return out;
}

}  // namespace chargen
