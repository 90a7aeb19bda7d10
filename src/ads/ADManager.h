#pragma once
// The advertisements and the analytics reports of the game. The level reports are gathered
// here already; the services that show ads and send reports are still to come.

#include <string>

namespace br {

class ADManager final {
public:
    struct LevelReport {
        int level = 0;
        std::string levelName;
        int levelCount = 0;
        std::string levelDiff = "default";
        int level_loop = 1;
        bool level_random = false;
        std::string level_type = "normal";
        std::string result;  // finish reports only: "win", "lose", "leave"
        int progress = 0;
        int time = 0;
        int continueCount = 0;
        std::string gameMode = "classic";
    };

    // The ad service's state as the loading scene asks for it. Until the service exists it is
    // never initialised, so the loader waits out its time-out.
    static bool IsSdkInitialized();
    static void SetHasUserConsent(bool consent);

    static void SendEvent_LevelStart(const LevelReport& report);
    static void SendEvent_LevelFinish(const LevelReport& report);
};

}  // namespace br
