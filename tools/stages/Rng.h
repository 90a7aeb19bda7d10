#pragma once
// A small random generator whose every draw is defined here (SplitMix64), so the same seed
// writes the same stage on every compiler and standard library; the distributions of <random>
// are not specified that tightly.

#include <cmath>
#include <cstdint>
#include <vector>

namespace stagegen {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Rounded to a tenth, so positions in the files stay short.
    double Tenth(double lo, double hi) { return std::round(Uniform(lo, hi) * 10.0) / 10.0; }
    // In [lo, hi], both included.
    int Range(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[size_t(Range(0, int(v.size()) - 1))];
    }

private:
    uint64_t state_;
};

}  // namespace stagegen
