// The one translation unit that builds tinygltf's writer. Images are never written (the
// characters are coloured by their materials), so stb is left out.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_JSON
// tinygltf reads and writes its JSON with the nlohmann library, which must come first.
#include <nlohmann/json.hpp>

#include <tiny_gltf.h>

#include "Glb.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>
#include <stdexcept>

namespace chargen {
namespace gl = tinygltf;
namespace {

// Collects materials, nodes, meshes, skins and clips in plain lists, then turns them into the
// bytes of a binary glTF. The Add calls that return a number give a position in one of those
// lists, and Write emits the lists in the same order, so the number doubles as the glTF index.
// Data stays in the engine's space until Write, which sends it through the Mirror overloads and
// lets Packer lay it out in one shared buffer. A mesh must be added before a node draws it, and
// joints before the skin that reads their rest placement.
glm::vec3 Mirror(glm::vec3 p) {
    return {-p.x, p.y, p.z};
}
// A reflection across X keeps turns about X and reverses turns about Y and Z, hence the two
// flipped signs. A quarter turn of +90 degrees about Y comes out as -90. The constructor takes w
// first.
glm::quat Mirror(glm::quat q) {
    return glm::quat(q.w, q.x, -q.y, -q.z);
}
// The flip is its own inverse, so flipping on both sides gives the same transform expressed in
// mirrored space. It also means the mirror of an inverse is the inverse of the mirror, which keeps
// bind matrices in step with nodes that are mirrored separately.
glm::mat4 Mirror(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    return s * m * s;
}

// Scales first, then rotates, then translates, the order glTF prescribes for a node's separate
// properties. Bind matrices computed with another order would not match the exported nodes.
glm::mat4 Local(glm::vec3 t, glm::quat r, glm::vec3 s) {
    return glm::translate(glm::mat4(1), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1), s);
}

// Appends raw bytes as a buffer view and an accessor over them; returns the accessor.
class Packer {
public:
    // Creates the single buffer that Add writes to and Write later names. The model is held by
    // reference, so it must outlive the packer.
    explicit Packer(gl::Model& m) : m_(m) { m_.buffers.resize(1); }

    // `count` is in elements, not bytes or components: ten VEC3 floats are 120 bytes with a count
    // of 10.
    int Add(const void* data, size_t bytes, int componentType, int type, size_t count,
            int target = 0, bool normalized = false) {
        auto& buf = m_.buffers[0].data;
        // Pads to a multiple of four before the offset is taken, since glTF wants accessors
        // aligned to their component size. A buffer of 6 bytes gets two zeros and the next view
        // starts at 8.
        while (buf.size() % 4)
            buf.push_back(0);
        gl::BufferView view;
        view.buffer = 0;
        // Must be read before the insert below, while the buffer's size is still the start of the
        // new data.
        view.byteOffset = buf.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), p, p + bytes);
        m_.bufferViews.push_back(view);
        gl::Accessor a;
        a.bufferView = int(m_.bufferViews.size()) - 1;
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        a.normalized = normalized;
        m_.accessors.push_back(a);
        return int(m_.accessors.size()) - 1;
    }

    int Vec3(const std::vector<glm::vec3>& v, bool bounds,
             int target = TINYGLTF_TARGET_ARRAY_BUFFER) {
        const int a = Add(v.data(), v.size() * sizeof(glm::vec3), TINYGLTF_COMPONENT_TYPE_FLOAT,
                          TINYGLTF_TYPE_VEC3, v.size(), target);
        // glTF requires min and max on POSITION accessors, so callers ask for bounds there and
        // skip them for normals. The empty check protects v[0].
        if (bounds && !v.empty()) {
            glm::vec3 lo = v[0], hi = v[0];
            for (glm::vec3 p : v)
                lo = glm::min(lo, p), hi = glm::max(hi, p);
            m_.accessors[size_t(a)].minValues = {lo.x, lo.y, lo.z};
            m_.accessors[size_t(a)].maxValues = {hi.x, hi.y, hi.z};
        }
        return a;
    }

    // Takes a flat list and derives the element count from the type: 32 floats as MAT4 give 2
    // elements. No buffer target is passed, because this data feeds skins and animations, not
    // vertex input.
    int Floats(const std::vector<float>& v, int type, bool bounds) {
        const int a = Add(v.data(), v.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                          v.size() / size_t(gl::GetNumComponentsInType(uint32_t(type))));
        // One minimum and one maximum are taken over the whole list, which describes a SCALAR
        // accessor. A type with more components would need one pair per component.
        if (bounds && !v.empty()) {
            const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            m_.accessors[size_t(a)].minValues = {*lo};
            m_.accessors[size_t(a)].maxValues = {*hi};
        }
        return a;
    }

