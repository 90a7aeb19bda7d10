/*
 * Builds a checked configuration from a JSON text and environment overrides. One static table
 * drives the work: each row ties a section and key to the kind of check its value must pass and to
 * the member that stores it. Parsing, the printed description and the list of web addresses all
 * walk that table. Parsing stops at the first problem with an error that says where it is and what
 * was expected there. SetCurrent() then makes a configuration available to the whole program.
 */
#include "platform/services/DeploymentConfig.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace br {

struct DeploymentConfig::Setting {
    enum class Kind { WebAddress, Identifier, Key, Policy };
    const char* section;
    const char* key;
    Kind kind;
    // Returns a reference into the configuration it is given, so one row serves both to store a
    // value and to read it back.
    std::string& (*slot)(DeploymentConfig&);

    std::string pointer() const { return std::string("/") + section + "/" + key; }
    // BLOB_RESCUE_ and the pointer in upper case, words split at capitals.
    std::string variable() const {
        // For "web" and "privacyPolicy" the parts give WEB, then an underscore for the slash, then
        // PRIVACY_POLICY, as the capital P adds its own underscore:
        // BLOB_RESCUE_WEB_PRIVACY_POLICY.
        std::string name = "BLOB_RESCUE_";
        for (const char* part : {section, "/", key})
            for (const char* c = part; *c; ++c) {
                if (*c == '/')
                    name += '_';
                else if (std::isupper(static_cast<unsigned char>(*c)))
                    name.append("_").push_back(*c);
                else
                    name.push_back(char(std::toupper(static_cast<unsigned char>(*c))));
            }
        return name;
    }
    const char* expected() const {
        switch (kind) {
            case Kind::WebAddress:
                return "an https:// address";
            case Kind::Identifier:
                return "an ad unit id of 16 lower-case hexadecimal characters";
            case Kind::Key:
                return "a key of 86 letters, digits, \"-\" and \"_\", or \"\"";
            case Kind::Policy:
                return "an ad policy";
        }
        return "";
    }
    // Empty when the value is accepted, else what was expected. Never quotes an id or a key.
    std::string Refusal(const std::string& value) const;
};

// Row order is the order in which settings are checked, described and listed. A new row is enough
// for a setting to be recognised in the file, overridden from the environment and described.
const std::vector<DeploymentConfig::Setting>& DeploymentConfig::Settings() {
    using Kind = Setting::Kind;
    static const std::vector<Setting> settings = {
        {"web", "privacyPolicy", Kind::WebAddress,
         [](DeploymentConfig& c) -> std::string& { return c.web.privacyPolicy; }},
        {"web", "termsOfUse", Kind::WebAddress,
         [](DeploymentConfig& c) -> std::string& { return c.web.termsOfUse; }},
        {"web", "store", Kind::WebAddress,
         [](DeploymentConfig& c) -> std::string& { return c.web.store; }},
        {"ads", "sdkKey", Kind::Key,
         [](DeploymentConfig& c) -> std::string& { return c.ads.sdkKey.value_; }},
        {"ads", "interstitial", Kind::Identifier,
         [](DeploymentConfig& c) -> std::string& { return c.ads.interstitial; }},
        {"ads", "rewarded", Kind::Identifier,
         [](DeploymentConfig& c) -> std::string& { return c.ads.rewarded; }},
        {"ads", "banner", Kind::Identifier,
         [](DeploymentConfig& c) -> std::string& { return c.ads.banner; }},
        {"ads", "policy", Kind::Policy,
         [](DeploymentConfig& c) -> std::string& { return c.ads.policy; }},
    };
    return settings;
}

namespace {

// Accepts the bytes 0x21 to 0x7E, plus the space if allowed, so text with any non-ASCII character
// fails. An empty string passes; callers that need content must check for it.
bool Printable(const std::string& s, bool allowSpace) {
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7F || (c == ' ' && !allowSpace)) return false;
    return true;
}

