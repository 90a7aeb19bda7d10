// The cost of Prefs::Save: 50 changed keys in one transaction, more than the end of a level
// writes (coins, stage, stars, settings). Budget 10 ms. Only the Save is timed; the Set calls
// before it only change memory. A Save waits for fsync, so the figure is the disk's: run it with
// TMPDIR on the device the data directory lives on, never on a tmpfs, where fsync costs nothing.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"

namespace br {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kChangedKeys = 50;

void BM_PrefsSave50ChangedKeys(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "blob-prefs-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return state.SkipWithError("cannot create a temporary directory");
    std::vector<std::string> keys;
    for (int i = 0; i < kChangedKeys; ++i)
        keys.push_back(fmt::format("stage{}.stars", i));

    double savingSeconds = 0;
    {
        Prefs prefs(dir);
        int round = 0;
        for (auto _ : state) {
            ++round;
            // A third of each type, every value new, so every key is a changed row.
            for (int i = 0; i < kChangedKeys; ++i) {
                if (i % 3 == 0) Prefs::SetInt(keys[i], round * kChangedKeys + i);
                if (i % 3 == 1) Prefs::SetFloat(keys[i], float(round) + 0.5f);
                if (i % 3 == 2) Prefs::SetString(keys[i], fmt::format("round {} key {}", round, i));
            }
            auto start = std::chrono::steady_clock::now();
            Result<void> saved = Prefs::Save();
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (!saved) {
                state.SkipWithError(saved.error().c_str());
                break;
            }
            state.SetIterationTime(took.count());
            savingSeconds += took.count();
        }
    }
    state.counters["frame%"] =
        benchmark::Counter(100 * savingSeconds / kFrameSeconds, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave50ChangedKeys)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
