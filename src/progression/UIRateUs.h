#pragma once
// Asks for a rating of one to five stars, at most three times and only once two levels have
// been finished since the app started; five stars open the store page.

#include "ui/UIScreen.h"

namespace br {

class UIRateUs final : public UIScreen {
    BR_TYPE(UIRateUs)
public:
    void InitializeRateUs();
};

}  // namespace br
