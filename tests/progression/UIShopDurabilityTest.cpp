// A purchase charges once and grants once whenever the program dies: a child process plays a
// coin purchase on the fixture shop with its preferences on disk and is killed with SIGKILL at
// a chosen moment; the next start from the same data directory finds the wallet, the owned
// list and the price index all as before the purchase or all as after it.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/prefs/Prefs.h"
#include "platform/util/Log.h"
#include "progression/ShopRig.h"
#include "support/KilledGame.h"

namespace br {
namespace {

constexpr const char* kChildDir = "BR_SHOP_PURCHASE_DIR";

void Say(const std::string& line) {
    std::fprintf(stdout, "shop child: %s\n", line.c_str());
    std::fflush(stdout);
}

// The child's part: runs only when the parent below starts it.
TEST(ShopPurchaseChild, DISABLED_BuysWithCoinsFrameByFrame) {
    const char* dir = std::getenv(kChildDir);
    if (!dir) GTEST_SKIP() << "started by ShopPurchaseDurability";
    ShopRig rig(dir);
    Log::SetEchoToStderr(true);
    rig.Load();
    rig.user->moneys = 1000;
    rig.user->SaveData();
    Say("ready");
    rig.shop->Buy();
    for (int frame = 1; frame <= 300; ++frame) {
        rig.world.Step();
        if (frame == 30) {
            // The game sent to the background: the game manager saves.
            rig.user->OnApplicationPause(true);
            Say("pause saved");
        }
        Say(fmt::format("frame {}", frame));
    }
    Say("done");
}

struct Saved {
    int moneys;
    std::string owned, prices;
    bool operator==(const Saved&) const = default;
};

Saved ReadSaved(const std::filesystem::path& dir) {
    TestWorld world{{.assets = TestWorld::Fixture("shop"), .dataDir = dir}};
    return {Prefs::GetInt("moneys", -1), Prefs::GetString("ShopData_Blasters", "(absent)"),
            Prefs::GetString("ShopDataPrices_Blasters", "(absent)")};
}

bool IsLine(std::string_view line, std::string_view text) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line.ends_with(text) || line.starts_with(text);
}

TEST(ShopPurchaseDurability, AKilledPurchaseIsFoundWhollyOrNotAtAll) {
    const Saved before{1000, "Blaster,", "1,0,0,"};
    const Saved after{400, "Blaster,Comet,", "2,0,0,"};
    struct Moment {
        const char* what;
        const char* line;
        Saved expected;
    };
    const Moment moments[] = {
        {"mid-animation", "shop child: frame 20", before},
        {"after a pause save mid-animation", "shop child: frame 40", before},
        {"on the completion frame, as the coins are taken", "money", before},
        {"on the completion frame, as the unlock is reported", "Event Sended: unlock skin event",
         before},
        {"on the completion frame, once it is done", "bought", after},
        {"after the purchase", "shop child: done", after},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / fmt::format("br-shop-purchase-{}", getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv(kChildDir, dir.c_str(), 1);
        const std::string line = m.line;
        const KilledGame run = RunProgramUntilLine(
            std::filesystem::read_symlink("/proc/self/exe"),
            {"--gtest_filter=ShopPurchaseChild.*", "--gtest_also_run_disabled_tests"},
            [&](std::string_view printed) { return IsLine(printed, line); });
        ::unsetenv(kChildDir);
        ASSERT_TRUE(run.killed) << run.ending;
        const Saved found = ReadSaved(dir);
        EXPECT_EQ(found, m.expected) << "found " << found.moneys << " coins, owned \""
                                     << found.owned << "\", prices \"" << found.prices << "\"";
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace br
