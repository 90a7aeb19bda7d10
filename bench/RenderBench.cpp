// Drawing a busy frame of play at the phone's 540x960 through the OpenGL backend (Mesa's
// software rasteriser here): 300 lit props, 30 skinned blobs with a blend shape and a blob
// shadow each (cast on the floor, as the game's are), 2,000 particles, 3 beams and a
// full-screen interface list. The CPU-side
// preparation (culling, skinning, particles, lines, decals, sorting) is timed apart from the
// GL submission and glFinish, so the counters tell our share of the frame from the driver's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "FrameBudget.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/GLBackend.h"

namespace br {
namespace {

using Clock = std::chrono::steady_clock;
// Builds one crowded scene, then prepares and draws it over and over, reading the clock between
// the two phases so that each gets its own total. BuildScene makes the objects and hands back a
// Scene with the pointers the loop animates and the interface list that the UI provider copies
// out. RenderPlayFrame sets things up in a fixed order: window, engine, backend, render system,
// scene. It then calls the render system directly, not through Engine::Step, so other systems'
// work stays out of the loop. It runs once with 4 samples per pixel and once with none.
constexpr int kBlobLayer = 9;
constexpr int kPropLayer = 10;

// A sphere bound to two bones (bottom and top) that bulges out along its normals.
std::shared_ptr<Mesh> BlobMesh() {
    auto mesh = Primitives::Sphere(0.5f, 32, 16);
    // Each bind pose undoes the rest position of its bone: Root rests at the mesh origin and Top
    // 0.5 above it, hence the shift by -0.5. If the Top offset in BuildScene changes, this must
    // change too, or the blobs are bent at rest.
    mesh->bindposes = {glm::mat4(1), glm::translate(glm::mat4(1), glm::vec3(0, -0.5f, 0))};
    BlendShape inflate{"Inflate", {}, {}};
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        // Heights run from -0.5 to 0.5, so this is 0 at the bottom and 1 at the top. A vertex at y
        // = 0.25 takes 0.75 from bone 1 and 0.25 from bone 0; the two weights add up to 1, which
        // keeps the skinned point from shrinking towards the origin.
        float top = glm::clamp(mesh->vertices[i].y + 0.5f, 0.0f, 1.0f);
        mesh->boneWeights.push_back({{0, 1, 0, 0}, {1 - top, top, 0, 0}});
        inflate.deltaVertices.push_back(mesh->normals[i] * 0.25f);
    }
    mesh->blendShapes.push_back(std::move(inflate));
    mesh->RecalculateBounds();
    return mesh;
}

// The pointers are borrowed from the scene's game objects. blobs[i] and tops[i] belong to the same
// blob, and the frame loop relies on that.
struct Scene {
    std::vector<SkinnedMeshRenderer*> blobs;
    std::vector<Transform*> tops;
    std::vector<LineRenderer*> beams;
    DrawList2D ui;
};

Scene BuildScene() {
    Scene s;
    // The render settings are global and the benchmark runs more than once in a process, so each
    // scene starts from a reset.
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    auto* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 8, -10});
    cam->transform()->SetEulerAngles({28, 0, 0});
    cam->AddComponent<Camera>();
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    auto floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, 0, 30});
    floor->transform()->SetLocalScale({1.4f, 1, 8});
    floor->AddComponent<MeshFilter>()->primitive = PrimitiveType::Plane;
    floor->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>(ShaderKind::Lit)};

    const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                    PrimitiveType::Cylinder, PrimitiveType::Capsule,
                                    PrimitiveType::Cone};
    std::vector<std::shared_ptr<Material>> looks;
    for (int i = 0; i < 6; ++i)
        looks.push_back(std::make_shared<Material>(
            ShaderKind::Lit, Color(0.4f + 0.1f * float(i), 0.8f, 1 - 0.1f * float(i))));
    for (int i = 0; i < 300; ++i) {
        auto* o = GameObject::Create("Prop");
        o->SetLayer(kPropLayer);
        o->transform()->SetPosition({float(i % 10) * 1.3f - 6, 0.5f, float(i / 10) * 2.0f});
        o->transform()->SetLocalScale(glm::vec3(0.7f));
        // Five shapes against six materials repeat only after 30 props, which gives 30 pairings of
        // 10 props each. Prop 7, for one, is a cylinder (7 % 5 = 2) with material 1.
        o->AddComponent<MeshFilter>()->primitive = shapes[i % 5];
        o->AddComponent<MeshRenderer>()->materials = {looks[size_t(i) % looks.size()]};
    }

    auto mesh = BlobMesh();
    auto jelly = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0.45f, 0.7f));
    jelly->rimIntensity = 0.5f;
    for (int i = 0; i < 30; ++i) {
        auto* blob = GameObject::Create("Blob");
        blob->SetLayer(kBlobLayer);
        blob->transform()->SetPosition({float(i % 6) * 2 - 5, 1, float(i / 6) * 3 + 2});
        auto* root = GameObject::Create("Root", blob->transform());
        auto* top = GameObject::Create("Top", root->transform());
        top->transform()->SetLocalPosition({0, 0.5f, 0});
        auto* r = blob->AddComponent<SkinnedMeshRenderer>();
        // The order must match the bone indices in BlobMesh: 0 is Root, 1 is Top.
        r->bones = {root->transform(), top->transform()};
        r->materials = {jelly};
        r->SetSharedMesh(mesh);
        auto* shadow = GameObject::Create("Shadow", blob->transform());
        // Turned 90 degrees about x so that it projects downwards. The blob's centre is 1 above
        // the floor, well within the far plane of 3.
        shadow->transform()->SetEulerAngles({90, 0, 0});
        auto* projector = shadow->AddComponent<Projector>();
        projector->farClipPlane = 3;
        // One bit per layer number: 1 << 10 is 1024 and 1 << 9 is 512, so the mask is 1536. Props
        // and blobs have to be on these layers, or they would take shadows as well and add to the
        // work.
        projector->ignoreLayers = (1u << kPropLayer) | (1u << kBlobLayer);  // the floor only
        s.blobs.push_back(r);
        s.tops.push_back(top->transform());
    }

    for (int i = 0; i < 4; ++i) {
        auto* o = GameObject::Create("Sparks");
        o->transform()->SetPosition({float(i) * 3 - 4.5f, 1.5f, 6});
        auto* ps = o->AddComponent<ParticleSystem>();
        // Stopped first, so that the 500 emitted below are the whole load. A lifetime of 1000 s
        // and no speed then keep the number and places of the particles the same from the first
        // frame to the last.
        ps->Stop(true);
        ps->maxParticles = 500;
        ps->simulationSpace = ParticleSimulationSpace::World;
        ps->startLifetime = {1000, 1000};
        ps->startSpeed = {0, 0};
        ps->shape = ParticleShape::Sphere;
        ps->shapeRadius = 2;
        ps->startSize = {0.1f, 0.3f};
        ps->Emit(500);
    }

    auto beamLook = std::make_shared<Material>(ShaderKind::Additive, Color(0.5f, 0.9f, 1));
    beamLook->mainTexture = DefaultMaterials::SoftDisc();
    // Goes with the Tile mode below: tiled along the beam, the texture coordinate can pass 1, and
    // only a repeating texture starts afresh there.
    beamLook->textureWrap = MaterialWrap::Repeat;
    for (int i = 0; i < 3; ++i) {
        auto* beam = GameObject::Create("Beam")->AddComponent<LineRenderer>();
        beam->SetPositions(
            std::vector<glm::vec3>{{float(i) - 1, 1.2f, -3}, {float(i) * 2 - 2, 1, 8}});
        beam->startWidth = beam->endWidth = 0.4f;
        beam->textureMode = LineTextureMode::Tile;
        beam->materials = {beamLook};
        s.beams.push_back(beam);
    }

    // The interface: a full-screen tint, a top bar, buttons and a few hundred glyph quads.
    auto glyphs = std::make_shared<Texture>(256, 256);
    // Starts at 3 and goes by 4 to touch just the fourth byte of each pixel, its alpha, which is
    // what the alpha-only glyph quads use. Pixel 1 gets 37 and pixel 7 gets 259 % 255 = 4, a
    // pattern that varies from pixel to pixel.
    for (size_t p = 3; p < glyphs->mutablePixels().size(); p += 4)
        glyphs->mutablePixels()[p] = uint8_t((p / 4) * 37 % 255);
    glyphs->MarkChanged();
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, Color c, std::shared_ptr<const Texture> t,
                    bool alpha) {
        // The corners go round in the same order as uv above; changing one order without the other
        // would twist or mirror the texture.
        const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        DrawCommand2D state;
        state.alphaOnlyTexture = alpha;
        s.ui.AddQuad(corners, uv, c, t, state);
    };
    quad({0, 0}, {540, 960}, Color(0.1f, 0.1f, 0.3f, 0.2f), nullptr, false);
    quad({0, 0}, {540, 90}, Color(1, 1, 1, 0.8f), nullptr, false);
    for (int b = 0; b < 6; ++b)
        quad({30.0f + float(b) * 80, 820}, {100.0f + float(b) * 80, 900}, Color(1, 0.8f, 0.2f),
             nullptr, false);
    // Ten rows of 40. The last glyph of a row starts at 10 + 39 * 13 = 517 and ends at 529, inside
    // the 540 width.
    for (int g = 0; g < 400; ++g) {
        glm::vec2 at(10.0f + float(g % 40) * 13, 100.0f + float(g / 40) * 18);
        quad(at, at + glm::vec2(12, 16), Color(0.2f, 0.2f, 0.3f), glyphs, true);
    }
    return s;
}

