// The animators' share of a frame: 30 blob characters (20 bones, 8 blend shapes, a two-layer
// controller whose base layer cross-fades between three states) and one hands rig of 25 bones.
// State machines, sampling, blending and writing the pose; skinning is the renderer's and is
// not counted.

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "FrameBudget.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/Engine.h"
#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/render/Model.h"
#include "platform/render/ModelInstance.h"
#include "platform/time/Time.h"

namespace br {
namespace {

// A tree of `bones` bones under "Root" (bone i hangs under bone (i - 1) / 2), optionally a
// body mesh with `shapes` blend shapes, and clips that turn and move every bone.
std::shared_ptr<Model> Rig(int bones, int shapes, const std::vector<std::string>& clips) {
    auto model = std::make_shared<Model>();
    // Root takes index 0, so bone i always lands at node i + 1. The parent links and the animation
    // channels below count on that offset.
    model->nodes.push_back({.name = "Root"});
    model->roots = {0};
    for (int i = 0; i < bones; ++i) {
        // Bone 0 hangs straight under Root. For bone 3 this gives 1 + 2 / 2 = 2, the node of bone
        // 1.
        const int parent = i == 0 ? 0 : 1 + (i - 1) / 2;
        model->nodes.push_back({.name = fmt::format("Bone{}", i), .parent = parent});
        // The tree is linked both ways, so the child list has to agree with the parent index set
        // just above.
        model->nodes[size_t(parent)].children.push_back(int(model->nodes.size() - 1));
        model->nodes.back().position = glm::vec3(0, 0.1f, 0);
    }
    if (shapes > 0) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Body";
        // 64 vertices, and each blend shape below carries 64 offsets to match, one per vertex.
        mesh->vertices.assign(64, glm::vec3(0));
        mesh->normals.assign(64, glm::vec3(0, 1, 0));
        for (int s = 0; s < shapes; ++s)
            mesh->blendShapes.push_back(
                {fmt::format("Shape{}", s), std::vector<glm::vec3>(64, glm::vec3(0.01f)), {}});
        mesh->RecalculateBounds();
        model->meshes.push_back(mesh);
        model->meshMaterials.push_back({});
        // The body is added after the bones, which puts it at node bones + 1 (21 for the blob).
        // The weights channel below targets that index.
        model->nodes.push_back({.name = "Body", .parent = 0, .mesh = 0});
        model->nodes.back().weights.assign(size_t(shapes), 0);
        model->nodes[0].children.push_back(int(model->nodes.size() - 1));
    }
    for (size_t c = 0; c < clips.size(); ++c) {
        // Each clip is a quarter longer than the one before: four clips last 1, 1.25, 1.5 and
        // 1.75, so blended clips do not share their key times.
        Model::Animation anim{.name = clips[c], .duration = 1 + 0.25f * float(c)};
        // One set of three keys, at the start, middle and end of the clip, serves every channel.
        const std::vector<float> times = {0, anim.duration * 0.5f, anim.duration};
        for (int i = 0; i < bones; ++i) {
            Model::Channel rot{.node = i + 1, .path = Model::Channel::Path::Rotation};
            rot.times = times;
            for (int k = 0; k < 3; ++k) {
                // k % 2 is 0, 1, 0 over the keys, so a bone swings out and back and a looping clip
                // closes without a jump. Bone 2 in clip 1 turns through 0.03, 0.33 and 0.03
                // radians.
                glm::quat q =
                    glm::angleAxis(0.3f * float(k % 2) + 0.01f * float(i + c), glm::vec3(1, 0, 0));
                rot.values.insert(rot.values.end(), {q.x, q.y, q.z, q.w});
            }
            anim.channels.push_back(rot);
            Model::Channel move{.node = i + 1, .path = Model::Channel::Path::Translation};
            move.times = times;
            // The height goes 0.1, 0.12, 0.1, starting and ending at the bone's rest position.
            for (int k = 0; k < 3; ++k)
                move.values.insert(move.values.end(), {0, 0.1f + 0.02f * float(k % 2), 0});
            anim.channels.push_back(move);
        }
        if (shapes > 0) {
            Model::Channel w{.node = bones + 1, .path = Model::Channel::Path::Weights};
            w.times = times;
            // Values are laid out key by key, with all the shapes of one key together. Each is 0,
            // 30 or 60: shape 0 of clip 0 takes 0, 30, 60 and shape 1 takes 30, 60, 0.
            for (int k = 0; k < 3; ++k)
                for (int s = 0; s < shapes; ++s)
                    w.values.push_back(float((k + s + int(c)) % 3) * 30);
            anim.channels.push_back(w);
        }
        model->animations.push_back(anim);
    }
    return model;
}

// Builds rigs and controllers once, then times late-update passes alone while feeding new
// parameters to a few animators.
void AnimatorsOfAFrame(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's directory, which matters
    // because the whole directory is deleted at the end.
    const auto root =
        std::filesystem::temp_directory_path() / ("br-anim-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "models");
    std::ofstream(root / "models/blob.glb") << "in memory";
    std::ofstream(root / "models/hands.glb") << "in memory";
    {
        // The engine lives in an inner scope so that it is gone before its assets directory is
        // removed.
        Engine engine({.assetsRoot = root});
        // The clip names must match the part after # in the controllers' clip paths below.
        const auto blob = Rig(20, 8, {"Idle", "Walk", "Hit", "Face"});
        const auto hands = Rig(25, 0, {"Idle", "Fire"});
        // The rigs come from memory; the controllers still find them by path.
        engine.assets().RegisterLoader(
            ".glb", [&](const std::filesystem::path& file, const std::string&) {
                // Only the file's stem is looked at, never its contents; any stem other than blob
                // yields the hands rig.
                return Result<std::shared_ptr<Asset>>(file.stem() == "blob" ? blob : hands);
            });

        auto blobController = std::make_shared<AnimatorController>();
        // The loop drives Movement and Hit. It never sets Rate, which therefore stays at 1 and
        // leaves Walk reading its speed from a parameter that does not change.
        blobController->parameters = {
            {.name = "Movement", .type = AnimatorParameterType::Int},
            {.name = "Hit", .type = AnimatorParameterType::Trigger},
            {.name = "Rate", .type = AnimatorParameterType::Float, .defaultFloat = 1}};
        using C = AnimatorController;
        C::Layer base{.name = "Base", .defaultState = "Idle"};
        base.states = {{.name = "Idle", .clip = "models/blob.glb#Idle"},
                       {.name = "Walk", .clip = "models/blob.glb#Walk", .speedParameter = "Rate"},
                       {.name = "Hit", .clip = "models/blob.glb#Hit", .loop = false}};
        // Hit can be entered from any state but is left by exit time alone, so a struck character
        // finds its way back to Idle without the loop's help.
        base.transitions = {
            {.from = "Any",
             .to = "Hit",
             .duration = 0.1f,
             .conditions = {{.parameter = "Hit", .mode = AnimatorConditionMode::If}}},
            {.from = "Idle",
             .to = "Walk",
             .duration = 0.2f,
             .conditions = {{.parameter = "Movement",
                             .mode = AnimatorConditionMode::Equals,
                             .threshold = 1}}},
            {.from = "Walk",
             .to = "Idle",
             .duration = 0.2f,
             .conditions = {{.parameter = "Movement", .mode = AnimatorConditionMode::Equals}}},
            {.from = "Hit",
             .to = "Idle",
             .duration = 0.15f,
             .hasExitTime = true,
             .exitTime = 0.9f}};
        // This layer has one state and no transitions, so it plays on whatever the base layer
        // does. Rig gives every clip bone channels too, so the layer brings bone motion as well as
        // shape weights.
        C::Layer face{.name = "Face", .weight = 0.6f, .defaultState = "Face"};
        face.states = {{.name = "Face", .clip = "models/blob.glb#Face"}};
        blobController->layers = {base, face};

        auto handsController = std::make_shared<AnimatorController>();
        handsController->parameters = {{.name = "Fire", .type = AnimatorParameterType::Trigger}};
        C::Layer handsBase{.name = "Base", .defaultState = "Idle"};
        handsBase.states = {{.name = "Idle", .clip = "models/hands.glb#Idle"},
                            {.name = "Fire", .clip = "models/hands.glb#Fire", .loop = false}};
        // Firing follows the same pattern as the blob's Hit: a trigger starts it from any state
        // and the exit time ends it.
        handsBase.transitions = {
            {.from = "Any",
             .to = "Fire",
             .duration = 0.05f,
             .conditions = {{.parameter = "Fire", .mode = AnimatorConditionMode::If}}},
            {.from = "Fire", .to = "Idle", .duration = 0.1f, .hasExitTime = true}};
        handsController->layers = {handsBase};

        std::vector<Animator*> blobs;
        for (int i = 0; i < 30; ++i) {
            auto* o = GameObject::Create(fmt::format("Blob{}", i));
            // All 30 characters share one model and one controller.
            o->AddComponent<ModelInstance>()->SetModel(blob);
            auto* a = o->AddComponent<Animator>();
            a->SetController(blobController);
            blobs.push_back(a);
        }
        auto* handsObject = GameObject::Create("Hands");
        handsObject->AddComponent<ModelInstance>()->SetModel(hands);
        auto* handsAnimator = handsObject->AddComponent<Animator>();
        handsAnimator->SetController(handsController);
        // One whole step before timing keeps first-frame work out of the figures.
        engine.Step();

        // The loop runs no engine step that would advance the clock, so the frame length is fixed
        // by hand at 1/60 s.
        Time::deltaTime = 1.0f / 60.0f;
        int frame = 0;
        for (auto _ : state) {
            // Game code drives a few machines a frame, so fades are always under way.
            ++frame;
            // Characters take turns, each coming up once in 30 frames. The value flips every
            // round: blob 0 is given 1 at frame 30 and 0 at frame 60.
            Animator* a = blobs[size_t(frame % 30)];
            a->SetInteger("Movement", (frame / 30) % 2);
            // The trigger goes to the character whose turn it is. As 7 and 30 share no factor, the
            // hits reach all 30 characters once in every 210 frames.
            if (frame % 7 == 0) blobs[size_t(frame % 30)]->SetTrigger("Hit");
            if (frame % 20 == 0) handsAnimator->SetTrigger("Fire");
            Lifecycle::Get().RunLateUpdate();
        }
        ReportFrameShare(state);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(AnimatorsOfAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
