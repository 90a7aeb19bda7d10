// An upgrade bought on the start menu is on disk with the coins it cost, or neither is: the
// built-in player buys one in a child process that is killed with SIGKILL around the purchase.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "support/KilledGame.h"
#include "support/TestWorld.h"

namespace br {
namespace {

constexpr int kCoins = 1000;
constexpr int kAttackSpeedPrice = 150;  // data/upgrades/Attack_speed, level 0 to 1

struct DataDir {
    std::filesystem::path path;
    explicit DataDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / fmt::format("br-{}-{}", name, getpid())) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataDir() { std::filesystem::remove_all(path); }
};

// A player on the ninth level with coins enough for every upgrade's first level.
void SeedProgress(const std::filesystem::path& dir) {
    TestWorld world{{.dataDir = dir}};
    Prefs::SetInt("Stage", 8);
    Prefs::SetInt("moneys", kCoins);
    ASSERT_TRUE(Prefs::Save().ok());
}

struct Kept {
    int moneys, level;
};

Kept ReadKept(const std::filesystem::path& dir) {
    TestWorld world{{.dataDir = dir}};
    return {Prefs::GetInt("moneys", -1), Prefs::GetInt("Attack_speed grade", -1)};
}

bool Holds(std::string_view line, std::string_view part) {
    return line.find(part) != std::string_view::npos;
}

// The `nth` line holding `moment` once the purchase has begun.
std::function<bool(std::string_view)> AfterThePurchaseBegins(std::string moment, int nth = 1) {
    auto begun = std::make_shared<bool>(false);
    auto seen = std::make_shared<int>(0);
    return [=](std::string_view line) {
        if (!*begun) {
            *begun = Holds(line, "PurchaseUpgrade Attack_speed");
            return false;
        }
        return Holds(line, moment) && ++*seen == nth;
    };
}

TEST(UpgradeDurability, AKillAroundAPurchaseKeepsTheCoinsAndTheLevelTogether) {
    struct Moment {
        const char* what;
        std::function<bool(std::string_view)> stopAt;
        bool bought;  // what the next start must find
    };
    const Moment moments[] = {
        {"as the coins leave the wallet", AfterThePurchaseBegins("money"), false},
        {"as the purchase's haptic plays, the save done", AfterThePurchaseBegins("light impact", 2),
         true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        DataDir dir("upgrade-kill");
        SeedProgress(dir.path);
        const KilledGame run =
            RunGameUntilLine({"--headless", "--autoplay", "--seed", "1", "--ads", "fill",
                              "--verbose", "--seconds", "60", "--data-dir", dir.path.string()},
                             m.stopAt);
        ASSERT_TRUE(run.killed) << run.ending;
        const Kept kept = ReadKept(dir.path);
        if (m.bought) {
            EXPECT_EQ(kept.moneys, kCoins - kAttackSpeedPrice);
            EXPECT_EQ(kept.level, 1);
        } else {
            EXPECT_EQ(kept.moneys, kCoins);
            EXPECT_EQ(kept.level, -1) << "no level stored without its coins";
        }
    }
}

}  // namespace
}  // namespace br
