// The physics budget of a busy stage: 300 pieces of static scenery, 40 loose bodies and 20
// blobs gone ragdoll (10 bones each), all awake; and the laser's sphere casts across it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Scenery.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/util/Random.h"
#include "platform/util/Rotation.h"

namespace br {
namespace {

// Times a fixed physics step and a batch of sphere casts, and puts each as a percentage of a 60 Hz
// frame. Stage builds the world, gathers each rigid body in bodies_ as it is made and, once all
// are there, notes their local poses in starts_ so that Reset can put them back. Both benchmarks
// make a Stage of their own and first run it for a few uncounted steps. The step benchmark then
// moves the world in its loop, while the cast benchmark leaves it frozen and repeats the same
// rays.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kStep = 0.02f;

class Stage {
public:
    // The poses are noted last because starts_[i] belongs to bodies_[i] by index alone: a body
    // added after this loop would send Reset past the end of starts_. The list comes to 240
    // bodies, 40 loose and 200 of ragdolls. The ragdolls stand in rows of five, 6 apart: number 7
    // goes to x = 2 * 6 - 12 = 0, z = 1 * 6 - 9 = -3.
    Stage() : engine_(std::make_unique<Engine>(EngineOptions{})) {
        physics_ = &PhysicsWorld::Install(*engine_);
        BuildScenery();
        BuildLooseBodies();
        for (int i = 0; i < 20; ++i)
            BuildRagdoll({float(i % 5) * 6 - 12, 4, float(i / 5) * 6 - 9});
        for (Rigidbody* b : bodies_)
            starts_.push_back({b->transform()->localPosition(), b->transform()->localRotation()});
    }

    PhysicsWorld& physics() { return *physics_; }

    // Everything back where it started, so that bodies keep falling and tumbling, not sleeping.
    void Reset() {
        // The poses are local, so a bone goes back relative to its parent bone. Velocities have to
        // be cleared as well, or a body would set off from its old place with the speed of its
        // last fall.
        for (size_t i = 0; i < bodies_.size(); ++i) {
            bodies_[i]->transform()->SetLocalPosition(starts_[i].first);
            bodies_[i]->transform()->SetLocalRotation(starts_[i].second);
            bodies_[i]->SetVelocity(glm::vec3(0));
            bodies_[i]->SetAngularVelocity(glm::vec3(0));
        }
    }

private:
    // BuildFloorAndCrates adds the floor itself, so 279 crates make up the 280 boxes. The floor's
    // top is at y = 0, which leaves the upper half of each rock showing.
    void BuildScenery() {
        // A floor, walls, steps and crates: 280 boxes, 10 spheres, 10 meshes.
        BuildFloorAndCrates(279);
        for (int i = 0; i < 10; ++i) {
            auto* ball = GameObject::Create("Rock")->AddComponent<SphereCollider>();
            ball->radius = 1;
            ball->transform()->SetPosition(
                {Random::Range(-28.0f, 28.0f), 0, Random::Range(-28.0f, 28.0f)});
            auto* ramp = GameObject::Create("Ramp")->AddComponent<MeshCollider>();
            ramp->shape = MeshShape::Plane;
            ramp->transform()->SetPosition(
                {Random::Range(-25.0f, 25.0f), 0.5f, Random::Range(-25.0f, 25.0f)});
            ramp->transform()->SetRotation(Euler(15, Random::Range(0.0f, 360.0f), 0));
            ramp->transform()->SetLocalScale(glm::vec3(0.4f));
        }
    }

    void BuildLooseBodies() {
        // Eight columns and five layers. The layers are 1 apart, more than the 0.7 of a ball or
        // the 0.6 of a box, so stacked bodies start clear of each other. Body 13 is a box in
        // column 5 at x = 3, y = 4.
        for (int i = 0; i < 40; ++i) {
            GameObject* o = GameObject::Create("Loose");
            o->transform()->SetPosition({float(i % 8) * 3 - 12, 3 + float(i / 8), 12});
            if (i % 2)
                o->AddComponent<BoxCollider>()->size = glm::vec3(0.6f);
            else
                o->AddComponent<SphereCollider>()->radius = 0.35f;
            bodies_.push_back(o->AddComponent<Rigidbody>());
        }
    }

    Rigidbody* Bone(const char* name, Transform* parent, glm::vec3 local, float length) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->SetLocalPosition(local);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = 0.12f;
        capsule->height = length;
        capsule->center = {0, -length / 2, 0};  // a limb hangs from its joint
        Rigidbody* body = o->AddComponent<Rigidbody>();
        body->mass = 2;
        bodies_.push_back(body);
        return body;
    }

    // The joint sits on the child and points at the parent, so both bodies must exist first. It is
    // returned for settings that differ, such as the head's anchor or the limits of elbows and
    // knees.
    template <class J>
    J* Join(Rigidbody* child, Rigidbody* parent) {
        auto* joint = child->gameObject()->AddComponent<J>();
        joint->connectedBody = parent;
        joint->axis = {1, 0, 0};
        return joint;
    }