// https://host[/path][?query][#fragment], with a host and nothing a shell or a terminal could
// take for something else.
bool IsHttpsAddress(const std::string& s) {
    constexpr std::string_view scheme = "https://";
    if (!s.starts_with(scheme) || !Printable(s, false) || s.size() > 2000) return false;
    for (char c : std::string_view("\"<>\\^`{|}'"))
        if (s.find(c) != std::string::npos) return false;
    // The search starts after the 8 characters of the scheme. With a slash found at 19, the host
    // is the 19 - 8 = 11 characters between. With no delimiter hostEnd is npos, and substr cuts
    // the oversized count at the end of the text.
    size_t hostEnd = s.find_first_of("/?#", scheme.size());
    std::string_view host = std::string_view(s).substr(scheme.size(), hostEnd - scheme.size());
    // Text before an "@" would be user information, not the host, and could pass for another site.
    // An "@" later in the path is allowed.
    return !host.empty() && host.find('@') == std::string_view::npos;
}

bool IsUnitId(const std::string& s) {
    // Upper-case digits are refused, not converted.
    return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool IsSdkKey(const std::string& s) {
    if (s.size() != 86) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

// The result doubles as the verdict, so callers test it with empty(). Only a policy's refusal
// comes from its own parser; the other kinds answer with the fixed text of expected().
std::string DeploymentConfig::Setting::Refusal(const std::string& value) const {
    switch (kind) {
        case Kind::WebAddress:
            return IsHttpsAddress(value) ? "" : expected();
        case Kind::Identifier:
            return IsUnitId(value) ? "" : expected();
        case Kind::Key:
            // An empty key counts as "not set" and is accepted, unlike an empty address or unit
            // id.
            return value.empty() || IsSdkKey(value) ? "" : expected();
        case Kind::Policy: {
            // A policy is no secret: its own error says what is wrong with the text.
            auto policy = AdPolicy::Parse(value);
            return policy ? "" : policy.error();
        }
    }
    return expected();
}

// Keeps an unset variable (nullopt) apart from one set to nothing (""). Parse() takes the second
// as an override: it blanks the key, but is refused for an address or a unit id.
std::optional<std::string> DeploymentConfig::ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::filesystem::path DeploymentConfig::DefaultFile() {
    // The config directory lies beside the assets directory. The macro's path must not end in a
    // slash, or parent_path() would remove only that slash.
    return std::filesystem::path(BR_SOURCE_ASSETS).parent_path() / "config" / "deployment.json";
}

Result<DeploymentConfig> DeploymentConfig::Load(const std::filesystem::path& file,
                                                const Environment& env) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    // The file's name becomes the prefix of every error about its contents.
    return Parse(text.str(), file.string(), env);
}

Result<DeploymentConfig> DeploymentConfig::Parse(std::string_view text, const std::string& where,
                                                 const Environment& env) {
    // The parser's own message quotes the text near a mistake, which may be the key.
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i, ++column)
            if (text[i] == '\n') {
                ++line;
                // Zero, because the loop's own ++column runs next and makes it 1 for the first
                // byte of the new line.
                column = 0;
            }
        return Error{where + ": /: valid JSON (a syntax error at line " + std::to_string(line) +
                     ", column " + std::to_string(column) + ")"};
    } catch (const nlohmann::json::exception&) {
        // A number too large for any type; the parser's message would quote it.
        return Error{where + ": /: valid JSON (a number out of range)"};
    }
    auto fail = [&](const std::string& pointer, const std::string& expected) {
        return Result<DeploymentConfig>(Error{where + ": " + pointer + ": " + expected});
    };
    if (!doc.is_object()) return fail("/", "an object with the sections web and ads");

    // 1. Nothing the program does not know, so a misspelt name cannot pass for a default.
    for (auto section = doc.begin(); section != doc.end(); ++section) {
        const std::string at = "/" + section.key();
        if (section.key() != "web" && section.key() != "ads")
            return fail(at, "a section of the deployment configuration (web or ads)");
        // Step 2 looks up keys inside the sections and relies on each one present being an object.
        if (!section.value().is_object()) return fail(at, "an object of settings");
        for (auto item = section.value().begin(); item != section.value().end(); ++item) {
            bool known = false;
            // Section and key must match in the same row, so a web setting placed under ads is
            // unknown.
            for (const Setting& s : Settings())
                known = known || (section.key() == s.section && item.key() == s.key);
            if (!known)
                return fail(at + "/" + item.key(),
                            "a setting of the " + section.key() + " section");
        }
    }

    // 2. The file's values, then the environment's on top, each checked where it comes from.
    DeploymentConfig config;
    for (const Setting& s : Settings()) {
        bool given = false;
        // contains() comes first because indexing a mutable JSON object with an absent key would
        // insert a null there.
        if (doc.contains(s.section) && doc[s.section].contains(s.key)) {
            const auto& value = doc[s.section][s.key];
            if (!value.is_string()) return fail(s.pointer(), s.expected());
            // The file's value is checked even when the environment replaces it, so a valid
            // override does not excuse a bad value in the file.
            if (auto refused = s.Refusal(value.get<std::string>()); !refused.empty())
                return fail(s.pointer(), refused);
            s.slot(config) = value.get<std::string>();
            given = true;
        }
        if (auto override = env(s.variable())) {
            // This error starts with the variable's name, since the value to correct is there and
            // not in the file.
            if (auto refused = s.Refusal(*override); !refused.empty())
                return Error{s.variable() + " (environment, for " + where + " " + s.pointer() +
                             "): " + refused};
            s.slot(config) = *override;
            given = true;
        }
        // Addresses and unit ids must come from the file or the environment; either is enough. A
        // key or policy given by neither keeps the member's initial value.
        if (!given && s.kind != Setting::Kind::Key && s.kind != Setting::Kind::Policy)
            return fail(s.pointer(), std::string(s.expected()) + " (none is given; or set " +
                                         s.variable() + ")");
    }
    // value() relies on the text being valid: a given policy has already passed this parser in
    // Refusal(), and the member's initial text must parse too.
    config.ads.adPolicy = AdPolicy::Parse(config.ads.policy).value();
    return config;
}

