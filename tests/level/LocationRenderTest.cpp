// A stage of each location, drawn through a real OpenGL context once the run has started and
// the camera has moved to its run view: the sky of the location fills the top of the frame,
// and the floor, the fighter and the enemies are drawn in it. A group counts as drawn when
// switching its renderers off changes a fair share of the frame: that catches a group that is
// missing, hidden behind something, or out of the camera's view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "enemies/Hostage.h"
#include "level/Stage.h"
#include "level/StageManager.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Find.h"

namespace br {
namespace {

constexpr int kWidth = 180, kHeight = 320;

// Draws the current state again, without stepping the game, and reads it back.
std::shared_ptr<Texture> Redraw(RenderWorld& render) {
    render.render().PrepareFrame();
    render.render().DrawFrame();
    auto pixels = render.render().backend().ReadPixels();
    EXPECT_TRUE(pixels.ok()) << (pixels.ok() ? "" : pixels.error());
    return pixels.ok() ? pixels.value() : nullptr;
}

// Share of the pixels that differ between two frames by more than a rounding step.
float ChangedShare(const Texture& a, const Texture& b) {
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    size_t changed = 0;
    for (size_t i = 0; i + 3 < pa.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(pa[i + c]) - int(pb[i + c])) > 16) {
                ++changed;
                break;
            }
    return float(changed) / float(pa.size() / 4);
}

// How much of the frame a group of renderers draws: the frame with and without them.
float ShareDrawnBy(RenderWorld& render, const std::vector<Renderer*>& group) {
    auto with = Redraw(render);
    for (Renderer* r : group)
        r->SetEnabled(false);
    auto without = Redraw(render);
    for (Renderer* r : group)
        r->SetEnabled(true);
    return with && without ? ChangedShare(*with, *without) : 0;
}

template <class T>
std::vector<Renderer*> RenderersOf(const std::vector<T*>& owners) {
    std::vector<Renderer*> all;
    for (T* owner : owners)
        for (Renderer* r : owner->gameObject()->template GetComponentsInChildren<Renderer>())
            all.push_back(r);
    return all;
}

// Whether `c` lies on the sky's gradient from its top colour down to its horizon colour.
bool OnGradient(Color c, Color top, Color horizon) {
    const glm::vec3 p(c.r, c.g, c.b), a(top.r, top.g, top.b), b(horizon.r, horizon.g, horizon.b);
    const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    const glm::vec3 off = glm::abs(p - (a + t * (b - a)));
    return std::max({off.x, off.y, off.z}) < 0.05f;
}

// Share of the top rows, above the interface's top bar, that show the sky's gradient.
float SkyShareOfTopRows(const Texture& frame, const Material& sky) {
    const int rows = frame.height() / 50;
    int hits = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < frame.width(); ++x)
            hits += OnGradient(RenderWorld::At(frame, x, frame.height() - 1 - y), sky.topColor,
                               sky.horizonColor);
    return float(hits) / float(rows * frame.width());
}

TEST(LocationRender, EveryLocationShowsItsSkyItsFloorAndItsCharacters) {
    struct Case {
        int stageCounter;
        const char* where;
        int pack, stageNumber;
        Settings::LocationType look;
    };
    const Case cases[] = {
        {0, "Classic stage 1", 0, 1, Settings::LocationType::Classic},
        {11, "Desert stage 1", 1, 1, Settings::LocationType::Desert},
        {22, "League 3 stage 12", 2, 12, Settings::LocationType::Classic},
        {5, "the first league's bonus stage", 0, 6, Settings::LocationType::BonusStage},
    };
    for (const Case& c : cases) {
        RenderWorld render(kWidth, kHeight, 0, TestWorld::Options{.systems = true});
        ASSERT_TRUE(render.ready());
        Prefs::SetInt("Stage", c.stageCounter);
        render.render().SetDrawing(false);  // only the frames looked at are drawn
        render.world().LoadScene("Game");
        render.world().StepSeconds(1.0);
        ASSERT_TRUE(User::instance && User::instance->stageManager && User::instance->settings)
            << c.where;
        const StageManager& stages = *User::instance->stageManager;
        ASSERT_EQ(stages.currentPackID, c.pack) << c.where;
        ASSERT_EQ(stages.currentStageData.stageNumber, c.stageNumber) << c.where;
        ASSERT_TRUE(stages.currentStage && User::instance->fighter) << c.where;

        // Play, walk to the first enemy waypoint and let the enemies there come on.
        User::instance->RunGame();
        glm::vec3 last = User::instance->fighter->transform()->position();
        EXPECT_TRUE(render.world().StepUntil(
            [&last] {
                const WaypointsManager* route = WaypointsManager::instance;
                const glm::vec3 at = User::instance->fighter->transform()->position();
                const bool stopped = glm::distance(at, last) < 1e-4f;
                last = at;
                return stopped && route && route->currentWaypoint &&
                       route->currentWaypoint->waypointType == Waypoint::Type::Enemy;
            },
            20))
            << c.where << ": the fighter never reached an enemy waypoint";
        render.world().StepSeconds(0.5);
        render.render().SetDrawing(true);
        auto frame = render.Frame();
        ASSERT_TRUE(frame) << c.where;

        const Settings::LocationPreset* preset =
            User::instance->settings->FindLocationPreset(c.look);
        ASSERT_TRUE(preset && preset->stageStyle.skyBox) << c.where;
        EXPECT_GT(SkyShareOfTopRows(*frame, *preset->stageStyle.skyBox), 0.9f)
            << c.where << ": the top of the frame is not the location's sky";

        Transform* platforms = stages.currentStage->transform()->Find("Platforms");
        ASSERT_TRUE(platforms) << c.where;
        EXPECT_GT(
            ShareDrawnBy(render, platforms->gameObject()->GetComponentsInChildren<Renderer>()),
            0.15f)
            << c.where << ": the floor";
        EXPECT_GT(ShareDrawnBy(render, RenderersOf(std::vector{User::instance->fighter.get()})),
                  0.01f)
            << c.where << ": the fighter";
        auto characters = RenderersOf(FindObjectsOfType<Enemy>());
        for (Renderer* r : RenderersOf(FindObjectsOfType<Hostage>()))
            characters.push_back(r);
        EXPECT_GT(ShareDrawnBy(render, characters), 0.01f)
            << c.where << ": the enemies and hostages";
    }
}

}  // namespace
}  // namespace br