    // The lowest point is the end of a shin, 0.25 + 0.5 + 0.4 = 1.15 below the pelvis. Made at y =
    // 4, a ragdoll therefore starts at 2.85, above the tallest crate, which reaches 2 at most.
    void BuildRagdoll(glm::vec3 at) {
        GameObject* root = GameObject::Create("Pelvis");
        root->transform()->SetPosition(at);
        root->AddComponent<BoxCollider>()->size = {0.5f, 0.4f, 0.3f};
        Rigidbody* pelvis = root->AddComponent<Rigidbody>();
        pelvis->mass = 8;
        bodies_.push_back(pelvis);
        Transform* p = root->transform();
        GameObject* headObject = GameObject::Create("Head", p);
        headObject->transform()->SetLocalPosition({0, 0.6f, 0});
        headObject->AddComponent<SphereCollider>()->radius = 0.2f;
        Rigidbody* head = headObject->AddComponent<Rigidbody>();
        bodies_.push_back(head);
        Join<CharacterJoint>(head, pelvis)->anchor = {0, -0.3f, 0};
        for (float side : {-1.0f, 1.0f}) {
            Rigidbody* upper = Bone("UpperArm", p, {side * 0.4f, 0.2f, 0}, 0.35f);
            Join<CharacterJoint>(upper, pelvis);
            // The elbow is 0.4 below the shoulder but the upper arm only 0.35 long, which leaves a
            // gap of 0.05 between the limbs; the knee does the same with 0.5 and 0.45.
            Rigidbody* fore = Bone("Forearm", upper->transform(), {0, -0.4f, 0}, 0.3f);
            Join<HingeJoint>(fore, upper)->useLimits = true;
            Rigidbody* thigh = Bone("Thigh", p, {side * 0.15f, -0.25f, 0}, 0.45f);
            Join<CharacterJoint>(thigh, pelvis);
            Rigidbody* shin = Bone("Shin", thigh->transform(), {0, -0.5f, 0}, 0.4f);
            Join<HingeJoint>(shin, thigh)->useLimits = true;
        }
    }

    std::unique_ptr<Engine> engine_;
    PhysicsWorld* physics_ = nullptr;
    std::vector<Rigidbody*> bodies_;
    std::vector<std::pair<glm::vec3, glm::quat>> starts_;
};

// `iterations` is the caller's count of what it timed. With 0.5 s over 100 steps, one step takes 5
// ms, which is 30% of a frame.
void ReportFrameShare(benchmark::State& state, double seconds, int64_t iterations) {
    state.counters["frame%"] = 100.0 * seconds / double(iterations) / kFrameSeconds;
}

void BM_PhysicsStepOfABusyStage(benchmark::State& state) {
    Stage stage;
    for (int i = 0; i < 10; ++i)
        stage.physics().FixedStep(kStep);
    double seconds = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        // A reset falls due before step 99, 199 and so on, about every 2 s of simulated time. The
        // clock below is read after it, so frame% leaves the reset out, just as the paused
        // benchmark timer does.
        if (steps % 100 == 99) {
            state.PauseTiming();
            stage.Reset();
            state.ResumeTiming();
        }
        auto began = std::chrono::steady_clock::now();
        stage.physics().FixedStep(kStep);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ++steps;
    }
    ReportFrameShare(state, seconds, steps);
}
BENCHMARK(BM_PhysicsStepOfABusyStage)->Unit(benchmark::kMillisecond);

void BM_ThousandLaserSphereCasts(benchmark::State& state) {
    Stage stage;
    for (int i = 0; i < 30; ++i)
        stage.physics().FixedStep(kStep);
    // Drawn ahead of the clock, so the random numbers are not timed and each iteration casts the
    // same thousand rays.
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 1000; ++i) {
        glm::vec3 from(Random::Range(-20.0f, 20.0f), Random::Range(0.5f, 3.0f),
                       Random::Range(-20.0f, 20.0f));
        glm::vec3 aim(Random::Range(-1.0f, 1.0f), Random::Range(-0.3f, 0.1f),
                      Random::Range(-1.0f, 1.0f));
        rays.emplace_back(from, aim);
    }
    int hits = 0;
    auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const auto& [from, aim] : rays) {
            RaycastHit hit;
            hits += Physics::SphereCast(from, 0.1f, aim, hit, 50) ? 1 : 0;
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Handing the count over keeps the compiler from dropping the casts as dead work. One
    // iteration is all thousand casts, so frame% is the share of a thousand, not of one.
    benchmark::DoNotOptimize(hits);
    ReportFrameShare(state, seconds, state.iterations());
}
BENCHMARK(BM_ThousandLaserSphereCasts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
