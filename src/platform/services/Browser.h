#pragma once
// Opens web pages in the player's browser: the privacy policy, the terms, the store page.
// Only https:// addresses that the deployment configuration lists are opened; anything else
// is refused with a line in the log, so no text that reaches game code can make the program
// open something else. The page opens through `xdg-open ADDRESS`, started directly (never
// through a shell) with the address as its one argument.

#include <string_view>

#include "platform/util/Result.h"

namespace br {

class Browser final {
public:
    static Result<void> OpenURL(std::string_view url);
    // Waits until every xdg-open started so far has exited (tests, and the end of the game).
    static void WaitForLaunches();
};

}  // namespace br
