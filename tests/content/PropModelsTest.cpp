// The committed breakable props and armour: each loads as the game loads it and is a small
// mesh of flat outward faces in the box its prefab expects, with its markers. Whatever breaks
// comes with pieces that, laid at the whole model's "Piece<i>" markers, fill the whole
// exactly (no gap, no overlap) and list its materials in its order; the worn pieces are
// skinned to the blob's own bone names and rest places.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "support/TestWorld.h"

namespace br {
namespace {

constexpr float kFree = std::numeric_limits<float>::quiet_NaN();  // a side the model may choose
constexpr int kTriangleBudget = 400;

struct PropCase {
    std::string file;  // under models/
    glm::vec3 lo, hi;  // the box the model must fill, about its origin
    int pieces = 0;    // files <file>_<word>_<i>.glb that it breaks into
    std::string word = "";
    std::vector<std::string> markers = {};
    std::vector<ShaderKind> shaders = {};  // per material, when it matters
};

const std::vector<PropCase>& Props() {
    static const std::vector<PropCase> cases = {
        {"props/barrel", {-0.44f, 0, -0.44f}, {0.44f, 1.2f, 0.44f}, 0, "", {"Fuse"}},
        {"props/charge", {-0.3f, -0.3f, -0.3f}, {0.3f, kFree, 0.3f}, 0, "", {"Spark"}},
        {"props/glass_pane",
         {-1.2f, 0, -0.03f},
         {1.2f, 2.0f, 0.03f},
         10,
         "piece",
         {},
         {ShaderKind::Transparent}},
        {"armor/helmet", {-0.437f, kFree, kFree}, {0.437f, kFree, kFree}, 6, "fragment"},
        {"armor/shield", {-0.45f, -0.55f, 0}, {0.45f, 0.55f, kFree}, 6, "fragment"},
        {"armor/shield_glass",
         {-0.45f, -0.55f, 0},
         {0.45f, 0.55f, kFree},
         6,
         "fragment",
         {},
         {ShaderKind::Lit, ShaderKind::Transparent}},
    };
    return cases;
}

std::shared_ptr<Model> Load(const std::string& file) {
    auto loaded = Assets::Get().Load<Model>("models/" + file + ".glb");
    EXPECT_TRUE(loaded.ok()) << file << ": " << (loaded.ok() ? "" : loaded.error());
    return loaded.ok() ? loaded.value() : nullptr;
}

// The volume a closed mesh of outward faces holds, moved by `offset`.
float Volume(const Mesh& mesh, glm::vec3 offset = glm::vec3(0)) {
    double v = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]] + offset,
                        b = mesh.vertices[mesh.indices[t + 1]] + offset,
                        c = mesh.vertices[mesh.indices[t + 2]] + offset;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

// The sub-meshes' materials by shader and colour, in order.
std::vector<std::tuple<ShaderKind, float, float, float, float>> Looks(const Model& model) {
    std::vector<std::tuple<ShaderKind, float, float, float, float>> looks;
    for (const auto& m : model.meshMaterials[0])
        looks.emplace_back(m->shader, m->color.r, m->color.g, m->color.b, m->color.a);
    return looks;
}

// One rigid mesh of flat faces turned outward, small enough for a stage full of them.
void ExpectFlatSolid(const Model& model) {
    EXPECT_TRUE(model.skins.empty());
    ASSERT_EQ(model.meshes.size(), 1u);
    const Mesh& mesh = *model.meshes[0];
    EXPECT_LE(int(mesh.indices.size() / 3), kTriangleBudget);
    int bent = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
                        c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 facing = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(facing), 0) << "triangle " << t / 3 << " has no area";
        for (size_t k = 0; k < 3; ++k)
            bent += glm::dot(mesh.normals[mesh.indices[t + k]], glm::normalize(facing)) < 0.999f;
    }
    EXPECT_EQ(bent, 0) << "corners whose normal is not their face's";
    EXPECT_GT(Volume(mesh), 0) << "the faces look inward: the model is inside out";
}

