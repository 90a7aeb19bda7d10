// The packs and the stage manager prefab that lists them, with one backdrop per pack: large
// soft shapes around the route (which runs along +Z from the origin), left inactive until a
// level of that location switches its own on.

#include "Catalogue.h"

#include <fmt/format.h>

#include "Rng.h"

namespace stagegen {

const std::vector<Pack>& Packs() {
    // Packs 0 to 2 are the leagues; pack 3 holds the stages a tester can force (the fifth is
    // the benchmark's stress stage, the sixth a winding track, the seventh a long run).
    static const std::vector<Pack> packs = {
        {"Classic", "Classic", Look::Classic, 22, true},
        {"Desert", "Desert", Look::Desert, 22, true},
        {"League 3", "Classic", Look::Ice, 22, true},
        {"Override", "Classic", Look::Classic, 7, false},
    };
    return packs;
}

std::string StagePath(const Pack& pack, int index) {
    return fmt::format("Resources/Stages/{}/Stage {}", pack.folder, index + 1);
}

namespace {

constexpr double kRouteEnd = 240;  // past the far end of the longest stage
constexpr double kGround = -10;    // well below the platforms, so the route floats

const std::string kHill = "materials/Backdrop Hill.json";
const std::string kTree = "materials/Backdrop Tree.json";
const std::string kTrunk = "materials/Backdrop Trunk.json";
const std::string kCloud = "materials/Backdrop Cloud.json";
const std::string kDune = "materials/Backdrop Dune.json";
const std::string kMesa = "materials/Backdrop Mesa.json";
const std::string kCactus = "materials/Backdrop Cactus.json";
const std::string kPeak = "materials/Backdrop Peak.json";
const std::string kSnow = "materials/Backdrop Snow.json";

// Mounds along both sides of the route; `decorate` may stand something on each one's top.
template <class Decorate>
void Mounds(Obj& group, Rng& rng, const std::string& material, const std::string& name,
            Decorate decorate) {
    int n = 0;
    for (double z = -20; z < kRouteEnd; z += 30) {
        for (double side : {-1.0, 1.0}) {
            const double x = side * rng.Tenth(34, 48), mz = z + rng.Tenth(-8, 8);
            const double sx = rng.Tenth(28, 40), sy = rng.Tenth(10, 16), sz = rng.Tenth(26, 38);
            Obj mound = Shape(fmt::format("{} {}", name, ++n), "sphere", material, x, kGround, mz,
                              sx, sy, sz);
            group.Child(std::move(mound));
            decorate(group, x - side * sx * 0.15, kGround + sy / 2, mz, n);
        }
    }
}

void Clouds(Obj& group, Rng& rng) {
    for (int i = 0; i < 9; ++i) {
        const double side = i % 2 ? 1 : -1;
        Obj cloud{fmt::format("Cloud {}", i + 1)};
        // One draw per statement: the order of a call's arguments is the compiler's choice.
        const double x = side * rng.Tenth(16, 44);
        const double y = rng.Tenth(22, 30);
        const double z = rng.Tenth(-10, kRouteEnd);
        cloud.At(x, y, z);
        cloud.Child(Shape("Puff 1", "sphere", kCloud, 0, 0, 0, 7, 3.5, 4.5))
            .Child(Shape("Puff 2", "sphere", kCloud, -3.2, -0.6, 0.3, 4.8, 2.6, 3.6))
            .Child(Shape("Puff 3", "sphere", kCloud, 3.4, -0.4, -0.2, 5.2, 2.8, 3.8));
        group.Child(std::move(cloud));
    }
}

Obj ClassicBackdrop(Rng& rng) {
    Obj g{"Background Classic"};
    Mounds(g, rng, kHill, "Hill", [&](Obj& group, double x, double y, double z, int n) {
        if (n % 2) return;  // trees on every other hill
        Obj tree{fmt::format("Tree {}", n / 2)};
        tree.At(x, y - 0.6, z)
            .Child(Shape("Trunk", "cylinder", kTrunk, 0, 1.2, 0, 0.9, 1.4, 0.9))
            .Child(Shape("Crown", "sphere", kTree, 0, 4.2, 0, 4.6, 4.6, 4.6));
        group.Child(std::move(tree));
    });
    Clouds(g, rng);
    return g;
}

Obj DesertBackdrop(Rng& rng) {
    Obj g{"Background Desert"};
    Mounds(g, rng, kDune, "Dune", [&](Obj& group, double x, double y, double z, int n) {
        if (n % 3 == 0) {
            // A flat-topped mesa standing behind the dune.
            const double side = x < 0 ? -1 : 1;
            group.Child(Shape(fmt::format("Mesa {}", n / 3), "cylinder", kMesa, x + side * 12,
                              kGround + 12, z + 6, 16, 12, 16));
            return;
        }
        if (n % 3 != 1) return;
        Obj cactus{fmt::format("Cactus {}", n / 3 + 1)};
        cactus.At(x, y - 0.4, z)
            .Child(Shape("Stem", "capsule", kCactus, 0, 2.2, 0, 1.1, 2.2, 1.1))
            .Child(Obj{Shape("Arm L", "capsule", kCactus, -1.1, 2.6, 0, 0.7, 0.9, 0.7)}.Rotate(0, 0,
                                                                                               40))
            .Child(Obj{Shape("Arm R", "capsule", kCactus, 1.0, 3.2, 0, 0.7, 0.8, 0.7)}.Rotate(0, 0,
                                                                                              -40));
        group.Child(std::move(cactus));
    });
    Clouds(g, rng);
    return g;
}

Obj PeaksBackdrop(Rng& rng, const std::string& name) {
    Obj g{name};
    int n = 0;
    for (double z = -10; z < kRouteEnd; z += 26) {
        for (double side : {-1.0, 1.0}) {
            const double x = side * rng.Tenth(38, 56), pz = z + rng.Tenth(-6, 6);
            const double w = rng.Tenth(24, 34), h = rng.Tenth(30, 44);
            const double tip = kGround + h;
            // A snow cap of the same slope, its tip on the peak's tip.
            constexpr double kCap = 0.3;
            Obj peak{fmt::format("Peak {}", ++n)};
            peak.Child(Shape("Rock", "cone", kPeak, x, kGround + h / 2, pz, w, h, w))
                .Child(Shape("Snow", "cone", kSnow, x, tip - kCap * h / 2 + 0.05, pz,
                             w * kCap + 0.1, h * kCap, w * kCap + 0.1));
            g.Child(std::move(peak));
        }
    }
    Clouds(g, rng);
    return g;
}

Obj Backdrop(size_t pack, Rng& rng) {
    switch (pack) {
        case 0:
            return ClassicBackdrop(rng);
        case 1:
            return DesertBackdrop(rng);
        case 2:
            return PeaksBackdrop(rng, "Background League 3");
        default: {
            Obj g{"Background Override"};
            Mounds(g, rng, kHill, "Hill", [](Obj&, double, double, double, int) {});
            return g;
        }
    }
}

}  // namespace

File StageManagerPrefab() {
    Obj root{"Stage Manager"};
    Json packs = Json::array();
    const auto& all = Packs();
    for (size_t i = 0; i < all.size(); ++i) {
        const Pack& pack = all[i];
        const int backgroundId = int(i) + 1;
        Json stages = Json::array();
        for (int s = 0; s < pack.count; ++s) {
            // The game cuts this asset path down to the resource name "Stages/<pack>/Stage N".
            stages.push_back(
                {{"stageNumber", s + 1}, {"path", "Assets/" + StagePath(pack, s) + ".prefab"}});
        }
        packs.push_back({{"locationType", pack.locationType},
                         {"background", RefId(backgroundId)},
                         {"stageData", stages}});
        Rng rng(0xBAC4D000ull + i);
        Obj backdrop = Backdrop(i, rng);
        root.Child(backdrop.Id(backgroundId).Inactive());
    }
    root.Add("StageManager", {{"outType", "Mix"}, {"stagesPacks", packs}});
    return {"prefabs/StageManager.json", Json{{"prefab", root.Done()}}};
}

}  // namespace stagegen
