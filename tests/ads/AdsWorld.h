#pragma once
// A headless engine with the ad service (in the behaviour a case asks for), the analytics
// service in memory and a deployment configuration of test units and key; it listens to the
// log, reads back the ad events and presses the buttons of the ad panels through the pointer.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "support/TestWorld.h"

namespace br {

class AdsWorld {
public:
    static constexpr const char* kInterstitialUnit = "0123456789abcdef";
    static constexpr const char* kRewardedUnit = "fedcba9876543210";
    static constexpr const char* kBannerUnit = "00112233aabbccdd";
    static const std::string& SdkKey();

    // `dataDir` empty: preferences in memory.
    explicit AdsWorld(AdPolicy policy, std::filesystem::path dataDir = {});
    explicit AdsWorld(const std::string& policy, std::filesystem::path dataDir = {});
    ~AdsWorld();

    // An "AD Manager" object made in code, as the loading scene has it.
    ADManager& MakeManager(bool enableAds = true);
    // Steps until both full-screen kinds have an ad ready (or `seconds` have passed).
    bool StepUntilReady(double seconds = 10);
    template <class Pred>
    bool StepUntil(Pred done, double seconds) {
        return world.StepUntil(done, seconds);
    }

    // "video_ads_watch rewarded video_for_booster watched", one per ad event, from `from` on.
    std::vector<std::string> AdEvents(size_t from = 0) const;
    size_t eventCount() const;
    // Presses and releases the pointer over the centre of the active object `name`; false when
    // there is no such object.
    bool Press(const std::string& name);
    bool AnyLineContains(const std::string& text) const;

    TestWorld world;
    std::vector<std::string> lines;

private:
    void Install(AdPolicy policy);
    int listener_ = 0;
};

}  // namespace br
