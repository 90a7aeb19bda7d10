// The committed trap props: each loads as the game loads it, is a small static mesh of flat
// faces turned outward, fills the box its prefab places and animates it by, and carries the
// marker nodes the prefabs line their parts up on. The button is drawn through the real
// renderer: its face looks down -Z and is the part its pressed material lights.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "support/TestWorld.h"

namespace br {
namespace {

constexpr float kFree = std::numeric_limits<float>::quiet_NaN();  // a side the props may choose
constexpr int kTriangleBudget = 400;  // a stage draws a dozen of these on software GL

struct PropCase {
    std::string file;
    glm::vec3 lo, hi;  // the box the model must fill, about its pivot
    std::vector<std::string> markers = {};
};

const std::vector<PropCase>& Props() {
    static const std::vector<PropCase> cases = {
        {"button_pedestal", {-0.2f, 0, kFree}, {0.2f, 1.1f, kFree}, {"ButtonMount", "LeverMount"}},
        {"button", {-0.32f, -0.32f, -0.12f}, {0.32f, 0.32f, 0}},
        {"button_lever", {kFree, kFree, kFree}, {kFree, 0.65f, kFree}},
        {"knife_slot", {-1.6f, 0, -1.8f}, {1.6f, 0.12f, 1.8f}, {"Axle"}},
        {"knife_blade", {-1.5f, -0.05f, -1.6f}, {1.5f, 0.05f, 1.6f}},
        {"axe_post", {-0.25f, 0, -0.25f}, {0.25f, 0.6f, 0.25f}, {"Hinge"}},
        {"axe_blade", {kFree, kFree, kFree}, {kFree, 4.0f, kFree}},
        {"hammer_post", {-0.35f, 0, -0.35f}, {0.35f, 0.6f, 0.35f}, {"Hinge"}},
        {"hammer_head", {-0.4f, kFree, -0.5f}, {0.4f, 4.0f, 0.5f}},
        {"press_frame", {-1.3f, 0, -0.8f}, {1.3f, 2.2f, 0}, {"RamMount"}},
        {"press_plate", {-1.2f, -1.0f, 0}, {1.2f, 1.0f, 10.0f}},
        {"spike_base", {-1.3f, 0, -1.3f}, {1.3f, 0.08f, 1.3f}},
        {"spike", {-1.2f, 0, -1.2f}, {1.2f, 1.0f, 1.2f}},
        {"cannon_base", {-0.6f, 0, kFree}, {0.6f, 0.9f, kFree}, {"Trunnion"}},
        {"cannon_barrel", {-0.45f, -0.45f, -0.6f}, {0.45f, 0.45f, 1.4f}, {"Muzzle"}},
        {"cannon_ball", {-0.3f, -0.3f, -0.3f}, {0.3f, 0.3f, 0.3f}},
        {"fan_body", {-1.2f, -1.2f, -0.4f}, {1.2f, 1.2f, 0.4f}},
        {"fan_propeller", {-1.1f, -1.1f, kFree}, {1.1f, 1.1f, kFree}},
    };
    return cases;
}

std::shared_ptr<Model> LoadProp(const std::string& file) {
    auto loaded = Assets::Get().Load<Model>("models/traps/" + file + ".glb");
    EXPECT_TRUE(loaded.ok()) << file << ": " << (loaded.ok() ? "" : loaded.error());
    return loaded.ok() ? loaded.value() : nullptr;
}

Transform* FindDeep(Transform* t, const std::string& name) {
    if (t->gameObject()->name == name) return t;
    for (Transform* c : t->children())
        if (Transform* found = FindDeep(c, name)) return found;
    return nullptr;
}

TEST(TrapModels, EachIsASmallStaticMeshOfFlatOutwardFaces) {
    TestWorld world;
    for (const PropCase& c : Props()) {
        SCOPED_TRACE(c.file);
        auto model = LoadProp(c.file);
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->skins.empty());
        EXPECT_TRUE(model->animations.empty());
        // One mesh, so a prefab's mesh filter names the file alone.
        ASSERT_EQ(model->meshes.size(), 1u);
        const Mesh& mesh = *model->meshes[0];
        EXPECT_LE(int(mesh.indices.size() / 3), kTriangleBudget);
        for (const auto& m : model->materials) {
            EXPECT_FALSE(m->mainTexture);
            EXPECT_EQ(m->shader, ShaderKind::Lit);
        }

        const glm::vec3 centre = mesh.bounds().center();
        int bent = 0;
        float outward = 0;
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
            const glm::vec3 a = mesh.vertices[i[0]], b = mesh.vertices[i[1]],
                            cc = mesh.vertices[i[2]];
            const glm::vec3 facing = glm::cross(b - a, cc - a);
            ASSERT_GT(glm::length(facing), 0) << "triangle " << t / 3 << " has no area";
            // Flat: every corner carries the normal of the side the triangle faces.
            for (uint32_t k : i)
                bent += glm::dot(mesh.normals[k], glm::normalize(facing)) < 0.999f;
            outward += glm::dot(facing, (a + b + cc) / 3.0f - centre);
        }
        EXPECT_EQ(bent, 0) << "corners whose normal is not their face's";
        EXPECT_GT(outward, 0) << "the faces look inward: the model is inside out";

