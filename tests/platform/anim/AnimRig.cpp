/*
 * Builds a small animated model in memory and returns it as the bytes of a binary glTF file. All
 * numbers go through one helper into a single buffer, and meshes and clips refer to them by
 * accessor index. Nodes are also referred to by index, so their order in the model must match the
 * numbers used by the children lists and the clips.
 */
#include "platform/anim/AnimRig.h"

#include <tiny_gltf.h>

#include <sstream>

namespace br::test {
namespace {

namespace gl = tinygltf;

// Appends the data to buffer 0, which must already exist, and returns the new accessor's index.
// The count is in elements, not floats: nine floats of VEC3 make 3. Callers rely on the new
// accessor being the last one.
int AddFloats(gl::Model& m, const std::vector<float>& data, int type, size_t count) {
    gl::Buffer& buffer = m.buffers[0];
    // glTF requires float data to start at a multiple of 4 bytes, so the offset is taken after the
    // padding.
    while (buffer.data.size() % 4)
        buffer.data.push_back(0);
    gl::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.data.size();
    view.byteLength = data.size() * sizeof(float);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    buffer.data.insert(buffer.data.end(), bytes, bytes + view.byteLength);
    m.bufferViews.push_back(view);
    gl::Accessor a;
    a.bufferView = int(m.bufferViews.size() - 1);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.type = type;
    a.count = count;
    m.accessors.push_back(a);
    return int(m.accessors.size() - 1);
}

void AddClip(gl::Model& m, const std::string& name, int node, const std::string& path,
             const std::vector<float>& times, const std::vector<float>& values,
             const std::string& interpolation = "LINEAR") {
    gl::Animation anim;
    anim.name = name;
    gl::AnimationSampler s;
    s.input = AddFloats(m, times, TINYGLTF_TYPE_SCALAR, times.size());
    // Must come before the values are added, while the time accessor is still last. Times have to
    // be non-empty and ascending, as the first and last serve as minimum and maximum.
    m.accessors.back().minValues = {times.front()};
    m.accessors.back().maxValues = {times.back()};
    const int type = path == "translation" ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_SCALAR;
    s.output =
        AddFloats(m, values, type, type == TINYGLTF_TYPE_VEC3 ? values.size() / 3 : values.size());
    s.interpolation = interpolation;
    anim.samplers.push_back(s);
    gl::AnimationChannel ch;
    ch.sampler = 0;
    ch.target_node = node;
    ch.target_path = path;
    anim.channels.push_back(ch);
    m.animations.push_back(anim);
}

}  // namespace

std::vector<unsigned char> AnimRigGlb() {
    gl::Model m;
    m.asset.version = "2.0";
    m.buffers.resize(1);

    gl::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.attributes["POSITION"] = AddFloats(m, {0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3, 3);
    m.accessors.back().minValues = {0, 0, 0};
    m.accessors.back().maxValues = {1, 1, 0};
    for (int shape = 0; shape < 2; ++shape) {
        p.targets.push_back({{"POSITION", AddFloats(m, {0, 0, 0.1f, 0, 0, 0.1f, 0, 0, 0.1f},
                                                    TINYGLTF_TYPE_VEC3, 3)}});
        m.accessors.back().minValues = {0, 0, 0.1};
        m.accessors.back().maxValues = {0, 0, 0.1};
    }
    gl::Mesh mesh;
    mesh.name = "Body";
    mesh.primitives.push_back(p);
    mesh.weights = {0, 0};
    // glTF has no field of its own for morph target names; by convention they go in the mesh
    // extras, in target order.
    mesh.extras = gl::Value(gl::Value::Object{
        {"targetNames", gl::Value(gl::Value::Array{gl::Value(std::string("Inflate")),
                                                   gl::Value(std::string("Squash"))})}});
    m.meshes.push_back(mesh);

    gl::Node rig, root, upper, lower, hand, body;
    rig.name = "Rig";
    rig.children = {1, 5};
    root.name = "Root";
    root.children = {2};
    upper.name = "Upper";
    upper.translation = {0, 1, 0};
    upper.children = {3};
    lower.name = "Lower";
    lower.translation = {0, 1, 0};
    lower.children = {4};
    hand.name = "Hand";
    hand.translation = {0, 1, 0};
    body.name = "Body";
    body.mesh = 0;
    // The position here is the index used elsewhere: 1 is Root, 5 is Body. At rest the Hand is 3
    // up, one unit from each joint.
    m.nodes = {rig, root, upper, lower, hand, body};
    gl::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    AddClip(m, "A", 1, "translation", {0, 1}, {0, 0, 0, 0, 0, 0});
    // A holds z 0 and B holds z 10, so an even blend of the two gives 5.
    AddClip(m, "B", 1, "translation", {0, 1}, {0, 0, 10, 0, 0, 10});
    AddClip(m, "Move", 1, "translation", {0, 1}, {0, 0, 0, 0, 0, 1});
    // Two weights for each key: the first shape goes from 0 to 1 while the second stays at 0.3.
    AddClip(m, "Shape", 5, "weights", {0, 1}, {0, 0.3f, 1, 0.3f});
    // STEP holds each value until the next key, so z jumps from 0 to 4 at 0.5.
    AddClip(m, "Steps", 1, "translation", {0, 0.5f, 1}, {0, 0, 0, 0, 0, 4, 0, 0, 4}, "STEP");
    // CUBICSPLINE stores an in-tangent, a value and an out-tangent for each key: z goes from 0 to
    // 2 with flat tangents and passes 1 halfway.
    AddClip(m, "Swing", 1, "translation", {0, 1},
            {0, 0, 0, 0, 0, 0, 0, 0, 0,  //
             0, 0, 0, 0, 0, 2, 0, 0, 0},
            "CUBICSPLINE");

    gl::TinyGLTF writer;
    std::ostringstream out;
    writer.WriteGltfSceneToStream(&m, out, false, true);
    const std::string bytes = out.str();
    return {bytes.begin(), bytes.end()};
}

}  // namespace br::test
