#pragma once
// A value that must never reach a log, a dump or the screen (the ad SDK key). It has no
// conversion to text: formatting it shows only whether it is set, and the one caller that
// hands it to the SDK asks for it by name with reveal().

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace br {

class Secret final {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}

    bool empty() const { return value_.empty(); }
    const std::string& reveal() const { return value_; }
    std::string_view masked() const { return value_.empty() ? "(not set)" : "(set, hidden)"; }

    bool operator==(const Secret&) const = default;

private:
    friend struct DeploymentConfig;  // fills it in while reading the configuration
    std::string value_;
};

}  // namespace br

template <>
struct fmt::formatter<br::Secret> : fmt::formatter<std::string_view> {
    auto format(const br::Secret& s, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(s.masked(), ctx);
    }
};
