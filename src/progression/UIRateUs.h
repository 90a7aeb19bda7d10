#pragma once
// Asks for a rating of one to five stars, at most three times and only once two levels have
// been finished since the app started; five stars open the store page.
//
// The counters live in the preferences ("RateUs_DaysPassed", "RateUs_TimeStamp",
// "RateUs_Attempts"), read on the game manager's load and written on its save. A day is counted
// at most once per load, when more than 24 hours have passed since the stamp; a showing that
// got no stars waits three counted days, and three showings or any rating end the asking.
//
// The player leaves by rating (a star, then RATE) or by "Not now", which closes with no rating.

#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "ui/UIScreen.h"

namespace br {

class Button;
class RectTransform;

class UIRateUs final : public UIScreen {
    BR_TYPE(UIRateUs)
public:
    static constexpr double kDaySeconds = 86400;

    // Authored. An empty link opens the deployment's store page.
    std::string RateUsLink;
    Ref<Button> rateUsButton;
    std::vector<Ref<RectTransform>> stars;  // the filled stars, left to right
    std::vector<Ref<Button>> starButtons;   // "Star 1".."Star 5"
    Ref<Button> notNowButton;               // leaves without a rating

    int daysPassed = 0;
    std::string timestamp;
    int rating = 0;
    int totalCount = 0;
    float lastRateUsTime = 0;
    SubscriptionToken saveCallback{};
    SubscriptionToken loadCallback{};

    void Awake() override;

    void InitializeRateUs();
    bool RateUsAvaialble() const;
    void Show() override;
    void Hide() override;
    void SetStar(int index);
    void RateUs();
    void CountAttempt();

    // The store page a five-star rating opens: RateUsLink, or the deployment's when empty.
    std::string storeLink() const;

private:
    void Save() const;
    void Load();
};

}  // namespace br
