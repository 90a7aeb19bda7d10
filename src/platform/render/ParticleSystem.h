#pragma once
// Sparks, puffs and pops: particles emitted over time and in bursts from a shape, flying with
// a start speed under gravity, growing or shrinking and changing colour over their lifetime,
// drawn as camera-facing quads. Simulated in Update on game time, so a headless run and a
// drawn one give the same particles.
//     {"type": "ParticleSystem", "fields": {"looping": false, "duration": 1,
//      "bursts": [{"time": 0, "count": 30}], "rateOverTime": 0, "startLifetime": [0.4, 0.8],
//      "startSpeed": [3, 6], "startSize": [0.2, 0.4], "startColor": "#FFE066",
//      "startColor2": "#FF66AA", "gravityModifier": 1, "simulationSpace": "world"}}
//
// Ranges are [min, max] and each particle draws its own value between them; its start colour
// is drawn between startColor and startColor2.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/content/FieldCodec.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"
#include "platform/tween/AnimationCurve.h"

namespace br {

enum class ParticleSimulationSpace { Local, World };
template <>
struct EnumNames<ParticleSimulationSpace> {
    static constexpr std::array names{"local", "world"};
};

// Where particles start and which way they go: a cone opening along the object's forward
// axis, a sphere or hemisphere (outwards), or a box (forwards).
enum class ParticleShape { Cone, Sphere, Hemisphere, Box };
template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array names{"cone", "sphere", "hemisphere", "box"};
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of the system
    int count = 10;
    static const FieldTable& Fields();
};

struct Particle {
    glm::vec3 position{0};  // in the simulation space
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;  // degrees about the view axis
    Color color = Color::white();
};

class ParticleSystem final : public Renderer {
    BR_TYPE(ParticleSystem)

public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    glm::vec2 startLifetime{1, 1};
    glm::vec2 startSpeed{5, 5};
    glm::vec2 startSize{1, 1};
    glm::vec2 startRotation{0, 0};
    Color startColor = Color::white();
    Color startColor2 = Color::white();
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;            // degrees, for the cone
    AnimationCurve sizeOverLifetime;  // a multiplier over 0..1 of the life; empty: 1
    Gradient colorOverLifetime;       // multiplies the start colour; empty: white

    void Play();
    // Stops emitting; particles already out live on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the system by dt seconds; Update calls it with the frame's game time.
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    Bounds bounds() const override;
    void Collect(RenderView& view) override;

private:
    float Uniform();  // [0, 1)
    float Between(glm::vec2 range) { return range.x + (range.y - range.x) * Uniform(); }
    void EmitOne();
    void EmitFor(float from, float to);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    uint64_t rng_ = 0;
};

}  // namespace br
