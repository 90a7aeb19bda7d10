#pragma once
// Props that break. A breakable prop is one model for the whole thing and one model for each
// of the pieces it bursts into; the pieces are cut from the same solid, so laid at their
// places they fill the whole exactly and the swap from whole to pieces shows no jump. Each
// piece file has its origin at the centre of the piece's box, so a prefab gives each piece a
// rigid body of its own that turns about its middle; the whole model carries a marker node
// "Piece<i>" at the place where piece i's origin goes.
//
// Flat pieces (a pane, a shield) are drawn in the XY plane as layers: a convex outline
// extruded between two depths along Z, in one material. A piece is every layer cut down to
// a convex cell of the plane, given by the half-planes that bound it.

#include <span>
#include <string>
#include <vector>

#include "Characters.h"
#include "Flat.h"
#include "Parts.h"

namespace chargen {

using Outline = std::vector<glm::vec2>;  // a convex polygon, corners in order

// The side of a line that a cell keeps: the points p with dot(p - at, keep) >= 0.
struct HalfPlane {
    glm::vec2 at, keep;
};
using Cell = std::vector<HalfPlane>;

// What is left of `outline` inside `cell`; empty when nothing is.
Outline Cut(Outline outline, const Cell& cell);

// Wedges round `centre`, each between two neighbouring rays (degrees from +X towards +Y,
// rising, each gap under 180), like cracks from a point of impact. With `ring` above 0 each
// wedge is cut again across its middle direction at that distance, into a splinter near the
// impact and a shard beyond it.
std::vector<Cell> FanCells(glm::vec2 centre, std::span<const float> rays, float ring = 0);

// A convex outline in XY extruded from z0 to z1, flat-shaded.
Geometry FlatPrism(const Outline& outline, float z0, float z1);

// The band between a convex outline and the same outline shrunk towards `centre` by `inner`
// (0..1), as one quad an edge, so each stays convex when a cell cuts it.
std::vector<Outline> RimBands(const Outline& outline, glm::vec2 centre, float inner);

// Geometry in one material.
struct Painted {
    MaterialDef material;
    Geometry geometry;
};
using Piece = std::vector<Painted>;

// One layer of a flat design.
struct Layer {
    MaterialDef material;
    Outline outline;
    float z0, z1;
};
// Every layer cut to `cell` (the whole design when the cell is empty).
Piece CutDesign(std::span<const Layer> design, const Cell& cell = {});

// A rigid model: one mesh under a root node, a sub-mesh a material in the order the
// materials are first used, and named marker nodes.
class PropModel {
public:
    explicit PropModel(const std::string& rootName);
    void Add(const MaterialDef& material, const Geometry& g);
    void Add(const Piece& piece);
    void Marker(const std::string& name, glm::vec3 at, glm::quat turn = glm::quat(1, 0, 0, 0));
    OutFile Done(const std::string& path);  // path relative to assets/, ".glb" included

private:
    Glb glb_;
    Parts parts_;
    std::vector<std::string> materials_;
    int root_;
    std::string name_;
};

// The whole model at `path`.glb, under a root named `rootName`, and each piece at
// `path`_`word`_<i>.glb under "<rootName>Piece<i>", moved so its box is centred on its origin.
// Every piece file lists the materials in the whole's order, so a material swapped by index
// means the same surface on each.
std::vector<OutFile> BrokenModels(const std::string& rootName, const std::string& path,
                                  const std::string& word, const Piece& whole,
                                  const std::vector<Piece>& pieces);

}  // namespace chargen
