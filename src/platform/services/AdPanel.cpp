/*
 * Draws the full-screen ad and animates it from times its caller supplies. The constructor builds
 * the whole canvas once, hidden, and keeps Refs to the parts that change; Show resets it for a
 * kind of ad, Update is then called each frame with fresh values, and Hide puts it away for reuse.
 * The panel keeps no clock and decides nothing about closing or rewards: presses go out through
 * the two callbacks, and the caller says when the close button may appear. The canvas can
 * disappear before the panel does, which alive() tells.
 */
#include "platform/services/AdPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/AdCanvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace br {
namespace {

constexpr float kFadeSeconds = 0.25f;
constexpr Color kCover{0.03f, 0.04f, 0.09f, 0.94f};
constexpr Color kCard{1.0f, 0.55f, 0.22f, 1};
constexpr Color kCardDeep{0.86f, 0.33f, 0.12f, 1};
constexpr Color kBlob{0.42f, 0.85f, 0.47f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.1f, 0.13f, 0.25f, 1};
constexpr Color kDim{0.78f, 0.82f, 0.92f, 1};

}  // namespace

AdPanel::AdPanel(std::function<void()> onClose, std::function<void()> onClick) {
    GameObject& root = AdCanvas::Create("Ad Panel", AdCanvas::kAdOrder);
    root_ = &root;
    Transform& top = *root.transform();

    // 1. The cover: dark, and the target of every press that misses the buttons.
    GameObject& cover = AdCanvas::Element(top, "Cover", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AdCanvas::Box(cover, kCover, 0, true);
    // The rest of the panel is built inside the cover, so this one group's alpha fades everything
    // together.
    group_ = cover.AddComponent<CanvasGroup>();
    Transform& inside = *cover.transform();

    // 2. The kind of ad and the countdown along the top.
    GameObject& kind = AdCanvas::Element(inside, "Kind", {0, 1}, {0, 1}, {150, -60}, {260, 44});
    kindLabel_ = &AdCanvas::Label(kind, "", 24, kDim, false, TextAnchor::MiddleLeft);
    GameObject& pill =
        AdCanvas::Element(inside, "Countdown", {1, 1}, {1, 1}, {-110, -60}, {190, 52});
    AdCanvas::Box(pill, Color(1, 1, 1, 0.14f), 26, false);
    countdownPill_ = &pill;
    GameObject& count =
        AdCanvas::Element(*pill.transform(), "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    countdown_ = &AdCanvas::Label(count, "", 24, kWhite, false);

    // 3. The ad itself: the whole card is the click area.
    GameObject& card = AdCanvas::Element(inside, "Ad Click Area", {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0, -10}, {440, 600});
    // The card catches the pointer for everything drawn on it; the shapes and labels on its face
    // let presses through to its button.
    Image& cardShape = AdCanvas::Box(card, kCard, 36, true);
    cardShape.shadowColor = Color(0, 0, 0, 0.45f);
    cardShape.shadowOffset = {0, -8};
    cardShape.shadowSoftness = 18;
    card.AddComponent<Button>()->onClick.Subscribe(std::move(onClick));
    Transform& face = *card.transform();
    GameObject& title =
        AdCanvas::Element(face, "Title", {0.5f, 1}, {0.5f, 1}, {0, -90}, {400, 120});
    AdCanvas::Label(title, "Blob Rescue —\nplay again!", 44, kWhite, true);
    GameObject& blob =
        AdCanvas::Element(face, "Blob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {190, 170});
    Image& blobShape = AdCanvas::Box(blob, kBlob, 0, false);
    blobShape.shape = Image::Shape::Circle;
    blobShape.shadowColor = Color(0, 0, 0, 0.3f);
    blob_ = blob.transform();
    // The two passes mirror the eyes at x = -34 and x = 34. Eyes and pupils are children of the
    // blob, so they stretch along with it.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& eye = AdCanvas::Element(*blob.transform(), "Eye", {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {side * 34, 22}, {34, 42});
        AdCanvas::Box(eye, kWhite, 0, false).shape = Image::Shape::Circle;
        GameObject& dot = AdCanvas::Element(*eye.transform(), "Pupil", {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0, -4}, {16, 20});
        AdCanvas::Box(dot, kInk, 0, false).shape = Image::Shape::Circle;
    }
    GameObject& line = AdCanvas::Element(face, "Line", {0.5f, 0}, {0.5f, 0}, {0, 190}, {400, 60});
    AdCanvas::Label(line, "Free every blob. Beat every level.", 24, kWhite, false);
    GameObject& play =
        AdCanvas::Element(face, "Play Now", {0.5f, 0}, {0.5f, 0}, {0, 90}, {280, 84});
    // Looks like a button but does not catch the pointer: a press on it falls through to the card,
    // which reports the click.
    Image& playShape = AdCanvas::Box(play, kWhite, 42, false);
    playShape.shadowColor = Color(kCardDeep.r, kCardDeep.g, kCardDeep.b, 0.8f);
    GameObject& playText =
        AdCanvas::Element(*play.transform(), "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text& playLabel = AdCanvas::Label(playText, "PLAY NOW", 34, kCardDeep, true);
    // Removes the outline that Label adds to bold text.
    playLabel.outlineWidth = 0;
    playPill_ = play.transform();

    // 4. The way out, once the ad allows it.
    Button& close = AdCanvas::MakeButton(inside, "Close Ad", {1, 1}, {-110, -130}, {190, 64},
                                         kWhite, "Close Ad", kInk);
    close.onClick.Subscribe(std::move(onClose));
    close_ = close.gameObject();
    close.gameObject()->SetActive(false);
}

AdPanel::~AdPanel() {
    // The Ref reads as null when the canvas has already gone with its scene, and then there is
    // nothing left to destroy.
    if (GameObject* root = root_.get()) {
        // Destroy takes effect only at the end of the frame; switching the root off takes the
        // panel off the screen at once.
        root->SetActive(false);
        Destroy(root);
    }
}

bool AdPanel::alive() const {
    return root_.get() != nullptr;
}

bool AdPanel::shown() const {
    // The order matters: root_ may be dereferenced only after alive() has confirmed it.
    return alive() && root_->activeSelf();
}

// Needs a living canvas, as the Refs are used unchecked; callers test alive() first.
void AdPanel::Show(Kind kind) {
    kind_ = kind;
    kindLabel_->text = kind == Kind::Rewarded ? "Rewarded video" : "Advertisement";
    close_->SetActive(false);
    // Alpha and close button are reset before the root is switched on, so nothing of the previous
    // ad is seen. The panel stays invisible until the first Update raises the alpha.
    group_->SetAlpha(0);
    root_->SetActive(true);
}

void AdPanel::Update(float shownSeconds, float secondsLeft, bool closeAllowed, bool rewardEarned) {
    if (!shown()) return;
    // Full after a quarter of a second: at 0.1 s the alpha is 0.1 / 0.25 = 0.4, and min holds it
    // at 1 from then on.
    group_->SetAlpha(std::min(1.0f, shownSeconds / kFadeSeconds));
    // One beat lasts 2π / 5, about 1.26 s. At its peak, near 0.31 s, the pill is at 1.05 of its
    // size and the blob at 0.94 wide by 1.06 tall.
    const float beat = std::sin(shownSeconds * 5.0f);
    playPill_->SetLocalScale(glm::vec3(1 + 0.05f * beat, 1 + 0.05f * beat, 1));
    // The blob squashes as it bounces: wide when low, tall when high.
    blob_->SetLocalScale(glm::vec3(1 - 0.06f * beat, 1 + 0.06f * beat, 1));

    // Rounds up, so 2.1 seconds left reads 3 and 0 appears only when the time is over; a negative
    // rest counts as 0.
    const int whole = int(std::ceil(std::max(0.0f, secondsLeft)));
    if (kind_ == Kind::Rewarded) {
        countdown_->text = rewardEarned ? "Reward earned!" : fmt::format("Reward in {}", whole);
        // The pill stays up for a rewarded ad because it goes on to say that the reward is earned.
        // For the other kind it has no more to say at 0 and is hidden.
        countdownPill_->SetActive(true);
    } else {
        countdown_->text = fmt::format("Close in {}", whole);
        countdownPill_->SetActive(secondsLeft > 0);
    }
    // Switches the button only when the answer changes, not every frame.
    if (closeAllowed != close_->activeSelf()) close_->SetActive(closeAllowed);
}

void AdPanel::Hide() {
    if (alive()) root_->SetActive(false);
}

}  // namespace br
