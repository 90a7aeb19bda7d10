/*
 * Draws small scenes and reads single pixels back, at places found by projecting world points
 * through the same camera, so there are no reference images to keep. A test builds its world,
 * checks that the renderer is ready, adds objects, asks for a frame and compares colours with a
 * tolerance. Changes made between two frames show in the second. RenderSettings is static and
 * outlives a world, which is why tests that depend on it reset it first, and those that change it
 * reset it again at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "RenderWorld.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureIO.h"

namespace br {
namespace {

// Shapes need colours well away from this one, since a pixel near it counts as empty.
const Color kBackground{0.1f, 0.2f, 0.3f};

// The camera is not turned, so from a negative z it looks along +Z at shapes near the origin.
// Clearing to a solid colour gives empty pixels a known value.
Camera* AddCamera(glm::vec3 at, CameraClearFlags clear = CameraClearFlags::SolidColor) {
    auto* o = GameObject::Create("Camera");
    o->tag = "MainCamera";
    o->transform()->SetPosition(at);
    auto* c = o->AddComponent<Camera>();
    c->clearFlags = clear;
    c->backgroundColor = kBackground;
    return c;
}

// Each shape gets a material of its own, so changing one leaves the others as they were.
GameObject* AddShape(PrimitiveType type, glm::vec3 at, ShaderKind shader, Color color) {
    auto* o = GameObject::Create("Shape");
    o->transform()->SetPosition(at);
    o->AddComponent<MeshFilter>()->primitive = type;
    auto material = std::make_shared<Material>(shader, color);
    o->AddComponent<MeshRenderer>()->materials = {material};
    return o;
}

TEST(Render, AnObjectAppearsWhereTheCameraProjectsIt) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    Camera* camera = AddCamera({0, 0, -10});
    const Color red(0.9f, 0.15f, 0.1f);
    const glm::vec3 where(1.5f, 2.0f, 0);
    AddShape(PrimitiveType::Sphere, where, ShaderKind::Unlit, red);

    auto frame = r.Frame();
    ASSERT_TRUE(frame);
    const glm::vec3 centre = camera->WorldToScreenPoint(where);
    // The sphere has a radius of half a unit, so this point lies on its side and the difference in
    // x is its radius in pixels.
    const glm::vec3 rim = camera->WorldToScreenPoint(where + glm::vec3(0.5f, 0, 0));
    const int radius = int(rim.x - centre.x);
    ASSERT_GT(radius, 6) << "the sphere is big enough on screen to test around";
    int inside = 0, outside = 0, samples = 0;
    // The grid reaches half the radius each way, so even its corners stay inside the disc. With a
    // radius of 12 it runs from -6 to 6, and a corner is about 8.5 pixels from the centre.
    for (int dy = -radius / 2; dy <= radius / 2; dy += 2)
        for (int dx = -radius / 2; dx <= radius / 2; dx += 2, ++samples)
            inside += RenderWorld::Near(
                RenderWorld::At(*frame, int(centre.x) + dx, int(centre.y) + dy), red);
    EXPECT_EQ(inside, samples) << "the object's colour fills the middle of where it is projected";
    // Three corners of the frame, then two points a full radius beyond the disc's left and lower
    // rim; a sphere drawn too large or in the wrong place would reach some of them.
    const glm::ivec2 away[] = {{5, 5},
                               {frame->width() - 5, 5},
                               {5, frame->height() - 5},
                               {int(centre.x) - radius * 2, int(centre.y)},
                               {int(centre.x), int(centre.y) - radius * 2}};
    for (glm::ivec2 p : away)
        outside += RenderWorld::Near(RenderWorld::At(*frame, p.x, p.y), kBackground);
    EXPECT_EQ(outside, int(std::size(away))) << "the background everywhere else";
    EXPECT_EQ(r.render().stats().opaqueItems, 1);
}

TEST(Render, CullingMaskAndDepthDecideWhatIsSeen) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    Camera* camera = AddCamera({0, 0, -10});
    const Color green(0.1f, 0.8f, 0.2f), blue(0.1f, 0.2f, 0.9f);
    AddShape(PrimitiveType::Box, {0, 0, 0}, ShaderKind::Unlit, green);
    GameObject* behind = AddShape(PrimitiveType::Box, {0, 0, 3}, ShaderKind::Unlit, blue);
    // Four times as large, the box behind reaches past the near one on every side, so both can be
    // seen in one frame.
    behind->transform()->SetLocalScale(glm::vec3(4));
    auto frame = r.Frame();
    const glm::vec3 c = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(c.x), int(c.y)), green))
        << "nearer wins";
    // Seen from z = -10 this point is 1.2 / 13, about 0.09, off the axis. The green box's front
    // face ends at 0.5 / 9.5, about 0.05, and the blue one's at 2 / 11, about 0.18, so the pixel
    // is past the green and on the blue.
    const glm::vec3 side = camera->WorldToScreenPoint({1.2f, 0, 3});
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(side.x), int(side.y)), blue));

    behind->GetComponent<MeshRenderer>()->gameObject()->SetLayer(9);
    // Every bit but the ninth layer's stays set. The camera has not moved, so the point projected
    // above still holds.
    camera->cullingMask = ~(1u << 9);
    frame = r.Frame();
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(side.x), int(side.y)), kBackground))
        << "a layer the camera leaves out is not drawn";

    // A one-sided quad faces -Z: seen from in front it is drawn, from behind it is not.
    GameObject* quad = AddShape(PrimitiveType::Quad, {0, 3, 0}, ShaderKind::Unlit, blue);
    const glm::vec3 q = camera->WorldToScreenPoint({0, 3, 0});
    frame = r.Frame();
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(q.x), int(q.y)), blue))
        << "its front";
    // Half a turn about Y keeps the quad's centre in place, so the same pixel now looks at its
    // back.
    quad->transform()->SetEulerAngles({0, 180, 0});
    frame = r.Frame();
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(q.x), int(q.y)), kBackground))
        << "its back";
}

TEST(Render, LitSurfacesFaceTheLightAndFogTintsTheDistance) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    Camera* camera = AddCamera({0, 0, -6});
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetForward({1, 0, 0});  // shining towards +X: lights the sphere's -X side
    sun->AddComponent<Light>()->intensity = 1;
    auto* ball = AddShape(PrimitiveType::Sphere, {0, 0, 0}, ShaderKind::Lit, Color::white());
    ball->transform()->SetLocalScale(glm::vec3(3));
    // A rim glow would brighten the dark side too and blur the difference measured below.
    ball->GetComponent<MeshRenderer>()->sharedMaterial()->rimIntensity = 0;
    auto frame = r.Frame();
    // Both points are mirror images at 1.3 units from the centre, inside the radius of 1.5, so
    // they project onto the ball and only the light tells them apart.
    const glm::vec3 lit = camera->WorldToScreenPoint({-1.2f, 0, -0.5f});
    const glm::vec3 dark = camera->WorldToScreenPoint({1.2f, 0, -0.5f});
    Color a = RenderWorld::At(*frame, int(lit.x), int(lit.y)),
          b = RenderWorld::At(*frame, int(dark.x), int(dark.y));
    EXPECT_GT(a.r, b.r + 0.3f) << "the side facing the light is brighter";

    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0;
    // The camera is 6 units from the ball's centre and 4.5 from its nearest point, far past an end
    // of 1, so the fog is complete and no surface colour is left.
    RenderSettings::fogEndDistance = 1;
    RenderSettings::fogColor = Color(1, 0.5f, 0);
    frame = r.Frame();
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(lit.x), int(lit.y)),
                                  RenderSettings::fogColor))
        << "past the fog's end a surface is the fog's colour";
    RenderSettings::Reset();
}

TEST(Render, TheInterfaceIsDrawnOnTopInPixelsFromTheTopLeft) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    AddCamera({0, 0, -10});
    AddShape(PrimitiveType::Box, {0, 0, 0}, ShaderKind::Unlit, Color(0, 1, 0))
        ->transform()
        ->SetLocalScale(glm::vec3(50));
    const Color yellow(1, 0.9f, 0.1f);
    int provided = 0;
    // The provider is asked again for each frame, while a submitted list serves one frame only.
    // The counter shows that it is called once per frame and not once per batch.
    r.render().SetUIProvider([&](DrawList2D& list) {
        ++provided;
        const glm::vec2 corners[4] = {{10, 20}, {50, 20}, {50, 40}, {10, 40}};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.AddQuad(corners, uvs, yellow, nullptr, DrawCommand2D{});
    });
    auto frame = r.Frame();
    EXPECT_EQ(provided, 1);
    const int h = frame->height();
    // Frame pixels are counted from the bottom and interface pixels from the top, so the row is
    // flipped: 30 from the top of a frame 320 high is row 290.
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 30, h - 30), yellow))
        << "20..40 px from the top";
    EXPECT_FALSE(RenderWorld::Near(RenderWorld::At(*frame, 30, 30), yellow))
        << "not from the bottom";
    // Beyond the quad's right edge at x = 50.
    EXPECT_FALSE(RenderWorld::Near(RenderWorld::At(*frame, 60, h - 30), yellow));

    // A clip rectangle keeps a batch inside it; a submitted list lands on top of the provider's.
    DrawList2D extra;
    // The quad is as large as the whole frame, so where its colour is missing, the clip rectangle
    // took it away.
    const glm::vec2 big[4] = {{0, 0}, {180, 0}, {180, 320}, {0, 320}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawCommand2D clipped;
    // Position, then size: columns 100 to 120 and rows 100 to 110 from the top. The probe at 110,
    // 105 is inside and the one at 130, 105 is to the right of it.
    clipped.clip = {100, 100, 20, 10};
    extra.AddQuad(big, uvs, Color(1, 0, 1), nullptr, clipped);
    r.render().SubmitUI(extra);
    frame = r.Frame();
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 110, h - 105), Color(1, 0, 1)));
    EXPECT_FALSE(RenderWorld::Near(RenderWorld::At(*frame, 130, h - 105), Color(1, 0, 1)));
    // The submitted list adds to the provider's and does not replace it.
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, 30, h - 30), yellow));
    frame = r.Frame();
    EXPECT_FALSE(RenderWorld::Near(RenderWorld::At(*frame, 110, h - 105), Color(1, 0, 1)))
        << "a submitted list is drawn once";
}

TEST(Render, BeamsParticlesAndShadowsLandOnTheFrame) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    Camera* camera = AddCamera({0, 6, -6});
    camera->transform()->LookAt({0, 0, 0});
    // White and unlit, so no lamp can change its brightness and a darker pixel must come from the
    // projector.
    auto* floor = AddShape(PrimitiveType::Plane, {0, 0, 0}, ShaderKind::Unlit, Color(1, 1, 1));
    (void)floor;
    auto* shadow = GameObject::Create("Shadow");
    shadow->transform()->SetPosition({-1.5f, 1, 0});
    // A pitch of 90 degrees points the projector straight down at the floor one unit below.
    shadow->transform()->SetEulerAngles({90, 0, 0});
    shadow->AddComponent<Projector>()->orthographicSize = 0.8f;

    auto* beam = GameObject::Create("Beam")->AddComponent<LineRenderer>();
    beam->SetPositions(std::vector<glm::vec3>{{1, 0.5f, -2}, {1, 0.5f, 2}});
    beam->startWidth = beam->endWidth = 0.4f;
    beam->materials = {std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0))};

    auto* sparks = GameObject::Create("Sparks");
    sparks->transform()->SetPosition({0, 3, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    // With no emission by rate, the single Emit below gives exactly one particle, and front() is
    // the one to look for.
    ps->rateOverTime = 0;
    ps->startSpeed = {0, 0};
    ps->startSize = {1, 1};
    ps->materials = {std::make_shared<Material>(ShaderKind::Unlit, Color(0, 0, 1))};
    ps->Emit(1);

    auto frame = r.Frame();
    const glm::vec3 s = camera->WorldToScreenPoint({-1.5f, 0, 0});
    Color under = RenderWorld::At(*frame, int(s.x), int(s.y));
    EXPECT_LT(under.r, 0.8f) << "the shadow darkens the floor under the projector";
    // On the floor 2.5 units from the middle of the shadow, well outside the projector's half size
    // of 0.8, so it must still be plain white.
    const glm::vec3 bare = camera->WorldToScreenPoint({-1.5f, 0, 2.5f});
    EXPECT_TRUE(
        RenderWorld::Near(RenderWorld::At(*frame, int(bare.x), int(bare.y)), Color(1, 1, 1)));
    // The middle of the beam, halfway between its two ends in z.
    const glm::vec3 b = camera->WorldToScreenPoint({1, 0.5f, 0});
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(b.x), int(b.y)), Color(1, 0, 0)))
        << "the beam";
    // The shape's radius is left at its default, so the particle may start away from the emitter.
    // Its own position is read after the frame and taken from the emitter's space to the world.
    const glm::vec3 p = camera->WorldToScreenPoint(
        sparks->transform()->TransformPoint(ps->particles().front().position));
    EXPECT_TRUE(
        RenderWorld::Near(RenderWorld::At(*frame, int(p.x), int(p.y)), Color(0, 0, 1), 0.15f))
        << "the particle";
}

// What the pixels over a lit quad show, counted on a grid across it.
struct QuadPixels {
    // Every sample raises exactly one of the first four, so together they add up to samples.
    int surface = 0, edge = 0, background = 0, other = 0, samples = 0;
};

// Expects the quad unturned, centred on the origin in the plane z = 0, with the camera looking
// straight at it; its two opposite corners then bound a rectangle on screen. A quad too small on
// screen gives zero samples, so callers that divide by them must check first.
QuadPixels Classify(const Texture& frame, const Camera& camera, float halfSize, Color surface,
                    Color edge) {
    QuadPixels out;
    const glm::vec3 low = camera.WorldToScreenPoint({-halfSize, -halfSize, 0});
    const glm::vec3 high = camera.WorldToScreenPoint({halfSize, halfSize, 0});
    // The two pixels left out along each side keep the blended outline of the quad from counting
    // as background.
    for (int y = int(low.y) + 2; y < int(high.y) - 2; y += 2)
        for (int x = int(low.x) + 2; x < int(high.x) - 2; x += 2, ++out.samples) {
            // The order decides when a colour is near more than one: surface comes first, then
            // background, and the rim last with its wider tolerance.
            const Color c = RenderWorld::At(frame, x, y);
            if (RenderWorld::Near(c, surface))
                ++out.surface;
            else if (RenderWorld::Near(c, kBackground))
                ++out.background;
            else if (RenderWorld::Near(c, edge, 0.12f))
                ++out.edge;
            else
                ++out.other;  // the rim's soft inner side, fading into the surface
        }
    return out;
}

TEST(Render, DissolveEatsASurfaceAwayBehindAGlowingRimAndAFlashTintsIt) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    RenderSettings::SetAmbientLight(Color(0.5f, 0.5f, 0.5f));
    Camera* camera = AddCamera({0, 0, -6});
    auto* sun = GameObject::Create("Sun");
    // Shining along +Z, the light meets the quad's front squarely. With rim and smoothness at zero
    // the lit colour is even, so one pixel can stand for the whole surface.
    sun->transform()->SetForward({0, 0, 1});
    sun->AddComponent<Light>()->intensity = 0.5f;
    GameObject* quad =
        AddShape(PrimitiveType::Quad, {0, 0, 0}, ShaderKind::Lit, Color(0.15f, 0.2f, 0.75f));
    quad->transform()->SetLocalScale(glm::vec3(4));
    auto* renderer = quad->GetComponent<MeshRenderer>();
    // This pointer is kept for the whole test: values set through it between frames show in the
    // next one.
    Material* material = renderer->material();
    material->rimIntensity = 0;
    material->smoothness = 0;

    auto whole = r.Frame();
    const glm::vec3 middle = camera->WorldToScreenPoint({0, 0, 0});
    // The reference is measured and not computed, so the test does not depend on the exact
    // lighting formula.
    const Color surface = RenderWorld::At(*whole, int(middle.x), int(middle.y));
    ASSERT_FALSE(RenderWorld::Near(surface, kBackground));
    const Color edge = ShadeParams::kDissolveEdge;

    // The bounds are shares of the samples from 0 to 1. Shown and gone need not add up to 1, as
    // rim pixels and those fading into it belong to neither.
    struct Case {
        float amount;
        float surfaceAtLeast, surfaceAtMost, backgroundAtLeast, backgroundAtMost;
        bool rim;
    };
    // Only the ends are exact: whole at 0 and entirely gone at 2. At 1 the quad is still partly
    // there, with 15 to 80 percent of it shown, so 1 must not be taken for fully dissolved.
    const Case cases[] = {
        {0, 1, 1, 0, 0, false},
        {0.5f, 0.5f, 0.97f, 0.02f, 0.45f, true},
        {1, 0.15f, 0.8f, 0.15f, 0.8f, true},
        {2, 0, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        material->SetFloat("_Amount", c.amount);
        auto frame = r.Frame();
        const QuadPixels seen = Classify(*frame, *camera, 2, surface, edge);
        // Guards the divisions below and makes one pixel weigh less than a quarter of a percent.
        ASSERT_GT(seen.samples, 400);
        const float shown = float(seen.surface) / float(seen.samples);
        const float gone = float(seen.background) / float(seen.samples);
        EXPECT_GE(shown, c.surfaceAtLeast) << "_Amount " << c.amount;
        EXPECT_LE(shown, c.surfaceAtMost) << "_Amount " << c.amount;
        EXPECT_GE(gone, c.backgroundAtLeast) << "_Amount " << c.amount;
        EXPECT_LE(gone, c.backgroundAtMost) << "_Amount " << c.amount;
        EXPECT_EQ(seen.edge > 0, c.rim) << "_Amount " << c.amount << ": the glowing rim";
    }

    // The pattern belongs to the mesh: moved, the quad is eaten away where it was before.
    material->SetFloat("_Amount", 1);
    auto before = r.Frame();
    // The quad slides parallel to the screen, so it keeps its size and its pattern is not
    // distorted.
    const glm::vec3 shift(0.8f, 0.4f, 0);
    quad->transform()->SetPosition(shift);
    auto after = r.Frame();
    quad->transform()->SetPosition({0, 0, 0});
    int followed = 0, stayed = 0, probes = 0;
    // The probes stop at 1.1 because the shift is added to them: 1.1 + 0.8 = 1.9 is still on the
    // quad, whose half size is 2.
    for (float y = -1.5f; y <= 1.1f; y += 0.1f)
        for (float x = -1.5f; x <= 1.1f; x += 0.1f, ++probes) {
            auto gone = [&](const Texture& t, glm::vec3 at) {
                const glm::vec3 p = camera->WorldToScreenPoint(at);
                return RenderWorld::Near(RenderWorld::At(t, int(p.x), int(p.y)), kBackground);
            };
            const bool was = gone(*before, {x, y, 0});
            // Each comparison adds one when hole matches hole or surface matches surface. The
            // first looks at the same spot of the quad, the second at the same spot of the world.
            followed += was == gone(*after, glm::vec3(x, y, 0) + shift);
            stayed += was == gone(*after, {x, y, 0});
        }
    // A few mismatches are allowed along the edges of the holes. With 700 probes more than 630
    // must follow, and those that match in place must be at least 71 fewer.
    EXPECT_GT(followed, probes * 9 / 10);
    EXPECT_LT(stayed, followed - probes / 10) << "the holes moved with the quad";

    // Undoes the dissolve, so that the flash is judged on a whole surface.
    material->SetFloat("_Amount", 0);
    const Color red(1, 0, 0);
    material->SetColor("_FlashColor", red);
    // The flash is a straight mix of the lit colour and the flash colour. At 0 the surface must
    // look untouched although the flash colour is still set.
    const struct {
        float blend;
        Color expected;
    } flashes[] = {
        {1, red},
        {0.5f, Color((surface.r + red.r) / 2, (surface.g + red.g) / 2, (surface.b + red.b) / 2)},
        {0, surface},
    };
    for (const auto& f : flashes) {
        material->SetFloat("_Blend", f.blend);
        auto frame = r.Frame();
        const QuadPixels seen = Classify(*frame, *camera, 2, f.expected, edge);
        // Here surface counts pixels of the expected flash colour, and every sample must have it.
        EXPECT_EQ(seen.surface, seen.samples) << "_Blend " << f.blend;
    }
    RenderSettings::Reset();
}

// Four bytes a pixel, the last one full opacity. Components must lie from 0 to 1, and the fraction
// is cut off: 0.5 becomes 127.
std::shared_ptr<Texture> Plain(Color c) {
    auto t = std::make_shared<Texture>(50, 50);
    for (size_t i = 0; i < t->mutablePixels().size(); i += 4) {
        t->mutablePixels()[i] = uint8_t(c.r * 255);
        t->mutablePixels()[i + 1] = uint8_t(c.g * 255);
        t->mutablePixels()[i + 2] = uint8_t(c.b * 255);
        t->mutablePixels()[i + 3] = 255;
    }
    // Comes after the last write, as it announces that the pixels are new.
    t->MarkChanged();
    return t;
}

TEST(Render, SortingOrderPutsASpriteOnTopAndBlendShapesReshapeTheSkinnedMesh) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    RenderSettings::Reset();
    Camera* camera = AddCamera({0, 0, -10});
    // The far sprite has the higher sorting order, so it covers the near one.
    auto* nearSprite = GameObject::Create("Near");
    nearSprite->transform()->SetPosition({-2, 2, 0});
    auto* a = nearSprite->AddComponent<SpriteRenderer>();
    a->sprite = Plain(Color(1, 0, 0));
    auto* farSprite = GameObject::Create("Far");
    farSprite->transform()->SetPosition({-2, 2, 2});
    farSprite->transform()->SetLocalScale(glm::vec3(3));  // covers the near one on screen
    auto* b = farSprite->AddComponent<SpriteRenderer>();
    b->sprite = Plain(Color(0, 0, 1));
    // The near sprite keeps its default order here and is raised to 10 at the end; the same pixel
    // then turns red, which shows that the order and not the distance decides.
    b->sortingOrder = 5;

    auto mesh = Primitives::Sphere();
    // One offset per vertex, in the order of the mesh's normals. Pushing each by half a unit takes
    // the radius from 0.5 to 1 at full weight.
    BlendShape swell{"Swell", {}, {}};
    for (const glm::vec3& n : mesh->normals)
        swell.deltaVertices.push_back(n * 0.5f);
    mesh->blendShapes.push_back(swell);
    mesh->RecalculateBounds();
    auto* blob = GameObject::Create("Blob");
    blob->transform()->SetPosition({1, -2, 0});
    auto* skinned = blob->AddComponent<SkinnedMeshRenderer>();
    skinned->materials = {std::make_shared<Material>(ShaderKind::Unlit, Color(0, 1, 0))};
    skinned->SetSharedMesh(mesh);

    auto frame = r.Frame();
    const glm::vec3 sprite = camera->WorldToScreenPoint({-2.2f, 2.2f, 0});
    EXPECT_TRUE(
        RenderWorld::Near(RenderWorld::At(*frame, int(sprite.x), int(sprite.y)), Color(0, 0, 1)));
    // This point is 0.75 from the blob's centre at x = 1: outside the radius of 0.5 at rest and
    // inside the swollen radius of 1.
    const glm::vec3 rim = camera->WorldToScreenPoint({1.75f, -2, 0});
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(rim.x), int(rim.y)), kBackground))
        << "outside the sphere at rest";
    // Weights are in percent, so 100 applies the offsets in full.
    skinned->SetBlendShapeWeight(skinned->GetBlendShapeIndex("Swell"), 100);
    frame = r.Frame();
    EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*frame, int(rim.x), int(rim.y)), Color(0, 1, 0)))
        << "inside the swollen one";
    a->sortingOrder = 10;
    frame = r.Frame();
    EXPECT_TRUE(
        RenderWorld::Near(RenderWorld::At(*frame, int(sprite.x), int(sprite.y)), Color(1, 0, 0)));
}

TEST(Render, ScreenshotsAreWrittenAfterTheNextFrameAndAHeadlessRunRefusesThem) {
    // The process id keeps test processes running side by side from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("br-render-shot-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(file);
    {
        // The inner scope ends this world before the headless one is made.
        RenderWorld r;
        ASSERT_TRUE(r.ready());
        AddCamera({0, 0, -10});
        // Empty means the callback has not run yet, which a plain bool could not tell from a
        // failure.
        std::optional<bool> written;
        r.render().RequestScreenshot(file, [&](const Result<void>& ok) { written = ok.ok(); });
        EXPECT_FALSE(written.has_value());
        // The request only waits until a frame has been drawn; this step draws it, writes the file
        // and reports back.
        r.world().Step();
        ASSERT_TRUE(written.has_value());
        EXPECT_TRUE(*written);
        auto png = TextureIO::LoadPng(file);
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(png.value()->width(), 180);
        EXPECT_TRUE(RenderWorld::Near(RenderWorld::At(*png.value(), 90, 160), kBackground));
    }
    TestWorld headless{{.boot = false}};
    headless.engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullBackend>()));
    std::optional<std::string> why;
    RenderSystem::Get().RequestScreenshot(
        file, [&](const Result<void>& ok) { why = ok ? "" : ok.error(); });
    // No step was taken, so the refusal must arrive during the request itself and not wait for a
    // frame that is never drawn.
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("headless"), std::string::npos) << *why;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace br
