#pragma once
// Short vibrations that make hits and rewards felt: light, medium and heavy impacts, and the
// player's switch that turns them all off. They rumble a device that can (a force-feedback
// controller, through SDL); without one they are counted, and printed with --verbose, so a
// run shows where the game would have buzzed.

#include <array>
#include <cstddef>

namespace br {

class Engine;

enum class HapticImpact { Light, Medium, Heavy };

class Haptics final {
public:
    // Opens the first device that can rumble, in a window; headless runs only count.
    static void Install(Engine& engine);

    static void LightImpact() { Impact(HapticImpact::Light); }
    static void MediumImpact() { Impact(HapticImpact::Medium); }
    static void HeavyImpact() { Impact(HapticImpact::Heavy); }
    static void Impact(HapticImpact impact);

    static bool enabled() { return enabled_; }
    static void SetEnabled(bool enabled) { enabled_ = enabled; }

    // Impacts delivered (felt, or counted for lack of a device) since the last reset.
    static int count(HapticImpact impact) { return counts_[std::size_t(impact)]; }
    static void ResetCounts() { counts_ = {}; }

private:
    static inline bool enabled_ = true;
    static inline std::array<int, 3> counts_{};
};

}  // namespace br
