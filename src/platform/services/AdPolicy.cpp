/*
 * Turns a line of text such as "click,delay=2" into an AdPolicy, or into an error that quotes the
 * text and says what was expected. Parse splits at the commas and handles the parts from left to
 * right: ApplyName takes bare names, and the kSettings table drives the key=value parts. A bad
 * part ends the parse, so no half-filled policy gets out.
 */
#include <charconv>
#include <string>
#include <string_view>

#include "platform/services/AdService.h"

namespace br {
namespace {

struct Setting {
    std::string_view key;
    // A pointer to member, so one piece of code in Parse can store a number in whichever field the
    // key names.
    float AdPolicy::*slot;
    float min, max;
    bool minIncluded;
    const char* expected;
};

constexpr Setting kSettings[] = {
    {"delay", &AdPolicy::loadDelay, 0, 60, true, "seconds from 0 to 60"},
    {"fill", &AdPolicy::fillRate, 0, 1, true, "a share from 0 to 1"},
    {"seconds", &AdPolicy::adSeconds, 0, 60, false, "seconds above 0, up to 60"},
};

bool ParseNumber(std::string_view text, float& out) {
    if (text.empty()) return false;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    // The whole text has to be used up: "2s" stops at the s and "1e1" at the e, as the fixed
    // format takes no exponent, so both are refused.
    return ec == std::errc() && end == text.data() + text.size();
}

// The names, each switching on one behaviour; "fill" is the plain default.
bool ApplyName(std::string_view name, AdPolicy& policy) {
    // Changes nothing, so it does not undo an earlier name: "no-fill,fill" keeps a fill rate of 0.
    if (name == "fill") return true;
    if (name == "no-fill")
        policy.fillRate = 0;
    else if (name == "fail-display")
        policy.failDisplay = true;
    else if (name == "close-early")
        policy.closeEarly = true;
    else if (name == "click")
        policy.click = true;
    else if (name == "gdpr")
        policy.consentApplies = true;
    else
        return false;
    return true;
}

}  // namespace

Result<AdPolicy> AdPolicy::Parse(std::string_view text) {
    const std::string quoted = "ad policy \"" + std::string(text) + "\": ";
    auto fail = [&](const std::string& what) { return Result<AdPolicy>(Error{quoted + what}); };
    if (text.empty())
        return fail(
            "empty (fill, no-fill, fail-display, close-early, click or gdpr, "
            "then settings like \",delay=2\")");

    AdPolicy policy;
    bool named = false;
    unsigned given = 0;  // one bit a setting, so none is given twice
    size_t start = 0;
    // The <= gives a trailing comma its own empty part: for "fill," the second pass starts at 5,
    // the text's size, and fails below. For "fill" start is already past the end.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view part = text.substr(start, comma - start);
        start = comma + 1;
        if (part.empty()) return fail("an empty part between commas");

        const size_t equals = part.find('=');
        if (equals == std::string_view::npos) {
            if (!ApplyName(part, policy))
                return fail("unknown name \"" + std::string(part) +
                            "\" (fill, no-fill, fail-display, close-early, click or gdpr)");
            named = true;
            continue;
        }
        // Only the first part must be a name; more names may follow later. Where two parts set the
        // same field the later one wins, so "no-fill,fill=0.5" ends at 0.5.
        if (!named) return fail("a name comes first (fill, no-fill, ...), then the settings");
        const std::string_view key = part.substr(0, equals);
        const std::string_view value = part.substr(equals + 1);
        const Setting* setting = nullptr;
        for (size_t i = 0; i < std::size(kSettings); ++i)
            if (kSettings[i].key == key) {
                setting = &kSettings[i];
                if (given & (1u << i))
                    return fail("the setting \"" + std::string(key) + "\" is given twice");
                given |= 1u << i;
            }
        if (!setting)
            return fail("unknown setting \"" + std::string(key) + "\" (delay, fill or seconds)");
        float number = 0;
        // The range tests are written as negated successes so that "nan", which from_chars
        // accepts, is refused: its comparisons are all false. For seconds, 0 itself fails and 60
        // passes.
        if (!ParseNumber(value, number) ||
            !(setting->minIncluded ? number >= setting->min : number > setting->min) ||
            !(number <= setting->max))
            return fail(std::string(key) + "=" + std::string(value) + " is not " +
                        setting->expected);
        policy.*(setting->slot) = number;
    }
    return policy;
}

}  // namespace br
