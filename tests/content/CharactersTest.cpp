// The committed characters and weapons: every model loads as the game loads it and carries
// the nodes, skins, blend shapes and clips game code looks up by name; every controller's
// states play clips that exist; and the models stand the right way round in the engine's
// space, bent correctly by their skins.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Model.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Tests the character and weapon assets at four depths: loaded model data against a table of
// expected names, models instantiated in a scene, animator controllers stepped by hand, and one
// blob drawn to a frame. Each test opens its TestWorld, or RenderWorld when it draws, before it
// loads or creates anything. LoadModel records a failed load as a test failure and returns null,
// so a caller has to check the pointer before using it. The two tree searches then pick nodes and
// skinned meshes out of what Instantiate built, and the checks read their world positions or baked
// vertices.
std::shared_ptr<Model> LoadModel(const std::string& path) {
    auto loaded = Assets::Get().Load<Model>(path);
    EXPECT_TRUE(loaded.ok()) << path << ": " << (loaded.ok() ? "" : loaded.error());
    return loaded.ok() ? loaded.value() : nullptr;
}

// Searches depth first and tests `t` itself before its children, so with duplicate names a parent
// wins over its descendants and an earlier sibling's whole subtree over a later sibling. Null when
// nothing matches.
Transform* FindDeep(Transform* t, const std::string& name) {
    if (t->gameObject()->name == name) return t;
    for (Transform* c : t->children())
        if (Transform* found = FindDeep(c, name)) return found;
    return nullptr;
}

// Takes the same parent-first walk as FindDeep, so the answer depends on child order when a model
// has several skinned meshes.
SkinnedMeshRenderer* FirstSkinned(Transform* t) {
    if (auto* r = t->gameObject()->GetComponent<SkinnedMeshRenderer>()) return r;
    for (Transform* c : t->children())
        if (auto* r = FirstSkinned(c)) return r;
    return nullptr;
}

// The order is part of the contract: the list is compared whole with the mesh's shapes, and "Neck"
// has to stay eleventh because the swelling test reads it by index 10.
const std::vector<std::string> kBlobShapes{"Head",  "Spine",  "ArmL",  "ArmR",  "LegL", "LegR",
                                           "Belly", "Cheeks", "HandL", "HandR", "Neck"};
// Clips and nodes are looked up one by one, so their order is free and a model may carry more than
// is listed.
const std::vector<std::string> kBlobClips{"idle", "run", "walk", "punch", "dead", "fly", "dance"};
const std::vector<std::string> kBlobNodes{"Pelvis", "Spine", "Head", "HandL",
                                          "HandR",  "Face",  "Body"};

// One row of the table. Nodes, clips and bones are minimums, while `shapes` has to match exactly;
// an empty list skips its check.
struct ModelCase {
    std::string path;
    std::vector<std::string> nodes;
    std::vector<std::string> clips;
    int minBones = 0;                      // 0: no skin
    std::vector<std::string> shapes = {};  // of the first skinned mesh, in index order
};

const std::vector<ModelCase>& Models() {
    // Built once, on the first call, and shared by later calls as a constant.
    static const std::vector<ModelCase> cases = {
        {"models/hands.glb",
         {"Muzzle", "LaserPoint", "HandL", "HandR", "Weapon", "Eye"},
         {"Idle", "Run", "Jump", "Fire", "Take Weapon", "Finish", "Fail"},
         24},
        {"models/blob.glb", kBlobNodes, kBlobClips, 20, kBlobShapes},
        {"models/blob_big.glb", kBlobNodes, kBlobClips, 20, kBlobShapes},
        {"models/blob_bonus.glb",
         [] {
             // Works on a copy, so "Crown" is asked of the bonus blob alone: eight nodes here,
             // still seven for the other two.
             auto n = kBlobNodes;
             n.push_back("Crown");
             return n;
         }(),
         kBlobClips, 20, kBlobShapes},
        {"models/hostage.glb",
         {"Hips", "Head", "HandL", "HandR", "Face (no rename)"},
         {"idle", "help", "run", "dance", "dance2", "jump", "celebrate", "cheer"},
         18},
        {"models/bat.glb", {"Bat"}, {}},
        {"models/prison.glb", {"Prison"}, {}, 0, {"Swell"}},
        {"models/weapons/throw_knife.glb", {"Muzzle"}, {}},
        {"models/weapons/blaster.glb", {"Muzzle", "Bullet start (no rename)"}, {}},
        {"models/weapons/launcher.glb", {"Muzzle"}, {}},
        {"models/weapons/slingshot.glb", {"Muzzle"}, {}},
        {"models/weapons/gauntlets.glb",
         {"Muzzle", "shellSpawnPoint", "HandL", "HandR"},
         {"Idle", "Fire", "Take Weapon"},
         24},
        {"models/weapons/shell.glb", {"Muzzle"}, {}},
    };
    return cases;
}

