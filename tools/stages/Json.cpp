/*
 * Turns chained builder calls into JSON values and JSON values into text. Each `Obj` setter stores
 * its part in a separate member and returns the object. `Done` then assembles those members in a
 * fixed order, leaving out parts still null or empty, so the order of the calls does not affect
 * the order of the object's keys. `Print` hands the value to `Emit`, which asks `Inline` for the
 * one-line form and breaks a container over several lines only when that form is too wide.
 * `WithoutLaidTracks` works on finished documents, using the keys that `Done` writes.
 */
#include "Json.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stagegen {

Json Num(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    // 2.0004 rounds to 2.0 and is written as 2, while 0.12345 stays a fraction, 0.123. The bound
    // keeps the cast well inside int64_t; larger values stay doubles. A tiny negative such as
    // -0.0004 rounds to -0.0 and comes out as a plain 0.
    if (r == std::floor(r) && std::abs(r) < 1e15) return Json(int64_t(r));
    return Json(r);
}

Json Vec(double x, double y, double z) {
    return Json::array({Num(x), Num(y), Num(z)});
}

Json RefId(int id) {
    return Json{{"id", id}};
}

Obj::Obj(std::string name) : name_(std::move(name)) {}

Obj Obj::Instance(std::string prefab, std::string name) {
    Obj o{std::move(name)};
    // Null, unlike an empty string, makes `Done` leave the key out, so an unnamed instance carries
    // no "name" at all.
    if (o.name_.get<std::string>().empty()) o.name_ = nullptr;
    o.prefab_ = std::move(prefab);
    return o;
}

Obj& Obj::Id(int id) {
    id_ = id;
    return *this;
}

Obj& Obj::Tag(std::string tag) {
    tag_ = std::move(tag);
    return *this;
}

Obj& Obj::Layer(std::string layer) {
    layer_ = std::move(layer);
    return *this;
}

Obj& Obj::Inactive() {
    active_ = false;
    return *this;
}

Obj& Obj::At(double x, double y, double z) {
    transform_["position"] = Vec(x, y, z);
    return *this;
}

Obj& Obj::Rotate(double x, double y, double z) {
    transform_["rotation"] = Vec(x, y, z);
    return *this;
}

Obj& Obj::Scale(double x, double y, double z) {
    transform_["scale"] = Vec(x, y, z);
    return *this;
}

Obj& Obj::Add(std::string type, Json fields, int id) {
    Json c = Json::object();
    c["type"] = std::move(type);
    // Any negative id means none; 0 is a real id and is written.
    if (id >= 0) c["id"] = id;
    if (!fields.empty()) c["fields"] = std::move(fields);
    components_.push_back(std::move(c));
    return *this;
}

Obj& Obj::Set(const std::string& type, Json fields) {
    if (set_.is_null()) set_ = Json::object();
    // A second call for the same type replaces its fields, it does not merge them.
    set_[type] = std::move(fields);
    return *this;
}

Obj& Obj::Child(Obj child) {
    // The child is turned into JSON here, so later calls on the caller's own `Obj` do not reach
    // the tree.
    children_.push_back(child.Done());
    return *this;
}

Obj& Obj::Child(Json child) {
    children_.push_back(std::move(child));
    return *this;
}

Obj& Obj::Mesh(std::string primitive, std::string material) {
    Add("MeshFilter", {{"primitive", std::move(primitive)}});
    Add("MeshRenderer", {{"materials", Json::array({std::move(material)})}});
    return *this;
}

// Json keeps keys in insertion order, so the order of these lines is the order in the file.
// Nothing is moved out of the members, so it can be called again after more changes.
Json Obj::Done() const {
    Json j = Json::object();
    if (!prefab_.is_null()) j["prefab"] = prefab_;
    if (!name_.is_null()) j["name"] = name_;
    if (!id_.is_null()) j["id"] = id_;
    if (!tag_.is_null()) j["tag"] = tag_;
    if (!layer_.is_null()) j["layer"] = layer_;
    if (!active_.is_null()) j["active"] = active_;
    if (!transform_.empty()) {
        // Position, rotation, scale, whatever order they were given in.
        Json t = Json::object();
        for (const char* key : {"position", "rotation", "scale"})
            if (transform_.contains(key)) t[key] = transform_[key];
        j["transform"] = std::move(t);
    }
    if (!set_.is_null()) j["set"] = set_;
    if (!components_.empty()) j["components"] = components_;
    if (!children_.empty()) j["children"] = children_;
    return j;
}

Obj Shape(std::string name, std::string primitive, std::string material, double x, double y,
          double z, double sx, double sy, double sz) {
    Obj o{std::move(name)};
    o.At(x, y, z).Scale(sx, sy, sz).Mesh(std::move(primitive), std::move(material));
    return o;
}

namespace {

void StripLaid(Json& obj) {
    if (!obj.is_object()) return;
    if (obj.contains("components")) {
        for (Json& c : obj["components"]) {
            if (c.value("type", "") != "DynamicTrack" || !c.contains("fields")) continue;
            Json& fields = c["fields"];
            if (!fields.contains("stageObjects")) continue;
            // With `stageObjects` naming ids 5 and 6, direct children 5 and 6 go, while a child
            // with another id or none stays. The list itself is erased even when the object has no
            // children.
            std::vector<Json> laid;
            for (const Json& ref : fields["stageObjects"])
                if (ref.is_object() && ref.contains("id")) laid.push_back(ref["id"]);
            fields.erase("stageObjects");
            if (!obj.contains("children")) continue;
            Json kept = Json::array();
            for (Json& child : obj["children"])
                if (!child.contains("id") ||
                    std::find(laid.begin(), laid.end(), child["id"]) == laid.end())
                    kept.push_back(std::move(child));
            // `Done` writes no empty "children", so none is left here either.
            if (kept.empty())
                obj.erase("children");
            else
                obj["children"] = std::move(kept);
        }
    }
    if (obj.contains("children"))
        for (Json& child : obj["children"])
            StripLaid(child);
}

constexpr size_t kWidth = 100;

std::string Inline(const Json& j) {
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i)
            s += (i ? ", " : "") + Inline(j[i]);
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Inline(it.value());
            first = false;
        }
        return s + "}";
    }
    return j.dump();
}

// `used` is how much of the line is taken before the value (indent and key).
void Emit(const Json& j, size_t indent, size_t used, std::string& out) {
    std::string flat = Inline(j);
    // Strictly shorter than the width, leaving room for the comma that may follow.
    if ((!j.is_array() && !j.is_object()) || used + flat.size() < kWidth) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        const std::string key = object ? Json(it.key()).dump() + ": " : "";
        out += pad + key;
        // The child's line already holds its padding and key: four spaces and `"fields": ` take 14
        // columns, leaving room for a value of up to 85.
        Emit(it.value(), indent + 2, pad.size() + key.size(), out);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + (object ? "}" : "]");
}

}  // namespace

Json WithoutLaidTracks(Json doc) {
    // `doc` is the function's own copy, so the caller's document keeps its tracks; one without a
    // prefab, such as a material, comes back unchanged.
    if (doc.is_object() && doc.contains("prefab")) StripLaid(doc["prefab"]);
    return doc;
}

std::string Print(const Json& doc) {
    std::string out;
    Emit(doc, 0, 0, out);
    out += '\n';
    return out;
}

}  // namespace stagegen
