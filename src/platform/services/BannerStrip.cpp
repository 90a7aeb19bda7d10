/*
 * Builds the banner's object tree once in the constructor and then only switches parts of it on
 * and off. The root carries visibility and the content child carries the fill, so hiding a banner
 * keeps its fill. The members hold references that can go null when the scene destroys the canvas,
 * so the methods that touch it test alive() first.
 */
#include "platform/services/BannerStrip.h"

#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/AdCanvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace br {
namespace {
constexpr Color kBadge{1.0f, 0.8f, 0.2f, 1};
constexpr Color kInk{0.1f, 0.13f, 0.25f, 1};
}  // namespace

BannerStrip::BannerStrip(std::function<void()> onClick) {
    GameObject& root = AdCanvas::Create("Banner", AdCanvas::kBannerOrder);
    root_ = &root;
    GameObject& strip = AdCanvas::Element(*root.transform(), "Banner Strip", {0, 0}, {1, 0},
                                          {0, kHeight / 2}, {0, kHeight});
    background_ = &AdCanvas::Box(strip, Color::black(), 0, true);
    auto* button = strip.AddComponent<Button>();
    button->transition = Button::Transition::None;
    // The strip may outlive this object by a frame (destruction waits for the frame's end).
    button->onClick.Subscribe([filled = filled_, onClick = std::move(onClick)] {
        // The flag is shared with SetFilled, so this handler sees each later change; a press on an
        // unfilled strip does nothing.
        if (*filled) onClick();
    });
    strip_ = &strip;

    GameObject& content =
        AdCanvas::Element(*strip.transform(), "Content", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    content_ = &content;
    GameObject& badge = AdCanvas::Element(*content.transform(), "Ad Badge", {0, 0.5f}, {0, 0.5f},
                                          {30, 0}, {40, 26});
    AdCanvas::Box(badge, kBadge, 6, false);
    GameObject& badgeText =
        AdCanvas::Element(*badge.transform(), "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AdCanvas::Label(badgeText, "Ad", 16, kInk, true).outlineWidth = 0;
    // Stretched over the strip less 80 units and moved right by 24, the line starts at 40 + 24 =
    // 64, clear of the badge, which ends at 30 + 20 = 50.
    GameObject& line =
        AdCanvas::Element(*content.transform(), "Text", {0, 0}, {1, 1}, {24, 0}, {-80, 0});
    Text& text =
        AdCanvas::Label(line, "Blob Rescue — new levels every week!", 19, Color::white(), false);
    text.wrap = false;
    // Matches filled_, which starts false; only the coloured strip is there until SetFilled(true).
    content.SetActive(false);
}

BannerStrip::~BannerStrip() {
    // Null when the canvas has already been destroyed elsewhere. Deactivating first hides the
    // strip at once, since Destroy waits for the frame's end.
    if (GameObject* root = root_.get()) {
        root->SetActive(false);
        Destroy(root);
    }
}

bool BannerStrip::alive() const {
    return root_.get() != nullptr;
}

bool BannerStrip::shown() const {
    return alive() && root_->activeSelf();
}

void BannerStrip::SetColor(Color color) {
    if (alive()) background_->SetColor(color);
}

void BannerStrip::SetFilled(bool filled) {
    *filled_ = filled;
    if (alive()) content_->SetActive(filled);
}

void BannerStrip::SetShown(bool shown) {
    if (alive()) root_->SetActive(shown);
}

}  // namespace br
