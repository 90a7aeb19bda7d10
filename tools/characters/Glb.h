#pragma once
// Builds a glTF 2.0 binary in the engine's space: X right, Y up, Z forward (left-handed).
// Everything handed to the builder is in that space and is mirrored across X on the way out,
// the exact inverse of what the engine's model loader does, so a bone placed at +X here is at
// +X in the game.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "Shapes.h"

namespace chargen {

struct MaterialDef {
    std::string name;
    glm::vec3 color{1};
    float roughness = 0.55f;
    glm::vec3 emissive{0};
    bool unlit = false;  // glows and tips read as light, not as a surface
    float alpha = 1;     // below 1: blended over what is behind
};

// One sub-mesh: its geometry and the material it is drawn with.
struct MeshPart {
    int material = 0;
    Geometry geometry;
};

struct MeshDef {
    std::string name;
    std::vector<MeshPart> parts;
    std::vector<std::string> shapeNames;  // every part carries one delta list per name
    std::vector<float> restWeights;       // 0..1, one per shape; empty: all at rest
};

// Keys of one animated property; rotations are quaternions, the rest vectors.
struct Track {
    int node = -1;
    enum class Path { Translation, Rotation, Scale } path = Path::Rotation;
    std::vector<float> times;
    std::vector<glm::vec3> vectors;
    std::vector<glm::quat> rotations;
};

struct Clip {
    std::string name;
    std::vector<Track> tracks;
};

class Glb {
public:
    int AddMaterial(const MaterialDef& def);
    int AddNode(const std::string& name, int parent, glm::vec3 position,
                glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1));
    int AddMesh(const MeshDef& def);
    // A node that draws `mesh` where `parent` places it.
    int AddMeshNode(const std::string& name, int parent, int mesh);
    // A root node that draws `mesh` bent by `skin`. Its bones alone place a skinned mesh, so
    // glTF ignores the transforms above it; as a root it reads the same in every viewer.
    int AddSkinnedMeshNode(const std::string& name, int mesh, int skin);
    // The bind pose is the nodes' rest placement at the time of the call.
    int AddSkin(const std::string& name, const std::vector<int>& joints, int skeleton);
    void AddClip(const Clip& clip);

    int FindNode(const std::string& name) const;  // -1 when none has the name
    glm::mat4 WorldMatrix(int node) const;
    glm::vec3 WorldPosition(int node) const { return glm::vec3(WorldMatrix(node)[3]); }
    glm::vec3 RestPosition(int node) const { return nodes_[size_t(node)].position; }
    glm::quat RestRotation(int node) const { return nodes_[size_t(node)].rotation; }
    glm::vec3 RestScale(int node) const { return nodes_[size_t(node)].scale; }

    std::vector<unsigned char> Write() const;

private:
    struct Node {
        std::string name;
        int parent = -1;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        int mesh = -1, skin = -1;
        std::vector<float> weights;
    };
    struct Skin {
        std::string name;
        std::vector<int> joints;
        int skeleton;
        std::vector<glm::mat4> inverseBinds;
    };
    std::vector<MaterialDef> materials_;
    std::vector<Node> nodes_;
    std::vector<MeshDef> meshes_;
    std::vector<Skin> skins_;
    std::vector<Clip> clips_;
};

}  // namespace chargen