private:
    gl::Model& m_;
};

}  // namespace

int Glb::AddMaterial(const MaterialDef& def) {
    materials_.push_back(def);
    return int(materials_.size()) - 1;
}

int Glb::AddNode(const std::string& name, int parent, glm::vec3 position, glm::quat rotation,
                 glm::vec3 scale) {
    // FindNode returns the first match, so a duplicate name would leave the later node unreachable
    // by name. The parent index is stored unchecked; a negative one makes a root.
    if (FindNode(name) >= 0) throw std::logic_error("two nodes named " + name);
    nodes_.push_back({name, parent, position, rotation, scale});
    return int(nodes_.size()) - 1;
}

// Checks the parts before storing anything, so a throw leaves the mesh list as it was. Joints may
// be absent for an unskinned part, but if present there must be one entry per vertex.
int Glb::AddMesh(const MeshDef& def) {
    for (const MeshPart& p : def.parts) {
        const Geometry& g = p.geometry;
        if (g.normals.size() != g.size() || (!g.joints.empty() && g.joints.size() != g.size()) ||
            g.shapeDeltas.size() != def.shapeNames.size())
            throw std::logic_error("mesh " + def.name + ": a part is missing per-vertex data");
    }
    meshes_.push_back(def);
    return int(meshes_.size()) - 1;
}

// Sits exactly on its parent, with no offset of its own. The mesh's rest weights are copied onto
// the node, where glTF lets them override the mesh's own, so the mesh must already have been
// added.
int Glb::AddMeshNode(const std::string& name, int parent, int mesh) {
    const int n = AddNode(name, parent, glm::vec3(0));
    nodes_[size_t(n)].mesh = mesh;
    nodes_[size_t(n)].weights = meshes_[size_t(mesh)].restWeights;
    return n;
}

int Glb::AddSkinnedMeshNode(const std::string& name, int mesh, int skin) {
    const int n = AddMeshNode(name, -1, mesh);
    nodes_[size_t(n)].skin = skin;
    return n;
}

// The inverse binds follow the order of `joints`, and the vertices' joint numbers index that same
// list, so the order must match the one used when binding geometry. A joint resting at (0, 1, 0)
// with no turn or scale gets a matrix that moves by (0, -1, 0).
int Glb::AddSkin(const std::string& name, const std::vector<int>& joints, int skeleton) {
    Skin s{name, joints, skeleton, {}};
    for (int j : joints)
        s.inverseBinds.push_back(glm::inverse(WorldMatrix(j)));
    skins_.push_back(std::move(s));
    return int(skins_.size()) - 1;
}

void Glb::AddClip(const Clip& clip) {
    clips_.push_back(clip);
}

int Glb::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return int(i);
    return -1;
}

// Climbs from the node to its root, multiplying each ancestor on the left so that it applies after
// its child. A negative index gives the identity. The parent links must not form a loop, or the
// climb would not end.
glm::mat4 Glb::WorldMatrix(int node) const {
    glm::mat4 m(1);
    for (int n = node; n >= 0; n = nodes_[size_t(n)].parent)
        m = Local(nodes_[size_t(n)].position, nodes_[size_t(n)].rotation, nodes_[size_t(n)].scale) *
            m;
    return m;
}

