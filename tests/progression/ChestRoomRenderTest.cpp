// The chest room of the real game scene drawn through a real OpenGL context, looked at as a
// player would: nine chests in their grid, the three keys under them, and a tapped chest's
// ruby prize where the chest was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureIO.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Color.h"
#include "progression/UIChest.h"
#include "progression/UIChestRoom.h"
#include "ui/UIManager.h"

namespace br {
namespace {

Color At(const Texture& t, glm::vec2 screenPoint) {
    const int px = std::clamp(int(screenPoint.x), 0, t.width() - 1);
    const int py = std::clamp(t.height() - 1 - int(screenPoint.y), 0, t.height() - 1);
    const uint8_t* p = &t.pixels()[size_t(py * t.width() + px) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
}

glm::vec2 CentreOf(const RectTransform& rect) {
    glm::vec3 c[4];
    EXPECT_TRUE(rect.GetWorldCorners(c));
    return (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
}

// The chest's wood: warm, red above green above blue.
bool Wooden(Color c) {
    return c.r > c.g + 0.1f && c.g > c.b && c.r > 0.35f;
}

// The room's violet backdrop.
bool Backdrop(Color c) {
    return c.b > c.g + 0.05f && c.r < 0.35f;
}

TEST(ChestRoomRender, NineChestsInTheirGridAndAPrizeWhereATappedOneWas) {
    RenderWorld render(270, 480, 0, TestWorld::Options{.systems = true});
    ASSERT_TRUE(render.ready());
    TestWorld& world = render.world();
    world.LoadScene("Game");
    world.StepSeconds(1.0);
    UIChestRoom& room = *UIManager::instance->chestRoom;
    room.gameObject()->SetActive(true);
    world.StepSeconds(2.5);
    room.chests[4]->OpenChest();
    world.StepSeconds(2.0);
    auto frame = render.Frame();
    ASSERT_TRUE(frame);
    if (const char* out = std::getenv("BR_RENDER_OUT"))
        (void)TextureIO::WritePng(std::string(out) + "/chest-room.png", *frame);

    ASSERT_EQ(room.chests.size(), size_t(9));
    int wooden = 0;
    for (int i = 0; i < 9; ++i) {
        if (i == 4) continue;
        const RectTransform& model =
            RectTransform::On(*room.chests[size_t(i)]->chest->gameObject());
        wooden += Wooden(At(*frame, CentreOf(model) + glm::vec2(0, 6)));
    }
    EXPECT_EQ(wooden, 8) << "every closed chest shows its wood";
    const Color prize = At(*frame, CentreOf(*room.chests[4]->goldIcon->rectTransform()));
    EXPECT_FALSE(Wooden(prize)) << "the opened chest has spun away";
    EXPECT_GT(prize.r, prize.g + 0.2f) << "its ruby shows";
    const RectTransform& grid = *room.chestsGrid;
    glm::vec3 c[4];
    ASSERT_TRUE(grid.GetWorldCorners(c));
    EXPECT_TRUE(Backdrop(At(*frame, glm::vec2(c[0].x * 0.5f, c[0].y - 4))))
        << "the room's backdrop around the grid";
}

}  // namespace
}  // namespace br
