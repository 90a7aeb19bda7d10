/*
 * Decides when to ask for a rating, runs the star screen and keeps the counters that limit the
 * asking. InitializeRateUs ties Load and Save to the user object's events; Load fills the counters
 * and may count a day, and Show checks them before it opens anything. Both the rate button and the
 * decline end in Hide, which reports, counts and stores the showing.
 */
#include "progression/UIRateUs.h"

#include <charconv>
#include <cmath>

#include "ads/ADManager.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Browser.h"
#include "platform/services/DeploymentConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(UIRateUs, .fields = FieldTable::Of<UIRateUs>()
                                              .Inherit<UIScreen>()
                                              .Add("RateUsLink", &UIRateUs::RateUsLink)
                                              .Required("rateUsButton", &UIRateUs::rateUsButton)
                                              .Add("stars", &UIRateUs::stars)
                                              .Add("starButtons", &UIRateUs::starButtons)
                                              .Required("notNowButton", &UIRateUs::notNowButton))

namespace {

// These names are the stored form: if one changes, Load finds nothing under it, falls back to the
// default and forgets what was counted.
constexpr const char* kDaysKey = "RateUs_DaysPassed";
constexpr const char* kStampKey = "RateUs_TimeStamp";
constexpr const char* kAttemptsKey = "RateUs_Attempts";

// The same reading as Utilities::SecondsPassedFromTimestamp, asked beforehand so that a damaged
// stamp can be replaced instead of stopping the day count for good.
bool IsTimestamp(std::string text) {
    // from_chars reads a dot whatever the locale, so a stamp written as "12,5" is turned into
    // "12.5" first, in this function's own copy of the text.
    for (char& c : text)
        if (c == ',') c = '.';
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed, so "12abc" is refused, and isfinite turns away "inf" and
    // "nan", which from_chars accepts.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string Now() {
    return Utilities::FormatTimestamp(Utilities::GetTimestamp());
}

}  // namespace

void UIRateUs::Awake() {
    // The star number comes from the slot, not from a running count, so an empty slot does not
    // shift the buttons after it.
    for (size_t i = 0; i < starButtons.size(); ++i)
        if (starButtons[i])
            starButtons[i]->onClick.SubscribeFor(this, [this, i] { SetStar(int(i) + 1); });
    rateUsButton->onClick.SubscribeFor(this, [this] { RateUs(); });
    notNowButton->onClick.SubscribeFor(this, [this] { Hide(); });
}

void UIRateUs::InitializeRateUs() {
    User* user = User::instance;
    // Without a user nothing is hooked and Load does not run, so the counters keep their defaults
    // until a later call finds one.
    if (!user) return;
    // A second call must not hook twice.
    user->onApplicationSaved.Unsubscribe(saveCallback);
    user->onApplicationLoaded.Unsubscribe(loadCallback);
    saveCallback = user->onApplicationSaved.SubscribeFor(this, [this] { Save(); });
    loadCallback = user->onApplicationLoaded.SubscribeFor(this, [this] { Load(); });
}

void UIRateUs::Save() const {
    Prefs::SetInt(kDaysKey, daysPassed);
    Prefs::SetString(kStampKey, timestamp);
    Prefs::SetInt(kAttemptsKey, totalCount);
}

void UIRateUs::Load() {
    daysPassed = Prefs::GetInt(kDaysKey, 0);
    timestamp = Prefs::GetString(kStampKey, "");
    totalCount = Prefs::GetInt(kAttemptsKey, 0);

    // A first load has no stamp: it starts the clock and counts no day.
    if (timestamp.empty()) {
        timestamp = Now();
    } else if (!IsTimestamp(timestamp)) {
        Log::Line("{} \"{}\" is no time stamp; counting days from now", kStampKey, timestamp);
        timestamp = Now();
    } else if (Utilities::SecondsPassedFromTimestamp(timestamp) > kDaySeconds) {
        // However long the absence, one day per load.
        ++daysPassed;
        timestamp = Now();
    }
}

bool UIRateUs::RateUsAvaialble() const {
    if (User::temporalGameFinishedCount < 2) return false;
    // CountAttempt sets daysPassed back to 0, so the three days run anew after each showing. The
    // first showing waits for no days, as totalCount is still 0.
    if (totalCount >= 1 && daysPassed < 3) return false;
    return totalCount < 3;
}

void UIRateUs::Show() {
    // Returns before anything changes, so a caller may call Show without asking first.
    if (!RateUsAvaialble()) return;
    Log::Line("rateus");
    // Each showing starts with no stars, and RATE waits for one.
    for (const Ref<RectTransform>& star : stars)
        if (star) star->gameObject()->SetActive(false);
    rating = 0;
    rateUsButton->interactable = false;
    UIScreen::Show();
}

void UIRateUs::SetStar(int index) {
    // The range follows the authored stars: with five of them, 7 becomes 5 and -1 becomes 0.
    index = std::clamp(index, 0, int(stars.size()));
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->gameObject()->SetActive(int(i) < index);
    rating = index;
    rateUsButton->interactable = true;
}

std::string UIRateUs::storeLink() const {
    if (!RateUsLink.empty()) return RateUsLink;
    const DeploymentConfig* config = DeploymentConfig::current();
    return config ? config->web.store : std::string();
}

void UIRateUs::RateUs() {
    Log::Line("rate us: {} stars", rating);
    if (rating == 5) {
        const std::string link = storeLink();
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // "starts with" test; an empty link fails it too.
        if (link.rfind("https://", 0) != 0) {
            Log::Line("rate us: no https:// store page to open (\"{}\")", link);
        } else if (Result<void> opened = Browser::OpenURL(link); !opened.ok()) {
            Log::Line("rate us: the store page did not open: {}", opened.error());
        }
    }
    // Runs whether or not the page opened, so a failed opening still counts as a rating given.
    Hide();
}

void UIRateUs::Hide() {
    // Only a showing is counted and reported, once, however often its buttons are pressed.
    if (!gameObject()->activeSelf() || isHiding()) return;
    // The event and CountAttempt both read rating, so it may be cleared only after them.
    ADManager::SendEvent_rateUs("new_version", rating);
    UIScreen::Hide();
    CountAttempt();
    rating = 0;
    // Into the store at once, so a showing the player answered is never asked again because
    // the app was closed before the next save.
    Save();
}

void UIRateUs::CountAttempt() {
    daysPassed = 0;
    ++totalCount;
    // Jumps straight to the limit that RateUsAvaialble tests, so one rating ends the asking as
    // three unrated showings would.
    if (rating >= 1) totalCount = 3;
}

}  // namespace br