// Builds a fresh model on each call and leaves the builder unchanged, so it can be called again
// after more has been added.
std::vector<unsigned char> Glb::Write() const {
    gl::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "br_character_gen";
    Packer pack(m);

    for (const MaterialDef& def : materials_) {
        gl::Material mat;
        mat.name = def.name;
        mat.pbrMetallicRoughness.baseColorFactor = {def.color.r, def.color.g, def.color.b,
                                                    def.alpha};
        // In glTF's default opaque mode alpha is ignored, so the blend mode has to be set for a
        // translucent colour to show.
        if (def.alpha < 1) mat.alphaMode = "BLEND";
        // glTF's default metallic factor is 1, so leaving this out would turn the characters to
        // metal.
        mat.pbrMetallicRoughness.metallicFactor = 0;
        mat.pbrMetallicRoughness.roughnessFactor = def.roughness;
        mat.emissiveFactor = {def.emissive.r, def.emissive.g, def.emissive.b};
        if (def.unlit) {
            mat.extensions["KHR_materials_unlit"] = gl::Value(gl::Value::Object{});
            // The extension has to be listed in the file's extensionsUsed, and just once however
            // many materials use it. It is not marked as required, so a viewer without it can fall
            // back on the ordinary factors above.
            if (std::find(m.extensionsUsed.begin(), m.extensionsUsed.end(),
                          "KHR_materials_unlit") == m.extensionsUsed.end())
                m.extensionsUsed.push_back("KHR_materials_unlit");
        }
        m.materials.push_back(mat);
    }

    for (const MeshDef& def : meshes_) {
        gl::Mesh mesh;
        mesh.name = def.name;
        for (const MeshPart& part : def.parts) {
            // Works on a copy, because the mirroring below must not reach the stored mesh.
            Geometry g = part.geometry;
            for (glm::vec3& p : g.positions)
                p = Mirror(p);
            for (glm::vec3& n : g.normals)
                n = Mirror(n);
            for (auto& shape : g.shapeDeltas)
                for (glm::vec3& d : shape)
                    d = Mirror(d);
            // Mirroring turns every triangle inside out; swapping two corners turns it back.
            for (size_t t = 0; t + 2 < g.indices.size(); t += 3)
                std::swap(g.indices[t + 1], g.indices[t + 2]);

            gl::Primitive prim;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            prim.material = part.material;
            prim.attributes["POSITION"] = pack.Vec3(g.positions, true);
            prim.attributes["NORMAL"] = pack.Vec3(g.normals, false);
            // Narrows joint numbers to 16 bits, so a skin must stay below 65536 joints. Four of
            // them make 8 bytes per vertex.
            if (!g.joints.empty()) {
                std::vector<uint16_t> joints;
                for (glm::uvec4 j : g.joints)
                    joints.insert(joints.end(),
                                  {uint16_t(j.x), uint16_t(j.y), uint16_t(j.z), uint16_t(j.w)});
                prim.attributes["JOINTS_0"] = pack.Add(
                    joints.data(), joints.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                    TINYGLTF_TYPE_VEC4, g.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
                prim.attributes["WEIGHTS_0"] =
                    pack.Add(g.weights.data(), g.weights.size() * sizeof(glm::vec4),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, g.size(),
                             TINYGLTF_TARGET_ARRAY_BUFFER);
            }
            // Targets are matched to shape names by position. Each is a POSITION accessor too, so
            // it carries bounds of its deltas.
            for (const auto& shape : g.shapeDeltas)
                prim.targets.push_back({{"POSITION", pack.Vec3(shape, true)}});
            prim.indices = pack.Add(g.indices.data(), g.indices.size() * 4,
                                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                    g.indices.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            mesh.primitives.push_back(prim);
        }
        // glTF has no field for morph target names; `targetNames` in the extras is the convention
        // that many tools read. Missing rest weights become 0: three shapes with weights {0.5}
        // give 0.5, 0, 0.
        if (!def.shapeNames.empty()) {
            gl::Value::Array names;
            for (const std::string& n : def.shapeNames)
                names.push_back(gl::Value(n));
            mesh.extras = gl::Value(gl::Value::Object{{"targetNames", gl::Value(names)}});
            for (size_t s = 0; s < def.shapeNames.size(); ++s)
                mesh.weights.push_back(s < def.restWeights.size() ? def.restWeights[s] : 0.0);
        }
        m.meshes.push_back(mesh);
    }

    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& in = nodes_[i];
        gl::Node node;
        node.name = in.name;
        const glm::vec3 t = Mirror(in.position);
        const glm::quat r = Mirror(in.rotation);
        // Properties equal to glTF's defaults are left out. Mirroring a zero yields negative zero,
        // which still compares equal, so an untouched node stays bare.
        if (t != glm::vec3(0)) node.translation = {t.x, t.y, t.z};
        // glTF stores quaternions as x, y, z, w, unlike the w-first constructor.
        if (r != glm::quat(1, 0, 0, 0)) node.rotation = {r.x, r.y, r.z, r.w};
        // Scale is a size along the node's own axes, so a reflection leaves it alone.
        if (in.scale != glm::vec3(1)) node.scale = {in.scale.x, in.scale.y, in.scale.z};
        node.mesh = in.mesh;
        node.skin = in.skin;
        for (float w : in.weights)
            node.weights.push_back(w);
        // Nodes here know their parent while glTF lists children, so the links are inverted by
        // scanning the whole list for each node.
        for (size_t c = 0; c < nodes_.size(); ++c)
            if (nodes_[c].parent == int(i)) node.children.push_back(int(c));
        m.nodes.push_back(node);
    }

    for (const Skin& in : skins_) {
        gl::Skin skin;
        skin.name = in.name;
        skin.joints = in.joints;
        skin.skeleton = in.skeleton;
        std::vector<float> f;
        for (const glm::mat4& ib : in.inverseBinds) {
            const glm::mat4 mm = Mirror(ib);
            // glm stores matrices column by column, as glTF does, so the 16 floats go out without
            // a transpose.
            f.insert(f.end(), glm::value_ptr(mm), glm::value_ptr(mm) + 16);
        }
        skin.inverseBindMatrices = pack.Floats(f, TINYGLTF_TYPE_MAT4, false);
        m.skins.push_back(skin);
    }

    for (const Clip& clip : clips_) {
        gl::Animation anim;
        anim.name = clip.name;
        for (const Track& track : clip.tracks) {
            gl::AnimationSampler s;
            s.interpolation = "LINEAR";
            // glTF requires min and max on key times, and readers commonly take the clip's length
            // from them.
            s.input = pack.Floats(track.times, TINYGLTF_TYPE_SCALAR, true);
            std::vector<float> values;
            if (track.path == Track::Path::Rotation) {
                for (glm::quat q : track.rotations) {
                    // glTF requires unit quaternions for rotation keys.
                    const glm::quat r = Mirror(glm::normalize(q));
                    values.insert(values.end(), {r.x, r.y, r.z, r.w});
                }
                s.output = pack.Floats(values, TINYGLTF_TYPE_VEC4, false);
            } else {
                for (glm::vec3 v : track.vectors) {
                    const glm::vec3 out = track.path == Track::Path::Translation ? Mirror(v) : v;
                    values.insert(values.end(), {out.x, out.y, out.z});
                }
                s.output = pack.Floats(values, TINYGLTF_TYPE_VEC3, false);
            }
            anim.samplers.push_back(s);
            gl::AnimationChannel ch;
            ch.sampler = int(anim.samplers.size()) - 1;
            ch.target_node = track.node;
            ch.target_path = track.path == Track::Path::Rotation      ? "rotation"
                             : track.path == Track::Path::Translation ? "translation"
                                                                      : "scale";
            anim.channels.push_back(ch);
        }
        m.animations.push_back(anim);
    }

    gl::Scene scene;
    scene.name = "Scene";
    // Only roots are listed; the other nodes are reached through their parents' children.
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].parent < 0) scene.nodes.push_back(int(i));
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    m.buffers[0].name = "data";

    std::ostringstream out;
    gl::TinyGLTF writer;
    // The last two flags turn pretty printing off and the binary container on.
    if (!writer.WriteGltfSceneToStream(&m, out, false, true))
        throw std::runtime_error("tinygltf could not write the model");
    const std::string bytes = out.str();
    return {bytes.begin(), bytes.end()};
}

}  // namespace chargen