TEST(Characters, EveryModelCarriesWhatGameCodeLooksUp) {
    TestWorld world;
    for (const ModelCase& c : Models()) {
        SCOPED_TRACE(c.path);
        auto model = LoadModel(c.path);
        // A failed ASSERT leaves the whole test, so the models after this one go unchecked; the
        // EXPECTs below let the loop carry on and report more.
        ASSERT_TRUE(model);
        // FindNode gives an index, and 0 is a valid one, so only a negative result means the node
        // is missing.
        for (const std::string& n : c.nodes)
            EXPECT_GE(model->FindNode(n), 0) << "node " << n;
        for (const std::string& clip : c.clips) {
            const Model::Animation* a = model->FindAnimation(clip);
            ASSERT_TRUE(a) << "clip " << clip;
            // A clip can be present by name and still hold no motion; the length check catches an
            // empty or single-frame export.
            EXPECT_GT(a->duration, 0.1f) << clip;
        }
        if (c.minBones > 0) {
            ASSERT_EQ(model->skins.size(), 1u);
            EXPECT_GE(int(model->skins[0].joints.size()), c.minBones);
        }
        if (!c.shapes.empty()) {
            // Meshes without shapes are passed over, so the body need not be the first mesh in the
            // file.
            auto it = std::find_if(model->meshes.begin(), model->meshes.end(),
                                   [](const auto& m) { return !m->blendShapes.empty(); });
            ASSERT_NE(it, model->meshes.end());
            std::vector<std::string> names;
            for (const auto& s : (*it)->blendShapes)
                names.push_back(s.name);
            // Comparing the whole vectors fails on a missing, extra or reordered shape, any of
            // which could shift the indices.
            EXPECT_EQ(names, c.shapes);
        }
        // Every material is a plain colour: nothing to fetch, nothing left white by mistake.
        for (const auto& m : model->materials) {
            EXPECT_FALSE(m->mainTexture);
            // White is glTF's default base colour, so a lone white material without red emission
            // suggests the colour was never set. A model with two or more materials may have a
            // white one.
            EXPECT_FALSE(m->color.r == 1 && m->color.g == 1 && m->color.b == 1 &&
                         m->emissionColor.r == 0 && model->materials.size() == 1);
        }
    }
}

