#pragma once
// The lay step: a stage's generated tracks laid by the game itself and written into the stage
// file. The stage generator writes each DynamicTrack unlaid (its Spline and slots); this step
// boots the engine headless over the assets, builds each track as the game would, runs
// GenerateStage with a fixed seed and the banned list the track carries, steps the frames it
// waits, and writes what it laid as the track's children and `stageObjects`. Outside play,
// so a second run removes the first's objects at once.
//
//   br_track_lay ASSETS          lay every stage with a track and write what changed
//   br_track_lay --check ASSETS  fail when a committed stage is not what laying it writes

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/util/Result.h"
#include "stages/Json.h"

namespace br {
class Engine;
}

namespace tracklay {

// The seed every track is laid with: the same draw on every run.
constexpr uint64_t kLaySeed = 0x7A4C0001ull;

// A stage file's document with its tracks laid anew (what was laid before taken out first).
br::Result<stagegen::Json> LayStage(br::Engine& engine, const stagegen::Json& stage,
                                    const std::string& file);

// The stage files under ASSETS/Resources/Stages that hold a track, in name order.
std::vector<std::filesystem::path> StagesWithTracks(const std::filesystem::path& assets);

// The program; 0: all written or current, 1: a stale stage (--check) or a file that cannot be
// written, 2: bad arguments or a stage that cannot be laid.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tracklay
