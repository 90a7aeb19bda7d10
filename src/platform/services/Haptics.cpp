/*
 * Plays and counts impacts through a device that an engine system owns. Install adds that system,
 * whose constructor finds the device and whose destructor closes it; Impact reaches it through a
 * static pointer that is null whenever there is nothing to rumble.
 */
#include "platform/services/Haptics.h"

#include <SDL.h>

#include <memory>

#include "platform/app/Engine.h"
#include "platform/app/EngineSystem.h"
#include "platform/util/Log.h"

namespace br {
namespace {

struct Rumble {
    float strength;
    Uint32 milliseconds;
    const char* name;
};
// Indexed by HapticImpact, so the rows have to keep the enum's order, as do the counts.
constexpr Rumble kRumbles[] = {
    {0.3f, 20, "light"},
    {0.6f, 35, "medium"},
    {1.0f, 55, "heavy"},
};

// The rumble device for as long as the engine runs.
class HapticsSystem final : public EngineSystem {
public:
    static inline SDL_Haptic* device = nullptr;

    HapticsSystem() {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            Log::Verbose("haptics: SDL has no haptic support here ({}); impacts are counted",
                         SDL_GetError());
            return;
        }
        // Stays false when the start fails, so the destructor does not quit a subsystem that this
        // object never started.
        started_ = true;
        for (int i = 0; i < SDL_NumHaptics() && !device; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            // The rumble calls need this initialisation before the first play; a device that fails
            // any step is closed and the search goes on.
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                device = h;
                Log::Verbose("haptics: rumbling {}", SDL_HapticName(i));
            } else if (h) {
                SDL_HapticClose(h);
            }
        }
        if (!device) Log::Verbose("haptics: no device can rumble; impacts are counted");
    }
    ~HapticsSystem() override {
        if (device) SDL_HapticClose(device);
        // Cleared so that an Impact after the engine has gone only counts.
        device = nullptr;
        if (started_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    const char* name() const override { return "haptics"; }

private:
    bool started_ = false;
};

}  // namespace

void Haptics::Install(Engine& engine) {
    if (engine.options().headless) {
        Log::Verbose("haptics: headless; impacts are counted");
        return;
    }
    engine.AddSystem(std::make_unique<HapticsSystem>());
}

void Haptics::Impact(HapticImpact impact) {
    if (!enabled_) return;
    const Rumble& r = kRumbles[size_t(impact)];
    // Counted before the device is tried, so a refused rumble counts too; with the switch off
    // nothing does.
    ++counts_[size_t(impact)];
    if (SDL_Haptic* device = HapticsSystem::device) {
        if (SDL_HapticRumblePlay(device, r.strength, r.milliseconds) == 0) return;
        Log::Verbose("haptics: the device refuses to rumble ({})", SDL_GetError());
    }
    Log::Verbose("haptics: {} impact", r.name);
}

}  // namespace br
