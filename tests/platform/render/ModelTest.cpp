/*
 * Builds a tiny skinned glTF model in memory, saves it as a binary file and checks what the engine
 * makes of it. SkinnedQuad describes the model with the help of AddAccessor, and the fixture
 * writes it to a fresh folder before the world starts. The tests then load it through Assets,
 * compare the mesh data after the change of axes, move its vertices by blend shape and bone, and
 * damage the file to see the refusal. Expected numbers follow from the quad's corners, so changing
 * SkinnedQuad means changing the tests as well.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <tiny_gltf.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/render/Model.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

namespace br {
namespace {

namespace gl = tinygltf;

// Appends raw data as a buffer view and an accessor over it; returns the accessor.
template <class T>
int AddAccessor(gl::Model& m, const std::vector<T>& data, int type, int componentType,
                size_t count) {
    // All data goes into buffer 0, so the caller must have created it.
    gl::Buffer& buffer = m.buffers[0];
    // glTF wants data aligned to its component size, and four bytes suit both floats and shorts.
    // Three 16-bit indices, for example, would take 6 bytes and get two zeros before the next
    // view.
    while (buffer.data.size() % 4)
        buffer.data.push_back(0);
    gl::BufferView view;
    view.buffer = 0;
    // Read after the padding and before the insert, so it is exactly where the new bytes begin.
    view.byteOffset = buffer.data.size();
    view.byteLength = data.size() * sizeof(T);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    buffer.data.insert(buffer.data.end(), bytes, bytes + view.byteLength);
    m.bufferViews.push_back(view);
    gl::Accessor a;
    a.bufferView = int(m.bufferViews.size() - 1);
    a.componentType = componentType;
    a.type = type;
    // Counts elements, not scalars: twelve floats of VEC3 positions are 4.
    a.count = count;
    m.accessors.push_back(a);
    return int(m.accessors.size() - 1);
}

// A quad one unit tall standing in the glTF XY plane and facing +Z: its bottom edge bound to
// the bone "Root", its top edge to "Top" (one unit up), and one blend shape, "Inflate", that
// pushes its right-hand corners further right.
gl::Model SkinnedQuad() {
    gl::Model m;
    m.asset.version = "2.0";
    m.buffers.resize(1);
    const std::vector<float> positions = {-0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 1, 0, -0.5f, 1, 0};
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // Four joints per vertex, with weights to match. The numbers index the skin's joint list, not
    // the nodes: 0 is Root and 1 is Top.
    const std::vector<uint16_t> joints = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const std::vector<float> weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Both triangles run counter-clockwise seen from +Z, which agrees with the normals.
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    const std::vector<float> inflate = {0, 0, 0, 0.25f, 0, 0, 0.25f, 0, 0, 0, 0, 0};
    std::vector<float> bind(32);
    // Inverse bind matrices take a vertex from model space into its bone's space. Top stands at y
    // = 1, so its matrix moves down by one: a corner at y = 1 becomes 0 there, and the bone's own
    // position lifts it back to 1.
    const glm::mat4 root(1), top = glm::translate(glm::mat4(1), glm::vec3(0, -1, 0));
    // Each matrix is 16 floats, or 64 bytes; glm stores columns first, as glTF does.
    std::memcpy(bind.data(), glm::value_ptr(root), 64);
    std::memcpy(bind.data() + 16, glm::value_ptr(top), 64);

    gl::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.attributes["POSITION"] =
        AddAccessor(m, positions, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, 4);
    // glTF requires bounds on position data. They go on the accessor added last, so these lines
    // must directly follow the call that made it.
    m.accessors.back().minValues = {-0.5, 0, 0};
    m.accessors.back().maxValues = {0.5, 1, 0};
    p.attributes["NORMAL"] =
        AddAccessor(m, normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, 4);
    p.attributes["JOINTS_0"] =
        AddAccessor(m, joints, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 4);
    p.attributes["WEIGHTS_0"] =
        AddAccessor(m, weights, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, 4);
    p.indices =
        AddAccessor(m, indices, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 6);
    // The target stores offsets from the base positions, not positions: 0.25 in x for corners 1
    // and 2, nothing for the others.
    p.targets.push_back({{"POSITION", AddAccessor(m, inflate, TINYGLTF_TYPE_VEC3,
                                                  TINYGLTF_COMPONENT_TYPE_FLOAT, 4)}});
    m.accessors.back().minValues = {0, 0, 0};
    m.accessors.back().maxValues = {0.25, 0, 0};
    p.material = 0;

    gl::Material material;
    material.name = "Jelly";
    material.pbrMetallicRoughness.baseColorFactor = {1, 0.4, 0.7, 1};
    m.materials.push_back(material);

    gl::Mesh mesh;
    mesh.name = "Body";
    mesh.primitives.push_back(p);
    // glTF has no field for the names of blend shapes; by convention they sit in the mesh's
    // extras, in the order of the targets.
    mesh.extras = gl::Value(gl::Value::Object{
        {"targetNames", gl::Value(gl::Value::Array{gl::Value(std::string("Inflate"))})}});
    m.meshes.push_back(mesh);

    gl::Skin skin;
    // These are indices into the node list filled below, where Root is 1 and Top is 2.
    skin.joints = {1, 2};
    skin.inverseBindMatrices =
        AddAccessor(m, bind, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, 2);
    m.skins.push_back(skin);

    gl::Node blob, rootBone, topBone, body;
    blob.name = "Blob";
    // Children are node indices too: Blob holds Root and Body, and Root holds Top.
    blob.children = {1, 3};
    rootBone.name = "Root";
    rootBone.children = {2};
    topBone.name = "Top";
    topBone.translation = {0, 1, 0};
    body.name = "Body";
    body.mesh = 0;
    body.skin = 0;
    // The nodes are copied here, so they must be complete by now, and their order has to match the
    // indices used above.
    m.nodes = {blob, rootBone, topBone, body};
    gl::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    return m;
}

class ModelTest : public ::testing::Test {
protected:
    // One folder per test and process: CTest runs the cases of a suite side by side.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("br-model-test-" + std::to_string(getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<TestWorld> world;

    void SetUp() override {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "models");
        std::ofstream(root / "project.json") << R"({"scenes": ["scenes/Empty.json"]})";
        gl::Model model = SkinnedQuad();
        gl::TinyGLTF writer;
        // The flags embed images and buffers, skip pretty printing and choose the binary form. A
        // failed assertion in SetUp keeps the test body from running without a model.
        ASSERT_TRUE(writer.WriteGltfSceneToFile(&model, (root / "models/blob.glb").string(), true,
                                                true, false, true));
        world = std::make_unique<TestWorld>(TestWorld::Options{.assets = root, .boot = false});
        world->engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullBackend>()));
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(root);
    }
};

TEST_F(ModelTest, AGlbLoadsWithItsSkinBlendShapeAndMaterialInTheEnginesSpace) {
    auto loaded = Assets::Get().Load<Model>("models/blob.glb");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const Model& model = *loaded.value();
    ASSERT_EQ(model.meshes.size(), 1u);
    const Mesh& mesh = *model.meshes[0];
    EXPECT_EQ(mesh.name, "Body");
    EXPECT_EQ(mesh.vertexCount(), 4);
    ASSERT_EQ(mesh.boneWeights.size(), 4u);
    EXPECT_EQ(mesh.bindposes.size(), 2u);
    // The index counts within the skin's joints, so Top is 1 here although it is node 2.
    EXPECT_EQ(mesh.boneWeights[2].bones[0], 1) << "the top corners follow the second joint";
    ASSERT_EQ(mesh.blendShapeCount(), 1);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Inflate"), 0);
    ASSERT_EQ(model.skins.size(), 1u);
    EXPECT_EQ(model.skins[0].joints, (std::vector<int>{1, 2}));
    ASSERT_EQ(model.meshMaterials[0].size(), 1u);
    EXPECT_NEAR(model.meshMaterials[0][0]->color.g, 0.4f, 1e-6f);

    // glTF's +X is the engine's -X; a triangle still faces the way its normals say.
    EXPECT_EQ(mesh.vertices[1], glm::vec3(-0.5f, 0, 0));
    // Offsets have to be mirrored along with the positions, or the shape would push the corners
    // inwards.
    EXPECT_EQ(mesh.blendShapes[0].deltaVertices[1], glm::vec3(-0.25f, 0, 0));
    // Mirroring X turns triangles over. Corners 0, 1, 2 would give edges (-1, 0, 0) and (-1, 1,
    // 0), whose cross product points to -Z against the +Z normal, so the order of the corners must
    // be reversed as well.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        glm::vec3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
                  c = mesh.vertices[mesh.indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[t]]), 0);
    }
}

TEST_F(ModelTest, TheBlendShapeAndTheBonesMoveTheVertices) {
    auto* holder = GameObject::Create("Holder");
    holder->AddComponent<ModelInstance>()->SetModel(
        Assets::Get().Load<Model>("models/blob.glb").value());
    world->Step();
    auto* blob = holder->transform()->Find("Blob");
    ASSERT_NE(blob, nullptr) << "the model's nodes are built under the instance";
    auto* skinned = blob->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    ASSERT_EQ(skinned->bones.size(), 2u);
    // The bones keep the order of the skin's joints, as the vertex weights refer to them by
    // position.
    EXPECT_EQ(skinned->bones[1]->gameObject()->name, "Top");
    const int inflate = skinned->GetBlendShapeIndex("Inflate");
    ASSERT_EQ(inflate, 0);
    EXPECT_EQ(skinned->GetBlendShapeIndex("Deflate"), -1);

    std::vector<glm::vec3> rest, inflated, half, bent;
    skinned->BakeMesh(rest);
    ASSERT_EQ(rest.size(), 4u);
    EXPECT_NEAR(rest[2].y, 1, 1e-5f) << "the rest pose is the bind pose";

    // Weights run from 0 to 100, so 50 gives half the offset: 0.125 of 0.25, negative because X is
    // mirrored.
    skinned->SetBlendShapeWeight(inflate, 100);
    skinned->BakeMesh(inflated);
    skinned->SetBlendShapeWeight(inflate, 50);
    skinned->BakeMesh(half);
    for (int i : {1, 2}) {
        EXPECT_NEAR(inflated[size_t(i)].x - rest[size_t(i)].x, -0.25f, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(half[size_t(i)].x - rest[size_t(i)].x, -0.125f, 1e-5f) << "vertex " << i;
    }
    EXPECT_EQ(inflated[0], rest[0]) << "corners the shape leaves alone stay";

    // The shape is switched off again so that the bone alone accounts for the next result.
    skinned->SetBlendShapeWeight(inflate, 0);
    // Top rises from 1 to 1.5. A top corner sits at 0 in that bone's space, so it ends at 1.5,
    // while the bottom corners hang on Root and stay.
    skinned->bones[1]->Translate({0, 0.5f, 0}, Space::World);
    skinned->BakeMesh(bent);
    EXPECT_NEAR(bent[2].y, 1.5f, 1e-5f) << "the top follows its bone";
    EXPECT_NEAR(bent[0].y, 0, 1e-5f) << "the bottom stays with the root";
}

TEST_F(ModelTest, ABrokenFileIsRefusedWithItsName) {
    const auto full = root / "models/blob.glb";
    auto size = std::filesystem::file_size(full);
    // Half the file still begins with a valid header but lacks the data it announces; the text
    // file below fails at the header itself.
    std::filesystem::resize_file(full, size / 2);
    auto loaded = Assets::Get().Load<Model>("models/blob.glb");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("blob.glb"), std::string::npos) << loaded.error();

    std::ofstream(root / "models/text.glb") << "not a model at all";
    auto text = Assets::Get().Load<Model>("models/text.glb");
    ASSERT_FALSE(text.ok());
    EXPECT_NE(text.error().find("text.glb"), std::string::npos) << text.error();
}

}  // namespace
}  // namespace br
