// The chest room's rubies are kept from the frame they reach the wallet: a child process opens
// the room of the real game scene with its preferences on disk, opens chests one by one and is
// killed with SIGKILL as it reports its second payment; the next start finds exactly the rubies
// of the two chests paid.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/util/Log.h"
#include "progression/UIChest.h"
#include "progression/UIChestRoom.h"
#include "support/KilledGame.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {
namespace {

constexpr const char* kChildDir = "BR_CHEST_ROOM_DIR";
constexpr const char* kPaidLine = "chest child: paid ";

void Say(const std::string& line) {
    std::fprintf(stdout, "chest child: %s\n", line.c_str());
    std::fflush(stdout);
}

// The child's part: runs only when the parent below starts it.
TEST(ChestRoomChild, DISABLED_OpensChestsFrameByFrame) {
    const char* dir = std::getenv(kChildDir);
    if (!dir) GTEST_SKIP() << "started by ChestRoomDurability";
    TestWorld world{{.systems = true, .dataDir = dir}};
    Prefs::SetInt("Stage", 10);
    world.LoadScene("Game");
    world.Step(2);
    UIChestRoom& room = *UIManager::instance->chestRoom;
    room.gameObject()->SetActive(true);
    ASSERT_TRUE(world.StepUntil([&] { return room.ready; }, 2));
    Say("ready");
    int paid = 0;
    int last = User::instance->secondoryMoneys;
    for (int chest = 0; chest < 3; ++chest) {
        room.chests[size_t(chest)]->OpenChest();
        for (int frame = 0; frame < 150; ++frame) {
            world.Step();
            if (User::instance->secondoryMoneys != last) {
                last = User::instance->secondoryMoneys;
                Say(fmt::format("paid {} total {}", ++paid, last));
            }
        }
    }
    Say("done");
}

TEST(ChestRoomDurability, AKilledRoomKeepsExactlyTheRubiesPaid) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / fmt::format("br-chest-room-{}", getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv(kChildDir, dir.c_str(), 1);
    int total = -1;
    const KilledGame run = RunProgramUntilLine(
        std::filesystem::read_symlink("/proc/self/exe"),
        {"--gtest_filter=ChestRoomChild.*", "--gtest_also_run_disabled_tests"},
        [&](std::string_view printed) {
            const size_t at = printed.find(std::string(kPaidLine) + "2 total ");
            if (at == std::string_view::npos) return false;
            total = std::atoi(std::string(printed.substr(at + std::strlen(kPaidLine) + 8)).c_str());
            return true;
        });
    ::unsetenv(kChildDir);
    ASSERT_TRUE(run.killed) << run.ending;
    ASSERT_GT(total, 0);
    {
        TestWorld world{{.dataDir = dir}};
        EXPECT_EQ(Prefs::GetInt("secondoryMoneys", -1), total)
            << "the two prizes paid, and nothing of the third";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace br
