// Soft, bright surfaces: pastel platforms with light tops, glossy blob enemies with a rim
// light, and matte backdrops that the fog can wash out.

#include "Catalogue.h"

namespace stagegen {
namespace {

File Lit(const std::string& name, const char* color, double smoothness, double rim,
         const char* emission = nullptr) {
    Json fields = {{"shader", "lit"}, {"color", color}};
    fields["smoothness"] = Num(smoothness);
    fields["rimIntensity"] = Num(rim);
    if (emission) fields["emissionColor"] = emission;
    return {"materials/" + name + ".json", {{"type", "Material"}, {"fields", fields}}};
}

// A blob's skin: glossy, with a pale rim so it reads against any floor.
File Blob(const std::string& name, const char* color, const char* rim, const char* emission) {
    File f = Lit(name, color, 0.55, 0.55, emission);
    f.doc["fields"]["rimColor"] = rim;
    f.doc["fields"]["rimPower"] = 2.5;
    return f;
}

}  // namespace

std::string PlatformMaterial(Look look) {
    // "Platform 1" in the name is how creative levels find the platforms to recolour.
    if (look == Look::Desert) return "materials/Platform 1 Desert.json";
    if (look == Look::Ice) return "materials/Platform 1 Ice.json";
    return "materials/Platform 1 Classic.json";
}

std::string FloorMaterial(Look look) {
    if (look == Look::Desert) return "materials/Floor Desert.json";
    if (look == Look::Ice) return "materials/Floor Ice.json";
    return "materials/Floor Classic.json";
}

std::vector<File> Materials() {
    std::vector<File> all = {
        Lit("Platform 1 Classic", "#7C8CE6", 0.1, 0.15),
        Lit("Floor Classic", "#A9B8F0", 0.05, 0),
        Lit("Platform 1 Desert", "#D98B5F", 0.1, 0.15),
        Lit("Floor Desert", "#E8C079", 0.05, 0),
        // The finish platform's top, the same warm goal colour in every location.
        Lit("Floor Finish", "#F2D37A", 0.05, 0),
        Lit("Helipad", "#FFFFFF", 0.1, 0),
        Lit("Helipad Mark", "#FF9F43", 0.1, 0),
        Blob("Enemy Classic", "#FF5C8A", "#FFE0EA", "#2A0814"),
        Blob("Enemy Big", "#9B6BFF", "#EDE3FF", "#14082A"),
        Blob("Enemy Bonus", "#FFC93C", "#FFF6D8", "#2B1A00"),
        Lit("Enemy Eye", "#FFFFFF", 0.6, 0),
        Lit("Enemy Pupil", "#2B2340", 0.6, 0),
        Lit("Enemy Crown", "#FF9F43", 0.6, 0.2),
        Lit("Helicopter Body", "#3FBF7F", 0.5, 0.3),
        Lit("Helicopter Glass", "#A8E6FF", 0.9, 0.4, "#10262E"),
        Lit("Helicopter Dark", "#3A3F4B", 0.3, 0),
        Lit("Backdrop Hill", "#9ED99B", 0, 0),
        Lit("Backdrop Tree", "#4FB06D", 0.1, 0),
        Lit("Backdrop Trunk", "#A0704E", 0, 0),
        Lit("Backdrop Cloud", "#FFFFFF", 0, 0.3),
        Lit("Backdrop Dune", "#F2C88A", 0, 0),
        Lit("Backdrop Mesa", "#D9825B", 0, 0),
        Lit("Backdrop Cactus", "#6DBE5F", 0.1, 0),
        Lit("Backdrop Peak", "#B9A8F5", 0, 0),
        Lit("Backdrop Snow", "#FFFFFF", 0.1, 0),
        // The third league: ice and teal.
        Lit("Platform 1 Ice", "#3FB8C9", 0.3, 0.2),
        Lit("Floor Ice", "#DDF6FA", 0.25, 0),
        // The winding track's floor pieces, one look each, and what stands along it.
        Lit("Track Stone", "#C9CCE0", 0.05, 0),
        Lit("Track Planks", "#D9B48A", 0.05, 0),
        Lit("Track Moss", "#A8D8A0", 0.05, 0),
        Lit("Lamp Post", "#3A3F4B", 0.3, 0),
        Lit("Lamp Light", "#FFF1B8", 0.2, 0.4, "#6B5A1A"),
        Lit("Signpost", "#A0704E", 0.1, 0),
        // Scenery beside the route, the long run's backdrop and its end wall.
        Lit("Scenery Rock", "#B3B8D6", 0, 0.1),
        Lit("End Wall", "#8C9BE8", 0.05, 0.1),
    };
    for (File& f : DecorationMaterials())
        all.push_back(std::move(f));
    return all;
}

}  // namespace stagegen
