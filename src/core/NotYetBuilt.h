#pragma once
// The game grows screen by screen: a piece that does not exist yet is a class with its real
// name in its future folder, and each of its unbuilt methods calls NotYetBuilt::Report with
// "<Class>.<Method>". The line "<Class>.<Method>: not built yet" is written the first time a
// name comes by in a run and never again, so a piece called every frame does not bury the log.
// The caller carries on with what the method declares for "nothing" (an empty answer, no
// effect), never with a pretended success.

#include <set>
#include <string>
#include <string_view>

namespace br {

class NotYetBuilt {
public:
    static void Report(std::string_view call);

    // The names already in this run's log. Everything runs on the main thread, so they need no
    // lock; ResetGameStatics forgets them, so each test starts as a fresh run does.
    static inline std::set<std::string, std::less<>> logged;
};

}  // namespace br