TEST(PropModels, EachIsAFlatSolidInItsBoxAndItsPiecesFillItExactly) {
    TestWorld world;
    for (const PropCase& c : Props()) {
        SCOPED_TRACE(c.file);
        auto whole = Load(c.file);
        ASSERT_TRUE(whole);
        ExpectFlatSolid(*whole);
        if (whole->meshes.size() != 1) continue;
        const Mesh& mesh = *whole->meshes[0];
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isnan(c.lo[axis])) {
                EXPECT_NEAR(mesh.bounds().min[axis], c.lo[axis], 0.02f) << "axis " << axis;
            }
            if (!std::isnan(c.hi[axis])) {
                EXPECT_NEAR(mesh.bounds().max[axis], c.hi[axis], 0.02f) << "axis " << axis;
            }
        }
        for (const std::string& marker : c.markers)
            EXPECT_GE(whole->FindNode(marker), 0) << "marker " << marker;
        for (size_t m = 0; m < c.shaders.size(); ++m) {
            ASSERT_LT(m, whole->meshMaterials[0].size());
            EXPECT_EQ(whole->meshMaterials[0][m]->shader, c.shaders[m]) << "material " << m;
        }

        float volume = 0;
        for (int i = 0; i < c.pieces; ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            auto piece = Load(c.file + "_" + c.word + "_" + std::to_string(i));
            ASSERT_TRUE(piece);
            ExpectFlatSolid(*piece);
            const int marker = whole->FindNode("Piece" + std::to_string(i));
            ASSERT_GE(marker, 0);
            const glm::vec3 at = whole->nodes[size_t(marker)].position;
            const Bounds& b = piece->meshes[0]->bounds();
            EXPECT_LT(glm::length(b.center()), 1e-3f) << "the origin is the piece's middle";
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(b.min + at, mesh.bounds().min - 1e-3f)) &&
                        glm::all(glm::lessThanEqual(b.max + at, mesh.bounds().max + 1e-3f)))
                << "laid at its marker, the piece sticks out of the whole";
            EXPECT_EQ(Looks(*piece), Looks(*whole));
            volume += Volume(*piece->meshes[0], at);
        }
        if (c.pieces > 0) {
            EXPECT_NEAR(volume, Volume(mesh), 1e-3f * Volume(mesh))
                << "the pieces leave a gap or overlap";
            EXPECT_LT(whole->FindNode("Piece" + std::to_string(c.pieces)), 0) << "more pieces";
        }
    }
}

// Only the glass is blended: the armour fades in the glass shield's second material by its
// index, and nothing else may show what is behind it.
TEST(PropModels, OnlyTheGlassIsSeeThrough) {
    TestWorld world;
    for (const char* file : {"armor/helmet", "armor/shield", "props/barrel", "props/charge"}) {
        auto model = Load(file);
        ASSERT_TRUE(model);
        for (const auto& m : model->materials)
            EXPECT_NE(m->shader, ShaderKind::Transparent) << file;
    }
}

glm::vec3 RestWorld(const Model& model, int node) {
    glm::mat4 m(1);
    for (int n = node; n >= 0; n = model.nodes[size_t(n)].parent) {
        const Model::Node& at = model.nodes[size_t(n)];
        m = glm::translate(glm::mat4(1), at.position) * glm::mat4_cast(at.rotation) *
            glm::scale(glm::mat4(1), at.scale) * m;
    }
    return glm::vec3(m[3]);
}

// What is worn is skinned to bones that carry the blob's names and stand where the blob's
// do, so binding by name puts it on any blob; the dummy's bones are the ones its ragdoll
// names.
TEST(PropModels, SkinnedPiecesUseTheirSkeletonsNames) {
    TestWorld world;
    auto blob = Load("blob");
    ASSERT_TRUE(blob);
    struct SkinCase {
        std::string file;
        std::vector<std::string> bones;
        const Model* restsLike;
    };
    for (const SkinCase& c :
         {SkinCase{"armor/chest_plate", {"Pelvis", "Spine", "Chest"}, blob.get()},
          SkinCase{"armor/chest_plate_big", {"Pelvis", "Spine", "Chest"}, nullptr},
          SkinCase{"props/dummy", {"Base", "Body", "Head", "ArmL", "ArmR"}, nullptr}}) {
        SCOPED_TRACE(c.file);
        auto model = Load(c.file);
        ASSERT_TRUE(model);
        ASSERT_EQ(model->skins.size(), 1u);
        std::vector<std::string> bones;
        for (int joint : model->skins[0].joints)
            bones.push_back(model->nodes[size_t(joint)].name);
        EXPECT_EQ(bones, c.bones);
        if (c.restsLike)
            for (const std::string& bone : c.bones) {
                const int theirs = c.restsLike->FindNode(bone);
                ASSERT_GE(theirs, 0) << bone;
                EXPECT_LT(glm::distance(RestWorld(*model, model->FindNode(bone)),
                                        RestWorld(*c.restsLike, theirs)),
                          1e-4f)
                    << bone;
            }
        int triangles = 0;
        for (const auto& mesh : model->meshes)
            triangles += int(mesh->indices.size() / 3);
        EXPECT_LE(triangles, 2 * kTriangleBudget);
    }
}

}  // namespace
}  // namespace br
