// A skin from a gift is granted once whenever the program dies: a child process opens the
// exposed gift of the real finish screen on a level skin with its preferences on disk, watches
// the ad and is killed with SIGKILL at a chosen moment; the next start from the same data
// directory finds the skin owned once, or not owned at all, never twice.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "ads/AdsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AdService.h"
#include "platform/util/Log.h"
#include "progression/UIExposedGift.h"
#include "progression/UIFinish.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"
#include "support/KilledGame.h"
#include "ui/UIManager.h"

namespace br {
namespace {

constexpr const char* kChildDir = "BR_GIFT_GRANT_DIR";

void Say(const std::string& line) {
    std::fprintf(stdout, "gift child: %s\n", line.c_str());
    std::fflush(stdout);
}

// The child's part: runs only when the parent below starts it.
TEST(GiftGrantChild, DISABLED_OpensTheExposedGiftFrameByFrame) {
    const char* dir = std::getenv(kChildDir);
    if (!dir) GTEST_SKIP() << "started by GiftGrantDurability";
    AdsWorld ads("fill", dir);
    Log::SetEchoToStderr(true);
    ads.world.LoadScene("Game");
    ads.world.Step(2);
    ads.MakeManager();
    ASSERT_TRUE(ads.StepUntilReady(5));
    UIShop& shop = *UIManager::instance->shop;
    ASSERT_TRUE(shop.GetItemSlot("Dragon"));
    UIExposedGift& gift = *UIManager::instance->finishModule->skinScreen;
    UIManager::instance->finishModule->gameObject()->SetActive(true);
    gift.EnableGift(Ref<ISkin>(shop.GetItemSlot("Dragon")->item.get()));
    ads.world.StepSeconds(0.5);
    ASSERT_TRUE(ads.Press("Gift Ad Button"));
    ASSERT_TRUE(ads.StepUntil(
        [&] {
            ads.Press("Close Ad");
            return !AdService::Get().isShowingAd() && !gift.adRequested();
        },
        30));
    Say("ad watched");
    for (int frame = 1; frame <= 240; ++frame) {
        const bool wasOpened = gift.opened;
        ads.world.Step();
        if (gift.opened && !wasOpened) Say("granted");
        Say(fmt::format("frame {}", frame));
    }
    Say("done");
}

// How many times the stored owned list of the blasters holds the skin.
int TimesOwned(const std::filesystem::path& dir) {
    AdsWorld ads("fill", dir);
    const std::string owned = Prefs::GetString("ShopData_Blasters", "");
    int n = 0;
    for (size_t at = owned.find("Dragon,"); at != std::string::npos;
         at = owned.find("Dragon,", at + 1))
        n += at == 0 || owned[at - 1] == ',';
    return n;
}

bool IsLine(std::string_view line, std::string_view text) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line.ends_with(text) || line.starts_with(text);
}

TEST(GiftGrantDurability, AKilledRevealLeavesTheSkinOwnedOnceOrNotAtAll) {
    struct Moment {
        const char* what;
        const char* line;
        int owned;
    };
    const Moment moments[] = {
        {"mid-reveal, the box opening", "gift child: frame 10", 0},
        {"just after the grant", "gift child: granted", 1},
        {"long after the grant", "gift child: frame 200", 1},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / fmt::format("br-gift-grant-{}", getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv(kChildDir, dir.c_str(), 1);
        const std::string line = m.line;
        const KilledGame run = RunProgramUntilLine(
            std::filesystem::read_symlink("/proc/self/exe"),
            {"--gtest_filter=GiftGrantChild.*", "--gtest_also_run_disabled_tests"},
            [&](std::string_view printed) { return IsLine(printed, line); });
        ::unsetenv(kChildDir);
        ASSERT_TRUE(run.killed) << run.ending;
        EXPECT_EQ(TimesOwned(dir), m.owned);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace br