// The swelling code sets the head's blend shape and lets "Neck" (index 10) go from 100 as the
// head fills; the blob must wake with it at 100 and a swollen head must reach higher.
TEST(Characters, BlobWakesPinchedAndSwellsWhereItIsHit) {
    TestWorld world;
    for (const char* path : {"models/blob.glb", "models/blob_big.glb", "models/blob_bonus.glb"}) {
        SCOPED_TRACE(path);
        auto model = LoadModel(path);
        ASSERT_TRUE(model);
        // Built as the game builds it, under one object: the body is a root of its file,
        // beside the skeleton rather than inside it.
        auto* holder = GameObject::Create("Holder");
        model->Instantiate(holder->transform());
        SkinnedMeshRenderer* body = FirstSkinned(holder->transform());
        ASSERT_TRUE(body);
        // Read by number before anything sets a weight, so this is the value the instance starts
        // with; the next check ties that number to the name.
        EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(10), 100);
        EXPECT_EQ(body->GetBlendShapeIndex("Neck"), 10);

        // Bakes afresh on each call, so it measures the weights set just before it. The corners
        // start far inside out so the first vertex replaces both; a mesh with no vertices leaves
        // 1e9 and fails the height checks.
        const auto extent = [&] {
            std::vector<glm::vec3> p;
            body->BakeMesh(p);
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (glm::vec3 v : p)
                lo = glm::min(lo, v), hi = glm::max(hi, v);
            return std::pair{lo, hi};
        };
        const auto [lo, hi] = extent();
        // A bind pose that does not match the bones would scatter the body.
        EXPECT_NEAR(lo.y, 0, 0.05f) << "stands on its origin";
        EXPECT_NEAR(hi.y, 1.4f, 0.1f);
        // The larger of the reaches to the left and right of the origin, so neither side may
        // stretch to 1.
        EXPECT_LT(std::max(-lo.x, hi.x), 1.0f);

        const int head = body->GetBlendShapeIndex("Head");
        body->SetBlendShapeWeight(head, 100);
        // "Neck" is still at 100, so the growth comes from "Head" alone. With a resting top of 1.4
        // the head has to pass 1.6.
        EXPECT_GT(extent().second.y, hi.y + 0.2f) << "a full head is much bigger";
        // Emptied again so the next measurement shows the arm by itself.
        body->SetBlendShapeWeight(head, 0);
        body->SetBlendShapeWeight(body->GetBlendShapeIndex("ArmR"), 100);
        // Only the +X edge is compared: a mirrored arm would push out `lo.x` instead and leave
        // this one where it was.
        EXPECT_GT(extent().second.x, hi.x + 0.05f) << "the right arm swells on the right";
    }
}

// The engine mirrors glTF's X on load: the right hand must come out on +X and muzzles must
// point down +Z, or the laser would leave the gun sideways.
TEST(Characters, SidesAndMuzzlesFaceTheWayTheGameExpects) {
    TestWorld world;
    for (const char* path : {"models/blob.glb", "models/hostage.glb", "models/hands.glb"}) {
        auto model = LoadModel(path);
        ASSERT_TRUE(model);
        GameObject* root = model->Instantiate(nullptr);
        // Compares the hands with each other, not with zero, so a pose that holds both to one side
        // still passes.
        EXPECT_GT(FindDeep(root->transform(), "HandR")->position().x,
                  FindDeep(root->transform(), "HandL")->position().x)
            << path;
    }
    for (const char* path : {"models/hands.glb", "models/weapons/blaster.glb",
                             "models/weapons/launcher.glb", "models/weapons/throw_knife.glb",
                             "models/weapons/slingshot.glb", "models/weapons/gauntlets.glb"}) {
        auto model = LoadModel(path);
        ASSERT_TRUE(model);
        GameObject* root = model->Instantiate(nullptr);
        Transform* muzzle = FindDeep(root->transform(), "Muzzle");
        ASSERT_TRUE(muzzle) << path;
        // For a unit vector this allows the muzzle about 26 degrees off +Z.
        EXPECT_GT(muzzle->forward().z, 0.9f) << path;
    }
    // Hung where the weapon handler puts the hands, the muzzle is ahead of the eye and low.
    auto hands = LoadModel("models/hands.glb");
    auto* holder = GameObject::Create("Hands holder");
    // The last check wants "Eye" at the world origin under this offset, which puts it at (0, 2.04,
    // -0.7) in the model. The muzzle's world position can therefore be read as its offset from the
    // eye.
    holder->transform()->SetLocalPosition({0, -2.04f, 0.7f});
    hands->Instantiate(holder->transform());
    const glm::vec3 muzzle = FindDeep(holder->transform(), "Muzzle")->position();
    EXPECT_GT(muzzle.z, 0.6f);
    EXPECT_LT(muzzle.y, -0.15f);
    EXPECT_LT(std::abs(muzzle.x), 0.15f);
    EXPECT_NEAR(glm::length(FindDeep(holder->transform(), "Eye")->position()), 0, 1e-4f);
}