// The window is made first and outlives the inner block, so the engine and the GL objects are gone
// before their context is.
void RenderPlayFrame(benchmark::State& state) {
    auto window = Window::Create({.width = 540, .height = 960, .offscreen = true});
    if (!window) {
        state.SkipWithError(("no offscreen OpenGL context: " + window.error()).c_str());
        return;
    }
    {
        Engine engine({});
        auto gl = GLBackend::Create({.msaaSamples = int(state.range(0))});
        if (!gl) {
            state.SkipWithError(gl.error().c_str());
            return;
        }
        // Taken before the pointer is moved into the render system below. Only the owner changes,
        // so the reference stays good, but gl.value() must not be used after the move; that is why
        // the label is set first.
        RenderBackend& backend = *gl.value();
        state.SetLabel(gl.value()->device() + (state.range(0) ? ", 4x MSAA" : ", no MSAA"));
        engine.AddSystem(std::make_unique<RenderSystem>(std::move(gl.value())));
        RenderSystem& render = RenderSystem::Get();
        // Screen is global, so it takes the real drawable size here and goes back to 540 x 960 at
        // the end. The error returns above come before this change and have nothing to undo.
        Screen::width = window.value()->drawableSize().x;
        Screen::height = window.value()->drawableSize().y;
        Scene scene = BuildScene();
        // The scene is captured by reference, so no frame may be drawn once it has gone out of
        // scope.
        render.SetUIProvider([&scene](DrawList2D& list) { list = scene.ui; });
        engine.Step();  // the first frame uploads meshes and textures
        // Waits for the uploads, which would otherwise be charged to the first timed frame.
        backend.Finish();

        double prepare = 0, submit = 0;
        int frame = 0;
        for (auto _ : state) {
            // What the game changes between frames: the blobs swell and wobble.
            const float t = float(++frame) / 60.0f;
            // Time comes from the frame count, not a clock, so the same frame has the same poses
            // in each run. The weight swings between 0 and 100, and adding i puts the blobs out of
            // step: at frame 30, t = 0.5 and blob 0 has 50 + 50 * sin(1.5), about 99.9.
            for (size_t i = 0; i < scene.blobs.size(); ++i) {
                scene.blobs[i]->SetBlendShapeWeight(0, 50 + 50 * std::sin(t * 3 + float(i)));
                scene.tops[i]->SetLocalPosition({0.1f * std::sin(t * 5 + float(i)), 0.5f, 0});
            }
            const auto a = Clock::now();
            render.PrepareFrame();
            const auto b = Clock::now();
            render.DrawFrame();
            // GL may queue commands and return at once. Without this wait the second span would
            // cover little more than the queuing, and the drawing would spill into the next
            // frame's figures.
            backend.Finish();
            const auto c = Clock::now();
            prepare += std::chrono::duration<double>(b - a).count();
            submit += std::chrono::duration<double>(c - b).count();
        }
        const double n = double(state.iterations());
        // With 50 frames, 0.2 s of preparation and 0.8 s of drawing, this gives 50 fps, 4 ms, 16
        // ms and 20%. The animation above is in neither total.
        state.counters["fps"] = n / (prepare + submit);
        state.counters["prepare_ms"] = prepare / n * 1000;
        state.counters["gl_finish_ms"] = submit / n * 1000;
        state.counters["ours%"] = prepare / (prepare + submit) * 100;
        state.counters["draws"] = render.stats().drawCalls;
        state.counters["triangles"] = double(render.stats().triangles);
        ReportFrameShare(state);
    }
    Screen::width = 540;
    Screen::height = 960;
}
BENCHMARK(RenderPlayFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace br
