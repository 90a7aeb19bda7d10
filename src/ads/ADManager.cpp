#include "ads/ADManager.h"

#include <utility>

#include "core/NotYetBuilt.h"
#include "platform/util/Log.h"

namespace br {

bool ADManager::IsSdkInitialized() {
    // Asked every frame of the loading bar: one line says it all.
    static bool told = false;
    if (!std::exchange(told, true)) NotYetBuilt("ADManager ad service");
    return false;
}

void ADManager::SetHasUserConsent(bool consent) {
    NotYetBuilt(consent ? "ADManager.SetHasUserConsent(true)"
                        : "ADManager.SetHasUserConsent(false)");
}

void ADManager::SendEvent_LevelStart(const LevelReport& report) {
    NotYetBuilt("ADManager.SendEvent_LevelStart");
    Log::Verbose("level start: {} count {} type {}", report.levelName, report.levelCount,
                 report.level_type);
}

void ADManager::SendEvent_LevelFinish(const LevelReport& report) {
    NotYetBuilt("ADManager.SendEvent_LevelFinish");
    Log::Verbose("level finish: {} {} progress {} time {}", report.levelName, report.result,
                 report.progress, report.time);
}

}  // namespace br
