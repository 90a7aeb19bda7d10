#pragma once
// Collects the pieces of a rigid mesh by material, so each colour region is one sub-mesh.

#include <map>
#include <string>

#include "Glb.h"

namespace chargen {

class Parts {
public:
    void Add(int material, const Geometry& g) { byMaterial_[material].Append(g); }
    MeshDef Done(const std::string& name) const {
        MeshDef def{name, {}, {}, {}};
        for (const auto& [material, g] : byMaterial_)
            def.parts.push_back({material, g});
        return def;
    }
    // Adds the mesh and a node that draws it.
    int Node(Glb& glb, const std::string& name, int parent) const {
        return glb.AddMeshNode(name, parent, glb.AddMesh(Done(name)));
    }

private:
    std::map<int, Geometry> byMaterial_;
};

}  // namespace chargen
