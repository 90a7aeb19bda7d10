#pragma once
// What differs between builds of the game that ship to different places: the web pages it
// links to, the ad unit identifiers and the ad SDK key. Read from config/deployment.json;
// every value can be overridden by an environment variable named after its place in the
// file (/web/privacyPolicy → BLOB_RESCUE_WEB_PRIVACY_POLICY), which is how the SDK key is
// given to a build without living in the repository.
//
//     {"web": {"privacyPolicy": "https://…", "termsOfUse": "https://…", "store": "https://…"},
//      "ads": {"sdkKey": "", "interstitial": "…", "rewarded": "…", "banner": "…",
//              "policy": "fill"}}
//
// Ad unit ids are 16 lower-case hexadecimal characters; the SDK key, when set, is 86 letters,
// digits, "-" and "_". The ad policy (AdPolicy::Parse) says how the local ad service behaves and
// may be left out ("fill").
//
// A bad file or variable is refused with one line naming the file (or variable) and the JSON
// pointer. Neither the key nor an ad unit id is ever printed: Describe() shows only whether
// each is set, and so does formatting the key.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdService.h"
#include "platform/services/Secret.h"
#include "platform/util/Result.h"

namespace br {

struct DeploymentConfig {
    struct Web {
        std::string privacyPolicy;
        std::string termsOfUse;
        std::string store;
    } web;
    struct Ads {
        Secret sdkKey;  // may be empty: the ad service then runs without one
        std::string interstitial;
        std::string rewarded;
        std::string banner;
        std::string policy = "fill";  // as written; adPolicy is what it says
        AdPolicy adPolicy;
    } ads;

    // The variable's value, or nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    static std::optional<std::string> ProcessEnvironment(const std::string& name);

    static std::filesystem::path DefaultFile();
    static Result<DeploymentConfig> Load(const std::filesystem::path& file,
                                         const Environment& env = ProcessEnvironment);
    // `where` names the text in error lines.
    static Result<DeploymentConfig> Parse(std::string_view text, const std::string& where,
                                          const Environment& env = ProcessEnvironment);

    // The web addresses the game may open, in the file's order.
    std::vector<std::string> webAddresses() const;
    // "/web/store = https://…" one to a line; the key and the ad unit ids show only as set or
    // not set.
    std::string Describe() const;

    // The configuration the running game uses (set once at start-up), or null.
    static const DeploymentConfig* current();
    static void SetCurrent(std::optional<DeploymentConfig> config);

private:
    struct Setting;
    static const std::vector<Setting>& Settings();
};

}  // namespace br
