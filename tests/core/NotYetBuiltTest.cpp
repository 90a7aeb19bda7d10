// Pieces of the game still to come: each unbuilt method says so in the log once per run,
// however often it is called.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/GameProcess.h"

namespace br {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotBuilt = ": not built yet";

TEST(NotYetBuilt, AShortRunOfThreeLevelsNamesEachPieceStillToComeOnce) {
    std::string pattern = (fs::temp_directory_path() / "br-seams-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path data = pattern;
    std::map<std::string, int> counts;
    {
        GameProcess game({"--headless", "--autoplay", "--levels", "3", "--seed", "1", "--data-dir",
                          data.string()});
        ASSERT_TRUE(game.started());
        ASSERT_EQ(game.Wait(), 0);
        for (const std::string& line : game.errorLines())
            if (line.ends_with(kNotBuilt)) ++counts[line];
    }
    fs::remove_all(data);

    // Three scene loads reach each piece still to come three times; it speaks once.
    for (const char* seam : {"WeaponHandler.handAnim finish pose"})
        EXPECT_TRUE(counts.contains(seam + std::string(kNotBuilt))) << seam;
    for (const auto& [line, count] : counts)
        EXPECT_EQ(count, 1) << line;
}

}  // namespace
}  // namespace br
