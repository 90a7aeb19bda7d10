#pragma once
// Building content JSON by hand is noisy, so objects are assembled through a small builder
// that always lays their keys out in the order a reader expects (name, id, layer, active,
// transform, components, children), and printed compactly: whatever fits on one line stays
// on one line, so a stage file reads as a tree of objects rather than a column of numbers.

#include <nlohmann/json.hpp>
#include <string>

namespace stagegen {

using Json = nlohmann::ordered_json;

// Rounded to a thousandth; whole values are written as integers.
Json Num(double v);
Json Vec(double x, double y, double z);

// A reference to an object or component of the same file.
Json RefId(int id);

class Obj {
public:
    explicit Obj(std::string name);
    // An instance of a prefab, optionally renamed and with fields of its root laid over.
    static Obj Instance(std::string prefab, std::string name = {});

    Obj& Id(int id);
    Obj& Layer(std::string layer);
    Obj& Tag(std::string tag);
    Obj& Inactive();
    Obj& At(double x, double y, double z);
    Obj& Rotate(double x, double y, double z);
    Obj& Scale(double x, double y, double z);
    Obj& Add(std::string type, Json fields = Json::object(), int id = -1);
    Obj& Set(const std::string& type, Json fields);
    Obj& Child(Obj child);
    Obj& Child(Json child);

    // A primitive mesh drawn with one material (a path under assets/).
    Obj& Mesh(std::string primitive, std::string material);

    Json Done() const;

private:
    Json name_, id_, prefab_, tag_, layer_, active_, set_;
    Json transform_ = Json::object();
    Json components_ = Json::array();
    Json children_ = Json::array();
};

// A primitive shape as its own object: a mesh at a pose, nothing else.
Obj Shape(std::string name, std::string primitive, std::string material, double x, double y,
          double z, double sx, double sy, double sz);

// A stage as the generator writes it: every DynamicTrack's laid objects (its children that its
// `stageObjects` name) and that list taken out, as the lay step (br_track_lay) adds them.
Json WithoutLaidTracks(Json doc);

// Two-space indented text; arrays and objects that fit in the line are kept inline.
std::string Print(const Json& doc);

}  // namespace stagegen
