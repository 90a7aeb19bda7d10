/*
 * Builds a headless engine for ad tests and offers helpers that drive it and read back what
 * happened. Both constructors end in Install, which sets the deployment configuration, installs
 * the ad and analytics services on the engine, forces the network to look reachable and starts
 * collecting log lines. Tests then step the world, press buttons and query the recorded events or
 * lines. The configuration and the reachability override are set through static calls, outside the
 * object, so the destructor clears them.
 */
#include "ads/AdsWorld.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/services/DeploymentConfig.h"
#include "platform/services/Reachability.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"

namespace br {

namespace {

std::string Text(const AnalyticsService::Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : "?";
}

}  // namespace

const std::string& AdsWorld::SdkKey() {
    static const std::string key =
        "Zq3-Ab_9" + std::string(70, 'k') + "Tt7-_Xy1";  // 86 characters, like a real key
    return key;
}

AdsWorld::AdsWorld(AdPolicy policy, std::filesystem::path dataDir)
    : world({.systems = true, .dataDir = std::move(dataDir)}) {
    Install(policy);
}

AdsWorld::AdsWorld(const std::string& policy, std::filesystem::path dataDir)
    : world({.systems = true, .dataDir = std::move(dataDir)}) {
    auto parsed = AdPolicy::Parse(policy);
    EXPECT_TRUE(parsed.ok()) << policy;
    // A policy that fails to parse marks the test failed but still leaves a usable world, with the
    // default policy.
    Install(parsed.ok() ? parsed.value() : AdPolicy{});
}

void AdsWorld::Install(AdPolicy policy) {
    // Doubled braces are literal ones for fmt; the four single pairs take the key and the unit ids
    // in argument order.
    const std::string config = fmt::format(
        R"({{"web": {{"privacyPolicy": "https://blob-rescue.example/privacy-policy",
             "termsOfUse": "https://blob-rescue.example/terms-of-use",
             "store": "https://blob-rescue.example/store"}},
            "ads": {{"sdkKey": "{}", "interstitial": "{}", "rewarded": "{}", "banner": "{}"}}}})",
        SdkKey(), kInterstitialUnit, kRewardedUnit, kBannerUnit);
    auto parsed = DeploymentConfig::Parse(config, "test configuration",
                                          [](const std::string&) { return std::nullopt; });
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error());
    if (parsed.ok()) DeploymentConfig::SetCurrent(parsed.value());
    AdService::Install(world.engine(), policy);
    AnalyticsService::Install(world.engine(), {});
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The callback captures this, so the destructor has to remove it before `lines` goes away.
    listener_ = Log::AddListener([this](std::string_view line) { lines.emplace_back(line); });
}

AdsWorld::~AdsWorld() {
    Log::RemoveListener(listener_);
    Reachability::SetOverride(std::nullopt);
    DeploymentConfig::SetCurrent(std::nullopt);
}

ADManager& AdsWorld::MakeManager(bool enableAds) {
    GameObject* object = GameObject::Create("AD Manager");
    ADManager* manager = object->AddComponent<ADManager>();
    manager->enableAds = enableAds;  // read when the service answers, a few frames later
    return *manager;
}

bool AdsWorld::StepUntilReady(double seconds) {
    return StepUntil(
        [] {
            AdService& ads = AdService::Get();
            return ads.interstitialState() == AdService::AdState::Ready &&
                   ads.rewardedState() == AdService::AdState::Ready;
        },
        seconds);
}

std::vector<std::string> AdsWorld::AdEvents(size_t from) const {
    std::vector<std::string> out;
    const auto& recorded = AnalyticsService::current()->recorded();
    // `from` indexes all recorded events, not only ad events, so an earlier eventCount() fits
    // here; a value past the end gives an empty list.
    for (size_t i = from; i < recorded.size(); ++i) {
        const auto& r = recorded[i];
        if (!r.name.starts_with("video_ads")) continue;
        // Parameters are read by position: fewer than three throws, and one that holds no string
        // shows as "?".
        out.push_back(r.name + " " + Text(r.parameters.at(0).second) + " " +
                      Text(r.parameters.at(1).second) + " " + Text(r.parameters.at(2).second));
    }
    return out;
}

size_t AdsWorld::eventCount() const {
    return AnalyticsService::current()->recorded().size();
}

bool AdsWorld::Press(const std::string& name) {
    GameObject* object = GameObject::Find(name);
    if (!object) return false;
    auto* rect = object->GetComponent<RectTransform>();
    glm::vec3 corners[4];
    if (!rect || !rect->GetWorldCorners(corners)) return false;
    // Corners 0 and 2 are taken as diagonal opposites: (100, 40) and (300, 100) give (200, 70).
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Down, centre});
    // A step after each event puts press and release in separate frames.
    world.Step();
    InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Up, centre});
    world.Step();
    // True means the pointer events were sent, not that a button reacted.
    return true;
}

bool AdsWorld::AnyLineContains(const std::string& text) const {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace br
