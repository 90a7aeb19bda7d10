/*
 * Emits, moves and draws camera-facing particles held in one vector. Update hands the frame time
 * to Simulate, which ages and moves the live particles, then has EmitFor turn the elapsed stretch
 * of the cycle into a number of EmitOne calls. Collect later reads the same vector and writes one
 * quad per particle. Random values come from Uniform, which advances rng_, so adding, removing or
 * reordering draws changes the particles that follow for a given seed.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/RenderView.h"
#include "platform/time/Time.h"
#include "platform/util/Mathf.h"
#include "platform/util/Random.h"
#include "platform/util/Rotation.h"

namespace br {

BR_REGISTER_COMPONENT(ParticleSystem,
                      .fields = FieldTable::Of<ParticleSystem>()
                                    .Inherit<Renderer>()
                                    .Add("duration", &ParticleSystem::duration)
                                    .Add("looping", &ParticleSystem::looping)
                                    .Add("playOnAwake", &ParticleSystem::playOnAwake)
                                    .Add("startDelay", &ParticleSystem::startDelay)
                                    .Add("startLifetime", &ParticleSystem::startLifetime)
                                    .Add("startSpeed", &ParticleSystem::startSpeed)
                                    .Add("startSize", &ParticleSystem::startSize)
                                    .Add("startRotation", &ParticleSystem::startRotation)
                                    .Add("startColor", &ParticleSystem::startColor)
                                    .Add("startColor2", &ParticleSystem::startColor2)
                                    .Add("gravityModifier", &ParticleSystem::gravityModifier)
                                    .Add("simulationSpace", &ParticleSystem::simulationSpace)
                                    .Add("maxParticles", &ParticleSystem::maxParticles)
                                    .Add("rateOverTime", &ParticleSystem::rateOverTime)
                                    .Add("bursts", &ParticleSystem::bursts)
                                    .Add("shape", &ParticleSystem::shape)
                                    .Add("shapeRadius", &ParticleSystem::shapeRadius)
                                    .Add("shapeAngle", &ParticleSystem::shapeAngle)
                                    .Add("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
                                    .Add("colorOverLifetime", &ParticleSystem::colorOverLifetime))

const FieldTable& ParticleBurst::Fields() {
    static const std::shared_ptr<const FieldTable> table = FieldTable::Of<ParticleBurst>()
                                                               .Add("time", &ParticleBurst::time)
                                                               .Add("count", &ParticleBurst::count);
    return *table;
}

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Awake() {
    // Each system draws from a sequence of its own, seeded from the run's seed, so effects
    // are the same in every run with that seed and never shift the game's own draws.
    rng_ = Random::seed() * 0x9E3779B97F4A7C15ull +
           Random::NextSequenceNumber() * 0xBF58476D1CE4E5B9ull;
    if (playOnAwake) Play();
}

float ParticleSystem::Uniform() {
    // splitmix64: small, fast and well spread.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is just under 1
    // and rounding never reaches 1.
    return float(z >> 40) / float(1ull << 24);
}

// A call while already playing keeps the clock and the fractional carry; they restart from zero
// only after the system has stopped.
void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
    }
    playing_ = true;
    emitting_ = true;
}

// Particles left alive still move and age, because Simulate's movement loop does not look at
// playing_.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped before any random draw, so a dropped one does not advance
    // the sequence.
    if (int(particles_.size()) >= maxParticles) return;
    glm::vec3 p(0), dir(0, 0, 1);
    switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc's area: a draw of 0.25 gives r =
            // 0.5, and that inner circle holds a quarter of the area.
            float a = Uniform() * 2 * Mathf::PI, r = std::sqrt(Uniform());
            glm::vec2 disc(std::cos(a) * r, std::sin(a) * r);
            p = glm::vec3(disc * shapeRadius, 0);
            // Directions fan out with distance from the centre: at 45 degrees spread is 1, so a
            // particle at the rim leaves at nearly 45 degrees and one at r = 0.5 at about 27. The
            // clamp stops short of 90, where the tangent blows up.
            float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            dir = glm::normalize(glm::vec3(disc * spread, 1));
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            // An even draw of the height z with an even angle covers the sphere's surface evenly;
            // drawing two angles would crowd the poles.
            float z = Uniform() * 2 - 1, a = Uniform() * 2 * Mathf::PI;
            float ring = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = glm::vec3(std::cos(a) * ring, std::sin(a) * ring, z);
            if (shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the ball.
            p = dir * shapeRadius * std::cbrt(Uniform());
            break;
        }
        case ParticleShape::Box:
            // shapeRadius is half the box's edge here, so a radius of 1 gives positions from -1 to
            // 1 on each axis; dir keeps its forward default.
            p = (glm::vec3(Uniform(), Uniform(), Uniform()) - 0.5f) * shapeRadius * 2.0f;
            break;
    }
    Particle q;
    // The floor keeps age / lifetime in Collect from dividing by zero.
    q.lifetime = std::max(1e-3f, Between(startLifetime));
    q.size = Between(startSize);
    q.rotation = Between(startRotation);
    q.color = Color::Lerp(startColor, startColor2, Uniform());
    const float speed = Between(startSpeed);
    // World particles are placed once and no longer follow the object; local ones stay in its
    // space and go through its current matrix when drawn.
    if (simulationSpace == ParticleSimulationSpace::World) {
        q.position = transform()->TransformPoint(p);
        q.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        q.position = p;
        q.velocity = dir * speed;
    }
    particles_.push_back(q);
}

// Emission over time and bursts between two moments of one cycle.
void ParticleSystem::EmitFor(float from, float to) {
    const float start = std::max(from, startDelay);
    if (to > start) {
        // Fractions of a particle carry over between steps: at a rate of 10 and steps of 0.0625 s,
        // the first step adds 0.625 and emits none, the second reaches 1.25, emits one and keeps
        // 0.25.
        emitCarry_ += rateOverTime * (to - start);
        int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Emit(n);
    }
    for (const ParticleBurst& b : bursts) {
        const float at = b.time + startDelay;
        // The window includes its start but not its end, so a burst on the boundary between two
        // steps fires once, in the later step. A burst at or past the end of the cycle does not
        // fire.
        if (at >= from && at < to) Emit(b.count);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    // Particles already out move first; those emitted in this step start their life at its end.
    const glm::vec3 gravity(0, -kGravity * gravityModifier, 0);
    // Local velocities are stored along the object's axes, so world down has to be turned into
    // them for particles to fall downwards under a rotated object.
    const glm::vec3 localGravity = simulationSpace == ParticleSimulationSpace::World
                                       ? gravity
                                       : transform()->InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& q = particles_[i];
        q.age += dt;
        if (q.age >= q.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still processed
            // in this step. Storage order is therefore not emission order.
            q = particles_.back();
            particles_.pop_back();
            continue;
        }
        q.velocity += localGravity * dt;
        q.position += q.velocity * dt;
        ++i;
    }
    if (playing_ && emitting_) {
        // The start delay is part of the cycle, so a looping system waits again on every pass. The
        // floor on duration keeps a zero-length cycle from looping forever below.
        const float cycle = std::max(duration, 1e-3f) + startDelay;
        float from = time_, to = time_ + dt;
        // A step may cross the end of one or more cycles. With a cycle of 2.5, time_ at 2.4 and dt
        // 0.3, this emits for 2.4 to 2.5, wraps, then emits for 0 to 0.2 and leaves time_ at 0.2.
        while (emitting_ && to >= cycle) {
            EmitFor(from, cycle);
            if (!looping) {
                emitting_ = false;
                break;
            }
            to -= cycle;
            from = 0;
        }
        if (emitting_) EmitFor(from, to);
        time_ = emitting_ ? to : cycle;
    }
    // A finished system that has shed its last particle stops playing, as a one-shot should.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

Bounds ParticleSystem::bounds() const {
    Bounds b;
    if (particles_.empty()) return b;
    float biggest = 0;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    for (const Particle& q : particles_) {
        b.Encapsulate(q.position);
        biggest = std::max(biggest, q.size);
    }
    // Starting at 1 covers an empty curve and keeps the box at start size when all keys are below
    // 1. A biggest size of 0.4 with a top key of 2 expands by 0.4 * 2 * 1.5 = 1.2.
    float grow = 1;
    for (const Keyframe& k : sizeOverLifetime.keys)
        grow = std::max(grow, k.value);
    b.Expand(biggest * grow * 1.5f);
    return local ? b.Transformed(transform()->localToWorldMatrix()) : b;
}

void ParticleSystem::Collect(RenderView& view) {
    if (particles_.empty()) return;
    const Material& m = MaterialOf(0, DefaultMaterials::Particle());
    ShadeParams shade = m.Shade(&propertyBlock());
    shade.doubleSided = true;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4& toWorld = transform()->localToWorldMatrix();
    // Corners are built in world space, so the object's scale must be applied by hand. The length
    // of the matrix's first column is its x scale, and it is used for both sides of the quad.
    const float scale = local ? glm::length(glm::vec3(toWorld[0])) : 1.0f;

    // Blended particles are drawn far to near so nearer ones cover farther ones.
    std::vector<uint32_t> order(particles_.size());
    // Indices are sorted instead of particles, leaving the simulation's order alone; other shaders
    // draw in storage order.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    auto worldOf = [&](const Particle& q) {
        return local ? glm::vec3(toWorld * glm::vec4(q.position, 1)) : q.position;
    };
    if (shade.shader == ShaderKind::Transparent)
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return glm::dot(worldOf(particles_[a]) - view.cameraPosition, view.cameraForward) >
                   glm::dot(worldOf(particles_[b]) - view.cameraPosition, view.cameraForward);
        });

    DynamicRange r = view.Allocate(particles_.size() * 4, particles_.size() * 6);
    auto v = view.Vertices(r);
    auto idx = view.Indices(r);
    const glm::vec3 normal = -view.cameraForward;
    for (size_t k = 0; k < order.size(); ++k) {
        const Particle& q = particles_[order[k]];
        // Stays below 1, since Simulate removes a particle once its age reaches its lifetime.
        const float life = q.age / q.lifetime;
        const float size =
            q.size * scale * (sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
        Color c = q.color;
        if (!colorOverLifetime.empty()) {
            Color g = colorOverLifetime.Evaluate(life);
            c = Color(c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a);
        }
        const uint32_t packed = PackColor(c);
        const float a = glm::radians(q.rotation);
        // The camera's axes turned within the view plane, each half the size long, so p plus and
        // minus them spans the full size. At 90 degrees right becomes cameraUp and up becomes
        // -cameraRight.
        const glm::vec3 right =
            (view.cameraRight * std::cos(a) + view.cameraUp * std::sin(a)) * (size * 0.5f);
        const glm::vec3 up =
            (view.cameraUp * std::cos(a) - view.cameraRight * std::sin(a)) * (size * 0.5f);
        const glm::vec3 p = worldOf(q);
        RenderVertex* out = &v[k * 4];
        out[0] = {p - right + up, normal, {0, 1}, packed};
        out[1] = {p + right + up, normal, {1, 1}, packed};
        out[2] = {p + right - up, normal, {1, 0}, packed};
        out[3] = {p - right - up, normal, {0, 0}, packed};
        const uint32_t base = uint32_t(k * 4);
        // Two triangles sharing the diagonal from corner 0 to corner 2. For k = 2 they are 8, 9,
        // 10 and 8, 10, 11, written from index 12 on.
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(std::begin(quad), std::end(quad), idx.begin() + long(k * 6));
    }
    view.DrawDynamic(r, shade, m.queue(), bounds(), sortingOrder, gameObject()->layer());
}

}  // namespace br