TEST(Characters, EveryControllerPlaysClipsThatExist) {
    TestWorld world;
    for (const char* path :
         {"animators/hands.json", "animators/gauntlets.json", "animators/blob.json",
          "animators/blob_walk.json", "animators/hostage.json"}) {
        SCOPED_TRACE(path);
        auto loaded = Assets::Get().Load<AnimatorController>(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const auto& c = *loaded.value();
        ASSERT_EQ(c.layers.size(), 1u);
        // The outer list runs by layer and the inner one by state, so `clips()[0][s]` belongs to
        // `layers[0].states[s]`.
        ASSERT_EQ(c.clips().size(), 1u);
        for (size_t s = 0; s < c.layers[0].states.size(); ++s) {
            // A null entry is a state whose clip was not found. The name is checked separately,
            // since an empty one would leave this message blank.
            EXPECT_TRUE(c.clips()[0][s]) << c.layers[0].states[s].clip;
            EXPECT_FALSE(c.layers[0].states[s].clip.empty());
        }
    }
}

// Walks the hands and the blob through what the fighter and the enemy do to them.
TEST(Characters, ControllersAnswerTheGamesParameters) {
    TestWorld world;
    // Puts the model on before the Animator and its controller, then returns an Animator already
    // in its starting state.
    const auto character = [](const char* model, const char* controller) {
        auto* o = GameObject::Create("Character");
        o->AddComponent<ModelInstance>()->SetModel(Assets::Get().Load<Model>(model).value());
        auto* anim = o->AddComponent<Animator>();
        anim->SetController(Assets::Get().Load<AnimatorController>(controller).value());
        // Disabled so that time moves only through the explicit Evaluate calls; the zero-second
        // one below enters the first state without advancing it.
        anim->SetEnabled(false);
        anim->Evaluate(0);
        return anim;
    };
    const auto state = [](Animator* a) {
        return std::string(a->GetCurrentAnimatorStateInfo(0).name);
    };
    // Steps in sixtieths of a second, as frames would, so half a second is about 30 evaluations
    // and transitions can follow one another.
    const auto run = [](Animator* a, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            a->Evaluate(1.0f / 60);
    };

    Animator* hands = character("models/hands.glb", "animators/hands.json");
    EXPECT_EQ(state(hands), "Idle");
    hands->SetInteger("Movement", 2);
    run(hands, 0.5f);
    EXPECT_EQ(state(hands), "Run");
    // The trigger and Movement 3 are both set before the next step, so the controller sees them
    // together.
    hands->SetTrigger("jump");
    hands->SetInteger("Movement", 3);
    run(hands, 0.3f);
    EXPECT_EQ(state(hands), "Jump");
    hands->SetInteger("Movement", 1);
    run(hands, 0.5f);
    EXPECT_EQ(state(hands), "Idle") << "the jump trigger was used up on the way in";
    // Fire is entered by name, not by a trigger. Movement is still 1, the value that later sends
    // Fire back to Idle, so it has to become 0 before the first step.
    hands->CrossFade("Fire", 0.1f, 0, 0.05f);
    hands->SetInteger("Movement", 0);
    run(hands, 1.0f);
    EXPECT_EQ(state(hands), "Fire") << "Movement 0 holds the shot";
    hands->SetInteger("Movement", 1);
    run(hands, 0.5f);
    EXPECT_EQ(state(hands), "Idle");
    hands->SetTrigger("take_weapon");
    run(hands, 0.2f);
    EXPECT_EQ(state(hands), "Take Weapon");
    // No parameter changes here: Take Weapon has to return to Idle by itself within 1.2 seconds of
    // its trigger.
    run(hands, 1.0f);
    EXPECT_EQ(state(hands), "Idle");
    hands->SetTrigger("fail");
    run(hands, 0.5f);
    EXPECT_EQ(state(hands), "Fail");

    Animator* blob = character("models/blob.glb", "animators/blob.json");
    EXPECT_EQ(state(blob), "idle");
    blob->SetTrigger("_movement");
    run(blob, 0.5f);
    EXPECT_EQ(state(blob), "run");
    // A bool holds the state for as long as it is true, and clearing it leads back to "run", not
    // "idle".
    blob->SetBool("_fly", true);
    run(blob, 0.5f);
    EXPECT_EQ(state(blob), "fly");
    blob->SetBool("_fly", false);
    run(blob, 0.5f);
    EXPECT_EQ(state(blob), "run");
    blob->SetTrigger("_punch");
    run(blob, 0.3f);
    EXPECT_EQ(state(blob), "punch");
    // The punch ends by itself and falls to "idle", even though it was thrown from "run".
    run(blob, 1.0f);
    EXPECT_EQ(state(blob), "idle");
    blob->SetTrigger("_dead");
    run(blob, 0.5f);
    EXPECT_EQ(state(blob), "dead");

    Animator* hostage = character("models/hostage.glb", "animators/hostage.json");
    EXPECT_EQ(state(hostage), "help");
    // One hostage takes all four triggers in turn without going back to "help", so each state has
    // to be reachable from the one before: help, cheer, run, dance2, jump.
    for (const auto& [trigger, next] :
         std::vector<std::pair<const char*, const char*>>{{"_win_idle2", "cheer"},
                                                          {"Freedom", "run"},
                                                          {"_dance2", "dance2"},
                                                          {"Jump", "jump"}}) {
        hostage->SetTrigger(trigger);
        run(hostage, 0.4f);
        EXPECT_EQ(state(hostage), next) << trigger;
    }
}

// Drawn through the real renderer, a blob in front of the camera reads as a big coloured
// shape, not a sliver or an inside-out shell.
TEST(Characters, ABlobInFrontOfTheCameraFillsThePicture) {
    RenderWorld r;
    ASSERT_TRUE(r.ready());
    // Clears settings an earlier test may have changed, which would alter the colours measured
    // below.
    RenderSettings::Reset();
    auto* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    // Half the blob's 1.4 height and three units back, looking along +Z.
    cam->transform()->SetPosition({0, 0.7f, -3});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // Blue is well above red here, 0.3 against 0.1, so the later red-over-blue check cannot pass
    // on a background pixel.
    const Color background(0.1f, 0.2f, 0.3f);
    camera->backgroundColor = background;
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(50, -30, 0))));
    sun->AddComponent<Light>();
    auto* blob = GameObject::Create("Blob");
    // Forward is +Z, the way the camera looks, so without the half turn the picture would show the
    // blob's back.
    blob->transform()->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    blob->AddComponent<ModelInstance>()->SetModel(LoadModel("models/blob.glb"));

    auto frame = r.Frame();
    ASSERT_TRUE(frame);
    // Samples every second pixel both ways, about a quarter of the frame. Both counts use the same
    // samples, so the share does not depend on the frame's size.
    int covered = 0, total = 0;
    for (int y = 0; y < frame->height(); y += 2)
        for (int x = 0; x < frame->width(); x += 2, ++total)
            covered += !RenderWorld::Near(RenderWorld::At(*frame, x, y), background);
    const float share = float(covered) / float(total);
    EXPECT_GT(share, 0.12f);
    // The upper bound also catches a wrong clear colour: every sample would then count as covered
    // and the share would be 1.
    EXPECT_LT(share, 0.7f);
    // The middle of the body is the blob's pink, lit from the front.
    const glm::vec3 middle = camera->WorldToScreenPoint({0, 0.6f, 0});
    const Color c = RenderWorld::At(*frame, int(middle.x), int(middle.y));
    EXPECT_GT(c.r, c.b) << "pink, not the background or a dark back face";
    EXPECT_GT(c.r, 0.5f);
}

}  // namespace
}  // namespace br
