#pragma once
// The one random sequence of the process. Every draw in the game comes from here, so a run
// started with --seed N makes the same draws in the same order on every machine: the generator
// is PCG32 (XSH-RR, 64-bit state) and every mapping from its bits to a result is our own code,
// made of integer arithmetic and correctly rounded float operations only. The standard
// library's distributions are left alone because each library maps bits its own way.
//
// Until InitState is called the sequence starts from a seed drawn from the system's entropy
// source; seed() tells which, so an unseeded run can be repeated. Draw from the main thread
// only: the state is shared and unguarded.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

namespace br {

class Random final {
public:
    // Restarts the sequence. The same seed gives the same draws from here on.
    static void InitState(uint64_t seed);
    static uint64_t seed();
    // 1, 2, 3, … from the last InitState: the number of a sequence of its own for a user whose
    // draws must not shift the shared ones (a particle system), so it is the same in every run
    // with that seed, also the second run of a process.
    static uint64_t NextSequenceNumber();

    // A uniform int in [min, max): max itself never comes up. min == max gives min. With
    // min > max the rule is mirrored, min still included and max left out: Range(5, 2) gives
    // 5, 4 or 3.
    static int Range(int min, int max);
    // A uniform float in [min, max], both ends included; the ends may come in either order.
    static float Range(float min, float max);
    // A uniform float in [0, 1], both ends included.
    static float value();

    // A point uniformly spread over the disc of radius 1 (edge included).
    static glm::vec2 insideUnitCircle();
    // A point uniformly spread through the ball of radius 1 (surface included).
    static glm::vec3 insideUnitSphere();
    // A uniformly spread direction of length 1.
    static glm::vec3 onUnitSphere();
    // A uniformly spread rotation.
    static glm::quat rotation();

    // Puts the items in a uniformly random order (Fisher–Yates), drawing from this sequence.
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = Below(uint32_t(i));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

private:
    // A uniform integer in [0, bound), bound > 0, without the bias of a plain modulo.
    static uint32_t Below(uint32_t bound);
};

}  // namespace br
