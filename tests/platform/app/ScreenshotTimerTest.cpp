// A screenshot run skips drawing the frames before the one it keeps. What it writes must still
// be that frame as a run that draws every frame shows it, interface and all, and the same bytes
// every time: the pictures of the README and of bug reports are taken this way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "core/User.h"
#include "platform/app/ScreenshotTimer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppEventsService.h"
#include "platform/services/DeploymentConfig.h"
#include "platform/services/Reachability.h"
#include "platform/time/Time.h"

namespace br {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game from its first scene with the built-in player, as `--autoplay --seed` runs it.
class AutoplayedGame {
public:
    AutoplayedGame() : render_(180, 320, 0, TestWorld::Options{.systems = true}) {
        auto config = DeploymentConfig::Load(DeploymentConfig::DefaultFile());
        EXPECT_TRUE(config.ok()) << (config.ok() ? "" : config.error());
        if (config.ok()) DeploymentConfig::SetCurrent(config.value());
        Engine& engine = render_.world().engine();
        AdService::Install(engine, DeploymentConfig::current()->ads.adPolicy);
        AnalyticsService::Install(engine, {});
        AppEventsService::Install(engine);
        Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        auto first = engine.scenes().LoadNow(0);
        EXPECT_TRUE(first.ok()) << (first.ok() ? "" : first.error());
        AutoPlayer::Install(engine, {.printLevels = false});
    }
    ~AutoplayedGame() {
        Reachability::SetOverride(std::nullopt);
        DeploymentConfig::SetCurrent(std::nullopt);
    }

    bool ready() const { return render_.ready(); }

    // The run of `blob-rescue --screenshot file --at seconds`.
    void ScreenshotRun(const std::filesystem::path& file, double seconds) {
        auto timer = std::make_unique<ScreenshotTimer>(file, seconds);
        ScreenshotTimer& shot = *timer;
        render_.world().engine().AddSystem(std::move(timer));
        while (!shot.outcome() && Time::unscaledTime < seconds + 1)
            render_.world().Step();
        ASSERT_TRUE(shot.outcome().has_value()) << "no shot by " << seconds << " s";
        EXPECT_TRUE(shot.outcome()->ok()) << shot.outcome()->error();
    }

    // Every frame drawn; the frame of `seconds` is written to `file`.
    void DrawEveryFrame(const std::filesystem::path& file, double seconds) {
        while (Time::unscaledTime + 1e-9 < seconds)
            render_.world().Step();
        auto saved = render_.render().SaveScreenshot(file);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : saved.error());
    }

private:
    RenderWorld render_;
};

class ScreenshotRun : public ::testing::Test {};

TEST_F(ScreenshotRun, TheFrameWrittenIsTheFrameOfThatMomentEveryTime) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("br-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // In play, with the beam on and the interface over it.
    const double at = 12;
    for (int run = 0; run < 2; ++run) {
        AutoplayedGame game;
        ASSERT_TRUE(game.ready());
        game.ScreenshotRun(dir / ("shot" + std::to_string(run) + ".png"), at);
    }
    {
        AutoplayedGame game;
        ASSERT_TRUE(game.ready());
        game.DrawEveryFrame(dir / "drawn.png", at);
    }
    const std::string shot = Bytes(dir / "shot0.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(shot == Bytes(dir / "shot1.png")) << "two screenshot runs of the same seed";
    EXPECT_TRUE(shot == Bytes(dir / "drawn.png"))
        << "a screenshot run and a run drawing every frame differ; see " << dir;
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace br