        const glm::vec3 lo = mesh.bounds().min, hi = mesh.bounds().max;
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isnan(c.lo[axis])) {
                EXPECT_NEAR(lo[axis], c.lo[axis], 0.03f) << "axis " << axis;
            }
            if (!std::isnan(c.hi[axis])) {
                EXPECT_NEAR(hi[axis], c.hi[axis], 0.03f) << "axis " << axis;
            }
        }
        for (const std::string& marker : c.markers)
            EXPECT_GE(model->FindNode(marker), 0) << "marker " << marker;
    }
}

// The prefabs stand the button on the pedestal's mount and spawn the ball at the barrel's
// muzzle: the mount must face the fighter coming from -Z and the muzzle the barrel's way.
TEST(TrapModels, MarkersFaceTheWayThePartsGo) {
    TestWorld world;
    auto pedestal = LoadProp("button_pedestal");
    auto barrel = LoadProp("cannon_barrel");
    ASSERT_TRUE(pedestal && barrel);
    GameObject* p = pedestal->Instantiate(nullptr);
    Transform* mount = FindDeep(p->transform(), "ButtonMount");
    ASSERT_TRUE(mount);
    const glm::vec3 face = -mount->forward();  // the button's face looks down its -Z
    EXPECT_GT(face.y, 0.5f);
    EXPECT_LT(face.z, -0.5f);
    EXPECT_GT(mount->position().y, 0.9f) << "on the head, not inside the post";

    GameObject* b = barrel->Instantiate(nullptr);
    Transform* muzzle = FindDeep(b->transform(), "Muzzle");
    ASSERT_TRUE(muzzle);
    EXPECT_GT(muzzle->forward().z, 0.99f);
    EXPECT_NEAR(muzzle->position().z, barrel->meshes[0]->bounds().max.z, 0.02f);
}

// Seen from the fighter's side the button is a red face in a white rim; from behind it shows
// the rim. Its first material is the face's, so swapping it (as a pressed button does)
// relights the face.
TEST(TrapModels, TheButtonFacesMinusZAndItsFirstMaterialIsTheFace) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    auto* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f);
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(50, -30, 0))));
    sun->AddComponent<Light>();
    auto* button = GameObject::Create("Button");
    LoadProp("button")->Instantiate(button->transform());
    auto* renderer =
        FindDeep(button->transform(), "Button Mesh")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);

    const auto centreSeenFrom = [&](float z) {
        cam->transform()->SetPosition({0, 0, z});
        cam->transform()->SetForward({0, 0, -z});
        auto frame = r.Frame();
        EXPECT_TRUE(frame);
        const glm::vec3 at = camera->WorldToScreenPoint({0.06f, 0.1f, 0});
        return frame ? RenderWorld::At(*frame, int(at.x), int(at.y)) : Color();
    };
    const Color front = centreSeenFrom(-2);
    EXPECT_GT(front.r, 0.5f);
    EXPECT_LT(front.g, front.r * 0.5f) << "red from the front";
    const Color back = centreSeenFrom(2);
    EXPECT_NEAR(back.r, back.g, 0.1f) << "the white rim (in shade) from behind, not red";
    EXPECT_GT(back.g, 0.3f);

    auto pressed = std::make_shared<Material>();
    pressed->color = Color(0.2f, 0.9f, 0.3f);
    renderer->SetSharedMaterial(pressed);
    const Color lit = centreSeenFrom(-2);
    EXPECT_GT(lit.g, lit.r) << "the pressed material lights the face";
}

}  // namespace
}  // namespace br
