#pragma once
// A model file (glTF 2.0 binary, ".glb"): its node tree, meshes with their materials and
// textures, skins and blend shapes, and its animation clips, converted to the engine's space
// (glTF is right-handed; its X axis is mirrored on load, so +Z stays forward and Y up).
// Loaded through the asset store ("models/blob.glb"); Instantiate builds the node tree as game
// objects with mesh or skinned-mesh renderers.
//
// Blend shape weights are in percent (0 to 100) here, as SkinnedMeshRenderer takes them; the
// file's 0..1 weights are scaled on load.

#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/util/Result.h"

namespace br {

class GameObject;
class Transform;

class Model final : public Asset {
public:
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        int mesh = -1;
        int skin = -1;
        std::vector<float> weights;  // blend shape weights at rest, percent
    };
    struct Skin {
        std::string name;
        std::vector<int> joints;  // nodes; bone i of a skinned mesh is joints[i]
        int skeleton = -1;        // the root node of the skeleton, when the file names one
    };
    // One animated property of one node: key times and values (3 floats a key for
    // translation and scale, 4 for rotation as x, y, z, w, one per blend shape for weights;
    // cubic-spline keys hold in-tangent, value, out-tangent).
    struct Channel {
        enum class Path { Translation, Rotation, Scale, Weights };
        enum class Interpolation { Linear, Step, CubicSpline };
        int node = -1;
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;
        std::vector<float> values;
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<Channel> channels;
    };

    std::vector<Node> nodes;
    std::vector<int> roots;  // nodes of the default scene, in order
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;  // per mesh, per sub-mesh
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<Skin> skins;
    std::vector<Animation> animations;

    static Result<std::shared_ptr<Model>> Load(const std::filesystem::path& file);
    static Result<std::shared_ptr<Model>> FromMemory(std::span<const uint8_t> bytes,
                                                     const std::string& name);

    std::shared_ptr<Mesh> FindMesh(std::string_view name) const;
    int FindNode(std::string_view name) const;  // -1 when none has the name
    const Animation* FindAnimation(std::string_view name) const;

    // Builds the node tree under `parent` (each root node a child of it) and returns the
    // first root's object.
    GameObject* Instantiate(Transform* parent) const;
};

}  // namespace br
