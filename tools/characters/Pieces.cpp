/*
 * Cuts flat layered designs into convex pieces and packs the whole and its pieces into GLB files.
 * FanCells describes the pieces as cells; CutDesign clips the layers to a cell with Cut and
 * thickens what is left with FlatPrism; BrokenModels then fills one PropModel per file. A
 * PropModel gathers geometry by material and builds its mesh only in Done, so Done comes last.
 * Materials are matched by name, so two different ones must not share a name.
 */
#include "Pieces.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace chargen {
namespace {

// Positive on the kept side. The keep vector need not have unit length, as Cut uses only the sign
// and the ratio of two values.
float Side(glm::vec2 p, const HalfPlane& h) {
    return glm::dot(p - h.at, h.keep);
}

// The corner-weighted centre of a convex outline: a point inside it.
glm::vec2 Inside(const Outline& o) {
    glm::vec2 c(0);
    for (glm::vec2 p : o)
        c += p / float(o.size());
    return c;
}

glm::vec3 BoxCentre(const Piece& piece) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Painted& p : piece)
        for (glm::vec3 v : p.geometry.positions)
            lo = glm::min(lo, v), hi = glm::max(hi, v);
    return (lo + hi) / 2.0f;
}

}  // namespace

Outline Cut(Outline outline, const Cell& cell) {
    for (const HalfPlane& h : cell) {
        Outline kept;
        for (size_t i = 0; i < outline.size(); ++i) {
            const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            const float sa = Side(a, h), sb = Side(b, h);
            if (sa >= 0) kept.push_back(a);
            // Only one end is on the kept side, so the divisor is never zero. With sa = 3 and sb =
            // -1 the new corner lies 3/4 of the way from a to b.
            if ((sa >= 0) != (sb >= 0)) kept.push_back(a + (b - a) * (sa / (sa - sb)));
        }
        outline = std::move(kept);
        if (outline.size() < 3) return {};
    }
    // A sliver thinner than a hair is no piece.
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::abs(area) / 2 < 1e-5f ? Outline{} : outline;
}

std::vector<Cell> FanCells(glm::vec2 centre, std::span<const float> rays, float ring) {
    const auto dir = [](float degrees) {
        const float a = glm::radians(degrees);
        return glm::vec2(std::cos(a), std::sin(a));
    };
    std::vector<Cell> cells;
    for (size_t i = 0; i < rays.size(); ++i) {
        // The last wedge closes the circle: with rays from 15 to 290 degrees it runs from 290 to
        // 375, so its middle is 332.5. Without the added 360 the middle would be 152.5, pointing
        // away from the wedge.
        const float from = rays[i],
                    to = rays[(i + 1) % rays.size()] + (i + 1 == rays.size() ? 360 : 0);
        const glm::vec2 a = dir(from), b = dir(to);
        // Left of the first ray, right of the second.
        Cell wedge{{centre, glm::vec2(-a.y, a.x)}, {centre, glm::vec2(b.y, -b.x)}};
        if (ring <= 0) {
            cells.push_back(wedge);
            continue;
        }
        const glm::vec2 mid = dir((from + to) / 2), across = centre + mid * ring;
        // Both parts share one dividing line with opposite keep directions, so they meet without a
        // gap. The near one is pushed first, so wedge i becomes cells 2i and 2i + 1.
        Cell near = wedge, far = wedge;
        near.push_back({across, -mid});
        far.push_back({across, mid});
        cells.push_back(near);
        cells.push_back(far);
    }
    return cells;
}

Geometry FlatPrism(const Outline& outline, float z0, float z1) {
    const glm::vec2 c = Inside(outline);
    // Back and front are built in the same corner order, so their winding does not tell them
    // apart; this point lies behind every face of a convex prism.
    const glm::vec3 inside(c, (z0 + z1) / 2);
    Faceted f;
    std::vector<glm::vec3> back, front;
    for (glm::vec2 p : outline) {
        back.emplace_back(p, z0);
        front.emplace_back(p, z1);
    }
    f.Face(back, inside);
    f.Face(front, inside);
    for (size_t i = 0; i < outline.size(); ++i) {
        const size_t j = (i + 1) % outline.size();
        f.Face(std::array{back[i], back[j], front[j], front[i]}, inside);
    }
    return f.geometry();
}

std::vector<Outline> RimBands(const Outline& outline, glm::vec2 centre, float inner) {
    std::vector<Outline> bands;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        bands.push_back({a, b, centre + (b - centre) * inner, centre + (a - centre) * inner});
    }
    return bands;
}

// Materials come in the order of the first layer that survives the cut, so two pieces of one
// design can differ in order; BrokenModels sorts them again.
Piece CutDesign(std::span<const Layer> design, const Cell& cell) {
    Piece piece;
    for (const Layer& layer : design) {
        const Outline cut = Cut(layer.outline, cell);
        if (cut.empty()) continue;
        const auto same = std::find_if(piece.begin(), piece.end(), [&](const Painted& p) {
            return p.material.name == layer.material.name;
        });
        const Geometry g = FlatPrism(cut, layer.z0, layer.z1);
        if (same != piece.end())
            same->geometry.Append(g);
        else
            piece.push_back({layer.material, g});
    }
    return piece;
}

PropModel::PropModel(const std::string& rootName)
    : root_(glb_.AddNode(rootName, -1, glm::vec3(0))), name_(rootName) {}

// A position in materials_ doubles as the material's index in glb_, so a new material must go into
// both at once.
void PropModel::Add(const MaterialDef& material, const Geometry& g) {
    auto it = std::find(materials_.begin(), materials_.end(), material.name);
    if (it == materials_.end()) {
        glb_.AddMaterial(material);
        materials_.push_back(material.name);
        // The push may move the storage, so the iterator is taken afresh.
        it = materials_.end() - 1;
    }
    parts_.Add(int(it - materials_.begin()), g);
}

void PropModel::Add(const Piece& piece) {
    for (const Painted& p : piece)
        Add(p.material, p.geometry);
}

void PropModel::Marker(const std::string& name, glm::vec3 at, glm::quat turn) {
    glb_.AddNode(name, root_, at, turn);
}

// Call it once: each call adds another mesh node.
OutFile PropModel::Done(const std::string& path) {
    parts_.Node(glb_, name_ + " Mesh", root_);
    return {path, glb_.Write()};
}

std::vector<OutFile> BrokenModels(const std::string& rootName, const std::string& path,
                                  const std::string& word, const Piece& whole,
                                  const std::vector<Piece>& pieces) {
    std::vector<OutFile> files;
    PropModel all(rootName);
    all.Add(whole);
    // The marker takes the same centre that is subtracted from the piece's geometry below, so a
    // piece set at its marker lands where it was cut.
    for (size_t i = 0; i < pieces.size(); ++i)
        all.Marker(fmt::format("Piece{}", i), BoxCentre(pieces[i]));
    files.push_back(all.Done(path + ".glb"));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const glm::vec3 centre = BoxCentre(pieces[i]);
        PropModel one(fmt::format("{}Piece{}", rootName, i));
        // The whole's materials first, in its order, so each piece's sub-meshes line up.
        for (const Painted& w : whole)
            for (const Painted& p : pieces[i])
                if (p.material.name == w.material.name) {
                    Geometry g = p.geometry;
                    one.Add(p.material, g.Transform(-centre));
                }
        files.push_back(one.Done(fmt::format("{}_{}_{}.glb", path, word, i)));
    }
    return files;
}

}  // namespace chargen