// Browser::OpenURL compares a requested page with these strings whole, so even a trailing slash
// more or less makes it a different address.
std::vector<std::string> DeploymentConfig::webAddresses() const {
    std::vector<std::string> out;
    for (const Setting& s : Settings())
        if (s.kind == Setting::Kind::WebAddress)
            out.push_back(s.slot(const_cast<DeploymentConfig&>(*this)));
    return out;
}

std::string DeploymentConfig::Describe() const {
    std::string out;
    for (const Setting& s : Settings()) {
        // The cast is needed because slot takes a mutable configuration; the value is only read
        // here.
        const std::string& value = s.slot(const_cast<DeploymentConfig&>(*this));
        out += s.pointer() + " = ";
        // An id is as private as the key: both show only whether they are set.
        const bool hidden = s.kind == Setting::Kind::Key || s.kind == Setting::Kind::Identifier;
        // The copy into a std::string is made while the temporary Secret still exists.
        out += hidden ? std::string(Secret(value).masked()) : value;
        out += '\n';
    }
    return out;
}

namespace {
// A local static is built at the first call, so it is ready even for code that runs during static
// initialisation.
std::optional<DeploymentConfig>& Current() {
    static std::optional<DeploymentConfig> current;
    return current;
}
}  // namespace

// The pointer leads into the stored optional: do not keep it across SetCurrent(), which replaces
// the contents or, given nullopt, destroys them.
const DeploymentConfig* DeploymentConfig::current() {
    return Current() ? &*Current() : nullptr;
}

void DeploymentConfig::SetCurrent(std::optional<DeploymentConfig> config) {
    Current() = std::move(config);
}

}  // namespace br
