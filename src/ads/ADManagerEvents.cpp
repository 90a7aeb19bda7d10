// The analytics reports of the game: every event is an ordered map of named parameters whose
// texts are lower-cased with "_" for spaces, one "Event Sended: " line in the log, then the
// analytics service. The two level events are sent at once instead of waiting for a batch.

#include <fmt/format.h>

#include <type_traits>

#include "ads/ADManager.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Reachability.h"
#include "platform/util/Log.h"

namespace br {

namespace {

// Turns each typed game event into a list of named values and passes it through Report, the one
// path to the analytics service. The SendEvent_ methods only assemble parameters and choose the
// event name, the log label and whether to flush. Report normalises a copy, logs it and hands that
// same copy to the service, so the log shows the values as sent. The shared set
// eventsWithoutAnalytics keeps the missing-service notice to one line per event name.
const char* NameOf(ADManager::SendEventType type) {
    switch (type) {
        case ADManager::SendEventType::video_ads_available:
            return "video_ads_available";
        case ADManager::SendEventType::video_ads_started:
            return "video_ads_started";
        case ADManager::SendEventType::video_ads_watch:
            return "video_ads_watch";
        case ADManager::SendEventType::payment_succeed:
            return "payment_succeed";
        case ADManager::SendEventType::rate_us:
            return "rate_us";
        case ADManager::SendEventType::level_start:
            return "level_start";
        case ADManager::SendEventType::level_finish:
            return "level_finish";
        case ADManager::SendEventType::skin_unlock:
            return "skin_unlock";
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks switches can point out an enumerator added later.
    return "unknown";
}

const char* NameOf(ADManager::SendEventADType type) {
    switch (type) {
        case ADManager::SendEventADType::interstitial:
            return "interstitial";
        case ADManager::SendEventADType::rewarded:
            return "rewarded";
        case ADManager::SendEventADType::banner:
            return "banner";
    }
    return "unknown";
}

// A value as the diagnostic line shows it: bools as "True"/"False", floats in their shortest
// text that reads back to the same float ("0.99", "2", "1e-05"), a missing text as nothing.
std::string TextOf(const AnalyticsService::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The lambda is instantiated once per alternative of the variant, so these tests must
            // be resolved at compile time: a plain if would also compile "return v" for a bool.
            // The bool branch comes before the general one because fmt would print "true" in lower
            // case.
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        value);
}

// The eight parameters that the start and finish events share, so both describe a level with the
// same keys in the same order.
ADManager::Parameters LevelParameters(const ADManager::LevelReport& r) {
    return {{"level_number", r.level},     {"level_name", r.levelName},
            {"level_count", r.levelCount}, {"level_diff", r.levelDiff},
            {"level_loop", r.level_loop},  {"level_random", r.level_random},
            {"level_type", r.level_type},  {"game_mode", r.gameMode}};
}

}  // namespace

// Works on a copy, so the caller's parameters keep their original text. Only values are rewritten,
// never keys: "Rare Skin" becomes "rare_skin".
ADManager::Parameters ADManager::RemoveSpaceAndUppers(const Parameters& parameters) {
    Parameters out = parameters;
    for (auto& [key, value] : out) {
        // Null for numbers, bools and the empty alternative, which pass through unchanged.
        auto* text = std::get_if<std::string>(&value);
        if (!text) continue;
        for (char& c : *text) {
            // Covers ASCII letters only, whatever the locale; the bytes of a multi-byte UTF-8
            // character match neither test and stay as they are.
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c == ' ') c = '_';
        }
    }
    return out;
}

// Returns the same text it logs. With the name "gift event" and one parameter level = 3 the line
// is: Event Sended: gift event = { [<color=yellow>level: 3</color>] , }
std::string ADManager::DebugEventParametrs(const std::string& eventName,
                                           const Parameters& parameters) {
    std::string line = "Event Sended: " + eventName + " = {";
    for (const auto& [key, value] : parameters)
        line += " [<color=yellow>" + key + ": " + TextOf(value) + "</color>] , ";
    line += "}";
    Log::Line(line);
    return line;
}

