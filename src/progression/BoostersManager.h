#pragma once
// The catalogue of boosters, the booster the fighter has on loan and the counters that end
// the loan after two levels. The game manager sets it up at start-up: the counters before the
// progress is loaded (PreloadBoostersTimers), the rest after the shop (Initialize). The
// boosters screen and the debug panel lend a booster with SetBooster.
//
// A loan outlives the scene reload of each attempt: its counter is saved with the timers, and
// the active booster's asset name under "booster" at every save of the game manager. Once the
// timers have loaded (Start, before the first frame), a booster whose counter came back running
// and whose name "booster" holds is equipped again, so the gun lasts the two levels its counter
// counts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Component.h"

namespace br {

class Booster;
class UICounterManager;

class BoostersManager final : public Component {
    BR_TYPE(BoostersManager)
public:
    static constexpr const char* kSaveKey = "booster";
    static constexpr float kLoanLevels = 2;  // level ends, won or lost, a booster lasts

    static inline BoostersManager* instance = nullptr;

    std::shared_ptr<Booster> activeBooster;
    std::vector<std::shared_ptr<Booster>> boosters;  // authored; also the order of the counters

    void Start() override;
    void OnDestroy() override;

    void PreloadBoostersTimers();
    void Initialize();
    // A missing booster changes nothing.
    void SetBooster(std::shared_ptr<Booster> currentBuster, bool takeAnimation);
    void DeactivateBooster(bool takeAnimation, bool instant);

    // The booster of that boosterName, or none.
    std::shared_ptr<Booster> FindBooster(std::string_view boosterName) const;
    // What "booster" holds for a booster: its asset's file name without ".json".
    static std::string AssetName(const Booster& booster);

private:
    void Save() const;
    void EquipLoanedBooster();
    UICounterManager* counters() const;

    std::vector<SubscriptionToken> levelEndTokens_;
    SubscriptionToken saveToken_ = 0;
};

}  // namespace br
