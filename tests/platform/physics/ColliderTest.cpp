/*
 * Checks what colliders are made of and how they behave: their world triangles, broken meshes,
 * materials, debug lines and the fields read from content files. The tests on PhysicsTest build
 * shapes in code, step the physics and measure the outcome by geometry or position rather than by
 * inner state. The content test stands apart: it writes JSON to a temporary folder, loads it
 * through a world of its own and compares the components that come out.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/util/Log.h"
#include "platform/util/Rotation.h"

namespace br {
namespace {

using ColliderTest = PhysicsTest;

// Adds up half the length of the cross product of two edges per triangle: corners (0,0,0), (1,0,0)
// and (0,1,0) give 1 / 2 = 0.5. Lengths have no sign, so triangles facing the wrong way count too;
// facing is tested apart. The number of indices must be a multiple of three, or the last round
// reads past the end.
float Area(const std::vector<glm::vec3>& v, const std::vector<int>& i) {
    float area = 0;
    for (size_t t = 0; t < i.size(); t += 3)
        area += glm::length(glm::cross(v[size_t(i[t + 1])] - v[size_t(i[t])],
                                       v[size_t(i[t + 2])] - v[size_t(i[t])])) /
                2;
    return area;
}

TEST_F(ColliderTest, WorldTrianglesCoverTheShapeWithFrontsFacingOut) {
    struct Case {
        const char* name;
        std::function<Collider*()> make;
        size_t triangles;  // 0: a tessellation of any count
        float area;        // of the exact shape; a tessellation comes a little under
        glm::vec3 inside;  // a point inside, for the facing test
    };
    // Away from the origin, so that triangles left in local space would fail the facing and
    // closest point checks.
    const glm::vec3 at(3, 1, -2);
    const Case cases[] = {
        {"box turned and scaled",
         [&] {
             // Size (1, 2, 3) under scale (2, 1, 1) makes a 2 x 2 x 3 box, so the area is 2 * (4 +
             // 6 + 6) = 32. The turn changes no area.
             auto* box = Box("Box", at, {1, 2, 3});
             box->transform()->SetRotation(Euler(30, 45, 0));
             box->transform()->SetLocalScale({2, 1, 1});
             return box;
         },
         12, 2 * (2 * 2 + 2 * 3 + 2 * 3), at},
        {"sphere", [&] { return Ball("Ball", at, 1); }, 0, 4 * Mathf::PI, at},
        {"capsule",
         [&] {
             // Keeps its default size. The expected area is two half spheres of radius 0.5, which
             // give pi, plus a tube of length 1, which gives another pi.
             auto* c = Object("Capsule", at)->AddComponent<CapsuleCollider>();
             c->direction = CapsuleDirection::X;
             return c;
         },
         0, 4 * Mathf::PI * 0.25f + 2 * Mathf::PI * 0.5f, at},
        {"mesh cube, mirrored",
         [&] {
             auto* m = Object("Cube", at)->AddComponent<MeshCollider>();
             m->shape = MeshShape::Cube;
             // A negative scale turns the winding of triangles over. Unless their corners are put
             // back in order, each would face in and fail the test below.
             m->transform()->SetLocalScale({-1, 1, 1});
             return m;
         },
         12, 6, at},
    };
    for (const Case& c : cases) {
        Collider* collider = c.make();
        // One vertex and one triangle stand in the lists beforehand, so a collider that clears
        // them or numbers its vertices from 0 is caught.
        std::vector<glm::vec3> vertices{glm::vec3(99)};  // appended after what is there
        std::vector<int> indices{0, 0, 0};
        collider->AppendWorldTriangles(vertices, indices);
        // Drops the triangle put in beforehand, leaving only the collider's own. The vertex stays,
        // since the new indices are counted with it in place.
        indices.erase(indices.begin(), indices.begin() + 3);
        ASSERT_EQ(indices.size() % 3, 0u) << c.name;
        if (c.triangles) {
            EXPECT_EQ(indices.size() / 3, c.triangles) << c.name;
        }
        for (int i : indices)
            ASSERT_GE(i, 1) << c.name << ": indices count from what was there";
        float area = Area(vertices, indices);
        // The upper bound leaves room for rounding only. The lower one allows for flat triangles
        // cutting inside a round surface, but not for a missing side.
        EXPECT_LE(area, c.area * 1.001f) << c.name;
        EXPECT_GE(area, c.area * 0.9f) << c.name;
        for (size_t t = 0; t < indices.size(); t += 3) {
            glm::vec3 a = vertices[size_t(indices[t])], b = vertices[size_t(indices[t + 1])],
                      d = vertices[size_t(indices[t + 2])];
            // Points out of the triangle's front. Its dot product with the way from the inside
            // point to the triangle's middle is positive when the front faces out, which holds as
            // a test because these shapes are convex.
            glm::vec3 front = glm::cross(b - a, d - a);
            ASSERT_GT(glm::dot(front, (a + b + d) / 3.0f - c.inside), 0)
                << c.name << ": triangle " << t / 3 << " faces in";
            EXPECT_LT(glm::distance(collider->ClosestPoint(a), a), 1e-3f)
                << c.name << ": corners lie on the collider";
        }
        // The cases share one position, so the last shape is removed before the next is made.
        DestroyImmediate(collider->gameObject());
    }
}

TEST_F(ColliderTest, AMeshWithBrokenIndicesSaysWhereAndStaysOutOfTheWorld) {
    std::vector<std::string> lines;
    // The listener writes into a local vector, so it must be removed before the test ends.
    int token = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
    auto* mesh = Object("Ramp", {0, 0, 5})->AddComponent<MeshCollider>();
    // Three vertices allow indices 0 to 2. The 3 stands at place 2 of the index list, which is the
    // "indices/2" the message must name.
    mesh->SetMesh({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}, {0, 1, 3});
    FixedSteps(1);
    Log::RemoveListener(token);
    // The step count must not matter: the message comes once for a broken mesh, not once for every
    // attempt to build it.
    ASSERT_EQ(lines.size(), 1u) << "an empty mesh waits quietly; a broken one says so once";
    EXPECT_NE(lines.back().find("Ramp"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("indices/2"), std::string::npos) << lines.back();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));

    mesh->SetMesh({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}, {0, 1, 2});  // mended while playing
    FixedSteps(1);
    RaycastHit hit;
    // The triangle covers the part of the square where y is above x, and (-0.5, 0.2) lies well
    // within it. Its winding faces -Z, towards the ray.
    ASSERT_TRUE(Physics::Raycast({-0.5f, 0.2f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_EQ(hit.triangleIndex, 0);
}

TEST_F(ColliderTest, MaterialsMakeABallBounceAndABoxSlideOrStick) {
    auto slope = Box("Slope", {0, 0, 0}, {20, 1, 20});
    slope->transform()->SetRotation(Euler(0, 0, 20));  // 20 degrees: steeper than ice, not rubber
    auto ice = std::make_shared<PhysicMaterial>();
    ice->friction = 0;
    // Taking the lower of the two frictions keeps the contact at 0 whatever the slope itself has.
    ice->frictionCombine = PhysicMaterialCombine::Minimum;
    auto rubber = std::make_shared<PhysicMaterial>();
    rubber->friction = 1;
    rubber->bounciness = 1;
    rubber->bounceCombine = PhysicMaterialCombine::Maximum;
    // Taking the higher friction gives at least 1, while holding still on 20 degrees needs only
    // tan 20 = 0.36.
    rubber->frictionCombine = PhysicMaterialCombine::Maximum;

    // The slope's top lies 0.5 from its centre along this direction and a unit box adds another
    // 0.5, so a distance of 1 sets the box flush on it.
    glm::vec3 up = slope->transform()->up();
    auto* slider = Box("Slider", up * 1.0f);
    slider->transform()->SetRotation(slope->transform()->rotation());
    slider->material = ice;
    Body(slider);
    // The slope is turned about Z, so a shift of 4 along Z stays at the same height on it and
    // keeps clear of the slider.
    auto* sticker = Box("Sticker", up * 1.0f + glm::vec3(0, 0, 4));
    sticker->transform()->SetRotation(slope->transform()->rotation());
    sticker->material = rubber;
    Body(sticker);

    // The slope reaches about 10 along X, so a floor centred at 40 keeps the bounce apart from the
    // slide.
    Floor()->transform()->SetPosition({40, -0.5f, 0});
    auto* ball = Ball("Ball", {40, 3, 0});
    ball->material = rubber;
    Body(ball);
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
        FixedSteps(1);
        float y = ball->transform()->position().y;
        // Heights count only after the first landing, or the start at 3 would pass for the bounce.
        // Resting height is the radius, 0.5, so 0.6 catches the ball close to the floor.
        landed = landed || y < 0.6f;
        if (landed) highest = std::max(highest, y);
    }
    EXPECT_GT(highest, 2.0f) << "a bounciness of 1 throws it back up most of the way";
    EXPECT_GT(glm::distance(slider->transform()->position(), up * 1.0f), 2.0f) << "ice slides";
    EXPECT_LT(glm::distance(sticker->transform()->position(), up * 1.0f + glm::vec3(0, 0, 4)), 0.1f)
        << "rubber grips";
}

TEST_F(ColliderTest, DebugLinesDrawEveryColliderAndTheContactsBetweenThem) {
    Floor();
    auto* crate = Box("Crate", {0, 0.5f, 0});
    Body(crate);
    Seconds(0.5);
    std::vector<PhysicsDebugLine> lines = physics.DebugLines();
    // True when either end of some line lies within a centimetre of the point. That finds corners
    // without relying on the order of the lines.
    auto touches = [&](glm::vec3 p) {
        for (const auto& l : lines)
            if (glm::distance(l.from, p) < 0.01f || glm::distance(l.to, p) < 0.01f) return true;
        return false;
    };
    EXPECT_TRUE(touches({10, 0, 10})) << "a corner of the floor";
    // Taken through the crate's transform, so a little settling during the half second does not
    // matter.
    EXPECT_TRUE(touches(crate->transform()->TransformPoint({0.5f, 0.5f, 0.5f}))) << "of the crate";
    bool contact = false;
    for (const auto& l : lines)
        contact = contact || (l.color.r > 0.9f && l.color.g < 0.3f);
    EXPECT_TRUE(contact) << "the crate's contacts with the floor are drawn in red";
}

// A plain TEST, since the fixture's world has no asset folder and this one needs its own.
TEST(ColliderContent, ContentFilesSetEveryPhysicsField) {
    const auto root = std::filesystem::temp_directory_path() / "br-physics-content";
    std::filesystem::create_directories(root / "materials");
    // The stream is a temporary: it closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(root / "materials" / "bouncy.json")
        << R"({"type": "PhysicMaterial", "fields": {"friction": 0.1, "bounciness": 0.8,
             "bounceCombine": "maximum"}})";
    std::ofstream(root / "blob.json") << R"({"prefab": {"name": "Blob", "components": [
        {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "angularDrag": 1,
            "useGravity": false, "isKinematic": true, "constraints": 112}},
        {"type": "SphereCollider", "fields": {"radius": 0.7, "center": [0, 1, 0],
            "isTrigger": true, "material": "materials/bouncy.json"}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1, "direction": "z"}},
        {"type": "MeshCollider", "fields": {"shape": "plane", "convex": false}}]}})";
    TestWorld world{{.assets = root, .boot = false}};
    PhysicsWorld::Install(world.engine());
    auto prefab = world.engine().assets().Load<Prefab>("blob.json");
    // Removed before the first check that can leave the test, so a failed load leaves no folder
    // behind. From here the prefab must live on what was already read, its material included.
    std::filesystem::remove_all(root);
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    GameObject* blob = Instantiate(*prefab.value());
    auto* body = blob->GetComponent<Rigidbody>();
    auto* ball = blob->GetComponent<SphereCollider>();
    auto* capsule = blob->GetComponent<CapsuleCollider>();
    auto* mesh = blob->GetComponent<MeshCollider>();
    ASSERT_TRUE(body && ball && capsule && mesh);
    EXPECT_EQ(body->mass, 3);
    EXPECT_EQ(body->drag, 0.5f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    // The file gives the number 112, which must come out as the same value as this named
    // constraint.
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(ball->isTrigger);
    EXPECT_EQ(ball->center, glm::vec3(0, 1, 0));
    // The file held only a path. It must have become a loaded material, whose "maximum" is then
    // read as the enum value.
    ASSERT_TRUE(ball->material);
    EXPECT_EQ(ball->material->bounceCombine, PhysicMaterialCombine::Maximum);
    EXPECT_EQ(capsule->direction, CapsuleDirection::Z);
    EXPECT_EQ(mesh->shape, MeshShape::Plane);
    EXPECT_EQ(ball->attachedRigidbody(), body);
}

}  // namespace
}  // namespace br