// eventName goes to the service and identifies the event; logName is only the label in the
// diagnostic line, so changing it does not affect the reported data.
void ADManager::Report(const std::string& eventName, const std::string& logName,
                       const Parameters& parameters, bool flush) {
    const Parameters normalised = RemoveSpaceAndUppers(parameters);
    // Comes before the service check, so an event is logged even when nothing can report it.
    DebugEventParametrs(logName, normalised);
    AnalyticsService* analytics = AnalyticsService::current();
    if (!analytics) {
        // insert().second is true only the first time this name is added, so repeats of the event
        // are dropped without another notice.
        if (eventsWithoutAnalytics.insert(eventName).second)
            Log::Line("analytics: no analytics service, \"{}\" is not reported", eventName);
        return;
    }
    analytics->ReportEvent(eventName, normalised);
    // Must follow ReportEvent, so that the event just handed over is part of what is flushed.
    if (flush) analytics->Flush();
}

void ADManager::SendEvent_ads(SendEventType event_type, SendEventADType ad_type,
                              const std::string& ad_placement, const std::string& result) {
    // The one event method that takes its name from NameOf; the others pass literals, so editing a
    // string there leaves their events unchanged.
    const std::string name = NameOf(event_type);
    // The ad type is wrapped in std::string so that it is held as text, which RemoveSpaceAndUppers
    // looks for. Reachability is read at the moment of the call.
    Report(name, name,
           {{"ad_type", std::string(NameOf(ad_type))},
            {"placement", ad_placement},
            {"result", result},
            {"connection", Reachability::IsInternetReachable()}},
           false);
}

void ADManager::SendEvent_LevelStart(const LevelReport& report) {
    Report("level_start", "Level Start", LevelParameters(report), true);
}

void ADManager::SendEvent_LevelFinish(const LevelReport& report) {
    // A local list that starts with the shared level parameters; the outcome values are appended
    // after them, which keeps the common part first.
    Parameters p = LevelParameters(report);
    p.emplace_back("result", report.result);
    p.emplace_back("time", report.time);
    p.emplace_back("progress", report.progress);
    p.emplace_back("continue", report.continueCount);
    Report("level_finish", "Level Finish", p, true);
}

void ADManager::SendEvent_unlockSkin(const std::string& skinType, const std::string& skinName,
                                     const std::string& skinRarity, const std::string& unlockType) {
    Report("skin_unlock", "unlock skin event",
           {{"skin_type", skinType},
            {"skin_name", skinName},
            {"skin_rarity", skinRarity},
            {"unlock_type", unlockType}},
           false);
}

void ADManager::SendEvent_gift(const std::string& giftType, const std::string& reward, int level) {
    // Written before Report normalises anything, so this line keeps the original capitals and
    // spaces while the reported event does not.
    Log::Line("Events sended:giftOpened & " + giftType + " & " + reward);
    Report("gift_opened", "gift event",
           {{"gift_type", giftType}, {"reward", reward}, {"level", level}}, false);
}

void ADManager::SendEvent_unlockUpgrade(const std::string& upgradeName, int upgradeLevel,
                                        const std::string& unlockType) {
    Log::Line("Events sended:unlockSkin & " + upgradeName + " & " + std::to_string(upgradeLevel) +
              " & " + unlockType);
    Report("upgrade_unlock", "Unlock upgrade event",
           {{"upgrade_name", upgradeName},
            {"upgrade_level", upgradeLevel},
            {"unlock_type", unlockType}},
           false);
}

void ADManager::SendEvent_rateUs(const std::string& showReason, int rateResult) {
    Report("rate_us", "Rate us event", {{"show_reason", showReason}, {"rate_result", rateResult}},
           false);
}

// The id, currency and type are texts and so are lower-cased too: "USD" is reported as "usd". The
// price stays a float and is logged in its shortest form, such as 0.99.
void ADManager::SendEvent_paymentSucceed(const std::string& inappID, const std::string& currency,
                                         float price, const std::string& inappType) {
    Report("payment_succeed", "Payment succeed event",
           {{"inapp_id", inappID},
            {"currency", currency},
            {"price", price},
            {"inapp_type", inappType}},
           false);
}

}  // namespace br
