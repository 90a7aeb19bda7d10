/*
 * Feeds pointer presses, moves and releases into the interface system and checks which element
 * receives them. Clicks are counted per button through onClick, while EventSystem::RaycastAll
 * shows the full list of elements under a point. The tests cover what decides the receiver:
 * drawing order, canvas groups, masks, rotation, world canvases and scroll drags. Pointer
 * positions are pixels from the bottom left, and each fed event is followed by one engine step
 * that handles it.
 */
#include <gtest/gtest.h>

#include <deque>

#include "UIFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace br {
namespace {

class UIEventSystemTest : public UIFixture {
protected:
    struct Clickable {
        Button* button;
        int clicks = 0;
    };
    Clickable& MakeButton(Component& parent, const std::string& name, glm::vec2 center,
                          glm::vec2 size) {
        Image& image = MakeImage(parent, name, center, size);
        auto* b = image.gameObject()->AddComponent<Button>();
        auto& c = clickables_.emplace_back(Clickable{b});
        // The callback keeps a reference to the counter, and the caller gets the same reference,
        // so the element must not move in memory.
        b->onClick.Subscribe([&c] { ++c.clicks; });
        return c;
    }
    // A deque keeps references to its elements valid when more are added at the end; a vector
    // could reallocate and leave the callbacks and the tests with dangling ones.
    std::deque<Clickable> clickables_;
};

// Where an element at {0, 0} on a full-window canvas has its centre.
const glm::vec2 kMiddle(270, 480);

TEST_F(UIEventSystemTest, AClickGoesToTheTopmostInteractableElementOnly) {
    Canvas& canvas = MakeCanvas();
    Clickable& below = MakeButton(canvas, "below", {0, 0}, {300, 300});
    Clickable& above = MakeButton(canvas, "above", {0, 0}, {100, 100});  // later: drawn on top
    Tap(kMiddle);
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(below.clicks, 0);

    // 100 pixels right of the middle is outside the small button, which reaches 50, but inside the
    // big one, which reaches 150.
    Tap(kMiddle + glm::vec2(100, 0));  // only the big one is there
    EXPECT_EQ(below.clicks, 1);

    // Pressed on the button, released off it: no click.
    Press(kMiddle);
    // 200 pixels up is outside both buttons, so the release finds neither.
    Move(kMiddle + glm::vec2(0, 200));
    Release(kMiddle + glm::vec2(0, 200));
    EXPECT_EQ(above.clicks, 1);

    // A canvas with a higher sorting order is on top of one made later with a lower order.
    Canvas& front = MakeCanvas("Front", 5);
    Canvas& back = MakeCanvas("Back", -5);
    Clickable& onFront = MakeButton(front, "front", {0, 0}, {50, 50});
    Clickable& onBack = MakeButton(back, "back", {0, 0}, {500, 500});
    Tap(kMiddle);
    EXPECT_EQ(onFront.clicks, 1);
    EXPECT_EQ(onBack.clicks, 0);
    EXPECT_EQ(above.clicks, 1) << "nothing under the front canvas heard it";
}

TEST_F(UIEventSystemTest, CanvasGroupsBlockOrLetThePointerThrough) {
    Canvas& canvas = MakeCanvas();
    Clickable& button = MakeButton(canvas, "button", {0, 0}, {100, 100});
    Image& cover = MakeImage(canvas, "cover", {0, 0}, {540, 960});
    auto* group = cover.gameObject()->AddComponent<CanvasGroup>();

    Tap(kMiddle);
    EXPECT_EQ(button.clicks, 0) << "a blocking panel over it takes the press";

    group->blocksRaycasts = false;
    Tap(kMiddle);
    EXPECT_EQ(button.clicks, 1) << "a group that does not block lets it through";

    // Not interactable: the button still catches the press, but refuses it.
    group->blocksRaycasts = true;
    // The cover blocks again after the line above, so it has to be switched off or it would take
    // the press itself.
    cover.gameObject()->SetActive(false);
    auto* buttonGroup = button.button->gameObject()->AddComponent<CanvasGroup>();
    buttonGroup->interactable = false;
    Clickable& behind = MakeButton(canvas, "behind", {0, 0}, {200, 200});
    // The element made last lies on top, so without this the new one would catch the tap and the
    // check would say nothing about a refused press.
    button.button->transform()->SetAsLastSibling();
    Tap(kMiddle);
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(behind.clicks, 0) << "the press is swallowed, not passed on";
    EXPECT_FALSE(button.button->IsInteractable());

    // A group that ignores its parents starts afresh.
    auto* inner = MakeButton(*button.button, "inner", {0, 0}, {20, 20}).button;
    inner->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_TRUE(inner->IsInteractable());
}

TEST_F(UIEventSystemTest, ThePointQueryListsElementsTopDownAndNothingOutside) {
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas, "panel", {0, 0}, {400, 400});
    Image& icon = MakeImage(panel, "icon", {0, 0}, {100, 100});
    Image& label = MakeImage(icon, "label", {0, 0}, {50, 50});
    // This one and the hidden one are later siblings of the icon and would come before it in the
    // list if raycastTarget or the active state were ignored.
    MakeImage(panel, "ghost", {0, 0}, {100, 100}).raycastTarget = false;
    Image& hidden = MakeImage(panel, "hidden", {0, 0}, {100, 100});
    hidden.gameObject()->SetActive(false);
    Canvas& popup = MakeCanvas("Popup", 10);
    Image& toast = MakeImage(popup, "toast", {0, 0}, {60, 60});

