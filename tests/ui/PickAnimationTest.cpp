// The random pick: the highlight runs through the items in order, a frame at least apart even
// while the delay is still 0 s, slowing down until a pass ends with the delay at its maximum;
// then the completion runs, once.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/time/Time.h"
#include "progression/UISelectableItem.h"
#include "support/TestWorld.h"
#include "ui/UIEffects.h"

namespace br {

// An item that notes when it was highlighted.
class PickedItem final : public UISelectableItem {
    BR_TYPE(PickedItem)
public:
    void HighlightSlot() override { highlights->push_back({index, Time::frameCount, Time::time}); }
    struct Highlight {
        int item;
        uint64_t frame;
        double time;
    };
    std::vector<Highlight>* highlights = nullptr;
    int index = 0;
};

BR_REGISTER_COMPONENT(PickedItem,
                      .fields = FieldTable::Of<PickedItem>().Inherit<UISelectableItem>())

namespace {

struct Pick {
    std::vector<PickedItem::Highlight> highlights;
    int completions = 0;
    double completedAt = -1;
};

Pick RunPick(TestWorld& world, int itemCount) {
    Pick pick;
    UIEffects& effects = *GameObject::Create("Effects")->AddComponent<UIEffects>();
    std::vector<Ref<UISelectableItem>> items;
    for (int i = 0; i < itemCount; ++i) {
        auto* item = GameObject::Create("Item")->AddComponent<PickedItem>();
        item->highlights = &pick.highlights;
        item->index = i;
        items.push_back(item);
    }
    const double start = Time::time;
    effects.PlayRandomItemsPickAnimation(
        items,
        [&] {
            ++pick.completions;
            pick.completedAt = Time::time - start;
        },
        0.5f, 0.5f, 2.0f, Ease::InSine);
    world.StepSeconds(6);
    return pick;
}

TEST(PickAnimation, HighlightsInTurnSlowingDownAndEndsOnTheLastItemOfAPass) {
    TestWorld world{{.boot = false}};
    const Pick pick = RunPick(world, 3);
    ASSERT_GE(pick.highlights.size(), 6u);
    EXPECT_EQ(pick.completions, 1);
    for (size_t i = 0; i < pick.highlights.size(); ++i)
        EXPECT_EQ(pick.highlights[i].item, int(i % 3));
    EXPECT_EQ(pick.highlights.back().item, 2) << "a pick stops at the end of a pass";
    // The first wait is 0 s, and still lasts a frame.
    EXPECT_EQ(pick.highlights[1].frame, pick.highlights[0].frame + 1);
    for (size_t i = 1; i < pick.highlights.size(); ++i)
        EXPECT_GT(pick.highlights[i].frame, pick.highlights[i - 1].frame);
    // The delay grows to its maximum over 1.5 s (0.5 s per item), so the pick ends soon after.
    EXPECT_GT(pick.completedAt, 1.5);
    EXPECT_LT(pick.completedAt, 1.5 + 3 * 0.5 + 0.1);
    // The pass that ends it waits the longest delay after its last highlight.
    EXPECT_NEAR(pick.completedAt - (pick.highlights.back().time - pick.highlights.front().time),
                0.5, 0.02);
}

TEST(PickAnimation, OneItemEndsOnceItsTenthOfASecondOfDelayHasGrown) {
    TestWorld world{{.boot = false}};
    const Pick pick = RunPick(world, 1);
    EXPECT_EQ(pick.completions, 1);
    EXPECT_GT(pick.completedAt, 0.1);
    EXPECT_LE(pick.completedAt, 0.1 + 0.5 + 0.05);
}

}  // namespace
}  // namespace br
