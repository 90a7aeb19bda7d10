#include "platform/util/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <random>

#include "platform/util/Log.h"

namespace br {
namespace {

// PCG32 as its reference implementation defines it (pcg32_srandom_r / pcg32_random_r), so the
// sequence of a seed is a published fact rather than a property of this build.
class Pcg32 final {
public:
    void Seed(uint64_t seed, uint64_t stream) {
        state_ = 0;
        inc_ = (stream << 1u) | 1u;
        Next();
        state_ += seed;
        Next();
    }

    uint32_t Next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        auto rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

// The stream of the reference demo program, so a seed's first draws can be checked against it.
constexpr uint64_t kStream = 54;

struct State {
    Pcg32 generator;
    uint64_t seed = 0;
    uint64_t sequencesMade = 0;
};

uint64_t EntropySeed() {
    try {
        std::random_device device;
        return (uint64_t(device()) << 32) | device();
    } catch (const std::exception& e) {
        Log::Warning("no entropy source ({}); random draws start from the clock", e.what());
        return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    }
}

State& Current() {
    static State state = [] {
        State s;
        s.seed = EntropySeed();
        s.generator.Seed(s.seed, kStream);
        return s;
    }();
    return state;
}

uint32_t Next() {
    return Current().generator.Next();
}

// Draws into [-1, 1]. Callers take each coordinate in its own statement: the order in which a
// constructor's arguments are evaluated is up to the compiler, and the sequence must not be.
float Signed() {
    return Random::Range(-1.0f, 1.0f);
}

}  // namespace

void Random::InitState(uint64_t seed) {
    State& s = Current();
    s.seed = seed;
    s.generator.Seed(seed, kStream);
    s.sequencesMade = 0;
}

uint64_t Random::seed() {
    return Current().seed;
}

uint64_t Random::NextSequenceNumber() {
    return ++Current().sequencesMade;
}

// Lemire's multiply-and-shift: the high word of a 64-bit product, redrawing only in the rare
// case that would favour some results.
uint32_t Random::Below(uint32_t bound) {
    uint64_t product = uint64_t(Next()) * bound;
    auto low = uint32_t(product);
    if (low < bound) {
        uint32_t threshold = uint32_t(-bound) % bound;
        while (low < threshold) {
            product = uint64_t(Next()) * bound;
            low = uint32_t(product);
        }
    }
    return uint32_t(product >> 32);
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) return int(int64_t(min) + Below(uint32_t(int64_t(max) - min)));
    return int(int64_t(min) - Below(uint32_t(int64_t(min) - max)));
}

float Random::value() {
    // 24 bits fill a float's mantissa; dividing by the largest of them reaches 1 exactly.
    return float(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    // In double, so that the widest float ranges neither overflow nor round past an end.
    double r = double(min) + (double(max) - double(min)) * double(value());
    return std::clamp(float(r), std::min(min, max), std::max(min, max));
}

// The shapes below come from rejection (draw in the enclosing square, cube or hypercube, keep
// what falls inside): exactly uniform, and built from operations that round the same way on
// every machine, where sin and cos of the polar forms differ between maths libraries.

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        float x = Signed();
        float y = Signed();
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        float x = Signed();
        float y = Signed();
        float z = Signed();
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        // Points close to the centre would turn rounding into direction; draw again.
        float sqrLength = glm::dot(p, p);
        if (sqrLength > 1e-4f) return p / std::sqrt(sqrLength);
    }
}

glm::quat Random::rotation() {
    for (;;) {
        float w = Signed();
        float x = Signed();
        float y = Signed();
        float z = Signed();
        float sqrLength = w * w + x * x + y * y + z * z;
        // Uniform in the 4-ball, then pushed out to its surface: a uniform unit quaternion.
        if (sqrLength > 1e-4f && sqrLength <= 1.0f) {
            float length = std::sqrt(sqrLength);
            return glm::quat(w / length, x / length, y / length, z / length);
        }
    }
}

}  // namespace br