    auto hits = EventSystem::RaycastAll(kMiddle);
    std::vector<GameObject*> order;
    for (auto& h : hits)
        order.push_back(h.gameObject.get());
    // The canvas with the higher sorting order comes first, then within the other canvas children
    // come before their parents.
    EXPECT_EQ(order, (std::vector<GameObject*>{toast.gameObject(), label.gameObject(),
                                               icon.gameObject(), panel.gameObject()}));

    EXPECT_TRUE(EventSystem::RaycastAll({5, 5}).empty()) << "outside every element";
    // The panel reaches 200 pixels from the middle, the icon 50 and the toast 30, so 150 hits the
    // panel alone.
    EXPECT_EQ(EventSystem::RaycastAll(kMiddle + glm::vec2(150, 0)).size(), 1u) << "the panel only";

    Press({5, 5});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Release(kMiddle);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UIEventSystemTest, MasksClipHitsAndRotationIsFollowed) {
    Canvas& canvas = MakeCanvas();
    RectTransform& view = MakeRect(canvas, "view", {0, 0}, {200, 200});
    view.gameObject()->AddComponent<RectMask2D>();
    Image& wide = MakeImage(view, "wide", {0, 0}, {500, 50});
    // The mask reaches 100 pixels from the middle and the bar 250. At 90 the point is inside both;
    // at 150 it is on the bar but beyond the mask.
    EXPECT_EQ(EventSystem::RaycastAll(kMiddle + glm::vec2(90, 0)).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll(kMiddle + glm::vec2(150, 0)).empty())
        << "the part outside the mask is not there for the pointer";

    // Turned a quarter: the bar now stands upright.
    wide.transform()->SetLocalEulerAngles({0, 0, 90});
    // Without this the mask would reject the point 200 pixels up. The upright bar reaches 250 up
    // but only 25 sideways, so the same distance to the right misses.
    view.gameObject()->GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::RaycastAll(kMiddle + glm::vec2(0, 200)).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll(kMiddle + glm::vec2(200, 0)).empty());
}

TEST_F(UIEventSystemTest, WorldCanvasesAreTouchedThroughTheCamera) {
    GameObject* eye = GameObject::Create("Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    // A 2×2 badge at the origin, and an overlay button over its left half.
    GameObject* badge = GameObject::Create("badge");
    // 200 canvas units at a scale of 0.01 make the badge 2 world units wide, centred in front of
    // the camera 10 units away.
    badge->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* world = badge->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    world->rectTransform()->sizeDelta = {200, 200};
    Clickable& onBadge = MakeButton(*world, "tap", {0, 0}, {200, 200});
    Clickable& overlay = MakeButton(MakeCanvas(), "hud", {-100, 0}, {100, 100});

    // The overlay button spans x 120 to 220 and this point is at 290, so nothing covers the badge
    // here. The next tap, at 210, falls on the overlay.
    Tap(kMiddle + glm::vec2(20, 0));
    EXPECT_EQ(onBadge.clicks, 1);
    Tap(kMiddle - glm::vec2(60, 0));  // on both
    EXPECT_EQ(overlay.clicks, 1) << "screen overlays are above the world";
    EXPECT_EQ(onBadge.clicks, 1);
    // The taps and this query depend on the camera's default view: the badge must reach past 60
    // pixels from the middle but stay short of 200.
    EXPECT_TRUE(EventSystem::RaycastAll(kMiddle + glm::vec2(200, 0)).empty()) << "beside the badge";
}

TEST_F(UIEventSystemTest, DraggingInAScrollViewCancelsTheButtonsClick) {
    Canvas& canvas = MakeCanvas();
    RectTransform& view = MakeRect(canvas, "view", {0, 0}, {400, 400});
    view.gameObject()->AddComponent<Image>();
    auto* scroll = view.gameObject()->AddComponent<ScrollRect>();
    // Three times as tall as the view and centred in it, so there is room to scroll 400 either way
    // and the 60-pixel drag meets no end.
    RectTransform& content = MakeRect(view, "content", {0, 0}, {400, 1200});
    scroll->content = &content;
    scroll->horizontal = false;
    Clickable& item = MakeButton(content, "item", {0, 0}, {300, 100});

    Press(kMiddle);
    Move(kMiddle + glm::vec2(0, 5));  // within the threshold: still a press
    EXPECT_TRUE(item.button->IsPressed());
    // Now past the drag threshold: the scroll view takes over the gesture, and the release must
    // not click although it ends where the item was carried.
    Move(kMiddle + glm::vec2(0, 60));
    Release(kMiddle + glm::vec2(0, 60));
    EXPECT_EQ(item.clicks, 0) << "a drag is not a click";
    EXPECT_GT(content.anchoredPosition.y, 40) << "the content followed the finger";

    // Ends any movement left over from the drag, so the item cannot drift between reading its
    // corners and tapping there.
    scroll->StopMovement();
    glm::vec3 corners[4];
    ASSERT_TRUE(item.button->rectTransform()->GetWorldCorners(corners));
    // Corners 0 and 2 are diagonally opposite, so their average is the item's centre. On this
    // overlay canvas world positions serve directly as screen pixels.
    Tap(glm::vec2(corners[0] + corners[2]) * 0.5f);
    EXPECT_EQ(item.clicks, 1) << "a tap where the item moved to";
}

}  // namespace
}  // namespace br
