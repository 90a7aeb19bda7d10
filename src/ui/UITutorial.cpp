/*
 * Runs looping hint animations over the game and takes them down together. The hint methods switch
 * on their objects and start endless loops linked to this component; ShowTutorInfo and
 * InfinityCursor also set running and show the screen. HideAll acts while running is set: it hides
 * the screen and kills the loops, either through the stored tween and sequence handles or through
 * the objects they animate, since the loops do not end by themselves.
 */
#include "ui/UITutorial.h"

#include "core/User.h"
#include "level/StartCursorTarget.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

namespace br {

BR_REGISTER_COMPONENT(UITutorial,
                      .fields = FieldTable::Of<UITutorial>()
                                    .Inherit<UIScreen>()
                                    .Required("tutorInfo", &UITutorial::tutorInfo)
                                    .Required("clickAnimationGroup",
                                              &UITutorial::clickAnimationGroup)
                                    .Required("clickWaves", &UITutorial::clickWaves)
                                    .Required("cursorSwipe", &UITutorial::cursorSwipe)
                                    .Required("cursorClick", &UITutorial::cursorClick)
                                    .Required("infinityCursor", &UITutorial::infinityCursor)
                                    .Required("tutorText", &UITutorial::tutorText))

namespace {
constexpr float kHintFade = 0.35f;
constexpr float kSwipeFade = 0.5f;
}  // namespace

const std::vector<glm::vec3>& UITutorial::InfinityPoints() {
    // Offsets from the cursor's starting place, with x running from 0.35 down to -1.25. The last
    // point is (0, 0, 0), so the path ends where it began and a restarting loop joins without a
    // jump.
    static const std::vector<glm::vec3> points{{0.35f, 0.35f, 0},  {0, 0.6f, 0},     {-0.9f, 0, 0},
                                               {-1.25f, 0.35f, 0}, {-0.9f, 0.6f, 0}, {0, 0, 0}};
    return points;
}

// Gives null when the panel or its card has no child; ShowTutorInfo then shows the panel without a
// pulse.
Transform* UITutorial::TutorPulse() const {
    Transform* info = tutorInfo ? tutorInfo->transform() : nullptr;
    if (!info || info->childCount() == 0) return nullptr;
    Transform* card = info->GetChild(0);
    return card->childCount() > 0 ? card->GetChild(0) : nullptr;
}

CanvasGroup* UITutorial::SwipeGroup() const {
    Transform* parent = cursorSwipe ? cursorSwipe->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<CanvasGroup>() : nullptr;
}

// ---- the two hints the level shows -----------------------------------------------------------

void UITutorial::ShowTutorInfo() {
    running = true;
    Show();
    tutorInfo->gameObject()->SetActive(true);
    // A fade-out left running by HideAll would otherwise reach its end and switch the panel off
    // again.
    Tweens::Kill(*tutorInfo);
    Tweens::Fade(*tutorInfo, 1, kHintFade).SetLink(this);
    if (Transform* pulse = TutorPulse()) {
        pulse_.Kill();
        // The pulse swings between its scale at the start and 1.15. Starting from a scale where an
        // earlier pulse was stopped, say 1.1, would leave hardly any movement.
        pulse->SetLocalScale(glm::vec3(1));
        pulse_ = Tweens::Scale(*pulse, 1.15f, 0.6f)
                     .SetEase(Ease::InOutSine)
                     .SetUpdate(true)
                     .SetLoops(-1, LoopType::Yoyo)
                     .SetLink(this);
    }
}

void UITutorial::InfinityCursor() {
    running = true;
    Show();
    infinityCursor->gameObject()->SetActive(true);
    Tweens::Kill(*infinityCursor);
    // With SetSpeedBased the speed argument is path units a second and not a duration, and the
    // linear ease keeps the hand at an even pace.
    Tweens::AnchorPath(*infinityCursor, InfinityPoints(), kCursorSpeed, PathType::CatmullRom,
                       kCursorCurveSamples)
        .SetRelative()
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .SetLink(this);
}

void UITutorial::HideAll() {
    if (!running) return;
    Hide();
    Tweens::Kill(*infinityCursor);
    if (clickAnimationGroup->gameObject()->activeSelf() && clickAnimationGroup->alpha() > 0) {
        // The handle is copied so that the finished fade kills the loop playing now, not one that
        // a later ClickAnimatation has put in the member. Until then the tap goes on moving while
        // it fades.
        Sequence tap = sequence;
        Tweens::Fade(*clickAnimationGroup, 0, kHintFade).SetLink(this).OnComplete([tap] {
            tap.Kill();
        });
    }
    // This cursor belongs to another component with its own sequence, so it is stopped and
    // switched off separately.
    if (StartCursorTarget* start = StartCursorTarget::instance) {
        start->sequence.Kill();
        if (start->targetToHead) start->targetToHead->gameObject()->SetActive(false);
    }
    swipeSeque.Kill();
    if (CanvasGroup* swipe = SwipeGroup()) Tweens::Fade(*swipe, 0, kSwipeFade).SetLink(this);
    Tweens::Kill(*cursorSwipe);
    // The slides animate the RectTransform and the tilts the Transform, so tweens are cleared from
    // both targets.
    Tweens::Kill(*cursorSwipe->transform());
    if (tutorInfo->gameObject()->activeSelf()) {
        Tweens::Kill(*tutorInfo);
        pulse_.Kill();
        Ref<CanvasGroup> info = tutorInfo;
        Tweens::Fade(*tutorInfo, 0, kHintFade).SetLink(this).OnComplete([info] {
            if (info) info->gameObject()->SetActive(false);
        });
    }
    running = false;
}

// ---- hints no level shows today --------------------------------------------------------------

void UITutorial::SwipeAnimation(bool transparent) {
    CanvasGroup* group = SwipeGroup();
    if (!group) return;
    group->gameObject()->SetActive(true);
    swipeSeque.Kill();
    Transform& cursor = *cursorSwipe->transform();
    // The plain form fades in the whole group and swings the cursor between its present x and 280
    // to the left: from 100 it goes to -180 and back, one second each way.
    if (!transparent) {
        group->SetAlpha(0);
        Tweens::Fade(*group, 1, kSwipeFade).SetLink(this);
        swipeSeque =
            Tweens::NewSequence()
                .Append(Tweens::AnchorPosX(*cursorSwipe, cursorSwipe->anchoredPosition.x - 280, 1)
                            .SetEase(Ease::InOutSine))
                .SetLoops(-1, LoopType::Yoyo)
                .SetLink(this);
        return;
    }
    Image* hand = cursorSwipe->gameObject()->GetComponentInChildren<Image>();
    // One stroke to a side: out while tilting, then tilt back, jump to the middle unseen and
    // let the hand fade in again.
    auto stroke = [&](Sequence s, float at, float x, float tilt, float fadeInAt) {
        s.Insert(at, Tweens::AnchorPosX(*cursorSwipe, x, 1).SetEase(Ease::OutSine));
        s.Insert(at, Tweens::LocalRotate(cursor, glm::vec3(0, 0, tilt), 0.35f));
        s.Insert(at + 1,
                 Tweens::LocalRotate(cursor, glm::vec3(0, 0, 10), 0.3f).SetEase(Ease::OutBack));
        // The callback runs in later frames, long after this method has returned, so it holds its
        // own references by value and checks them before use.
        Ref<RectTransform> rect = cursorSwipe;
        Ref<Image> image(hand);
        s.InsertCallback(at + 1, [rect, image] {
            if (rect) rect->anchoredPosition.x = 0;
            if (image) image->SetColor(Color(image->color()).WithAlpha(0));
        });
        if (hand) s.Insert(fadeInAt, Tweens::Fade(*hand, 1, 0.3f));
    };
    swipeSeque = Tweens::NewSequence().Append(Tweens::Fade(*group, 1, 0.3f));
    // The left stroke slides during 0 to 1 s and the hand is back from 1.4 to 1.7 s; the right one
    // slides during 2.2 to 3.2 s and the hand is back by 4.2 s, which ends the pass.
    stroke(swipeSeque, 0, -200, -55, 1.4f);
    stroke(swipeSeque, 2.2f, 200, 55, 3.9f);
    swipeSeque.SetLoops(-1).SetLink(this);
}

void UITutorial::SwipeOneDirection(bool right) {
    if (!User::instance || User::instance->currentStage != 1) return;
    CanvasGroup* group = SwipeGroup();
    if (group) {
        group->gameObject()->SetActive(true);
        Tweens::Fade(*group, 1, kSwipeFade).SetLink(this);
    }
    tutorText->text = right ? "Swipe right to match" : "Swipe left to reject";
    swipeSeque.Kill();
    Transform& cursor = *cursorSwipe->transform();
    Ref<RectTransform> rect = cursorSwipe;
    // Each pass begins by putting the hand back at the middle with a 10 degree tilt, because the
    // last one left it 200 to the side. The slide takes 1 s with the tilt inside it, and the pause
    // makes a pass 1.5 s.
    swipeSeque =
        Tweens::NewSequence()
            .AppendCallback([rect] {
                if (!rect) return;
                rect->anchoredPosition = {0, 18};
                rect->transform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, 10))));
            })
            .Append(Tweens::AnchorPosX(*cursorSwipe, right ? 200.0f : -200.0f, 1)
                        .SetEase(Ease::OutSine))
            .Join(Tweens::LocalRotate(cursor, glm::vec3(0, 0, right ? 55 : -55), 0.35f))
            .AppendInterval(0.5f)
            .SetLoops(-1)
            .SetLink(this);
}

void UITutorial::ClickAnimatation() {
    GameObject* hint = clickAnimationGroup->gameObject();
    // A tap hint already visible is not faded in again; a repeated call just restarts its loop.
    if (!hint->activeSelf() || clickAnimationGroup->alpha() == 0) {
        hint->SetActive(true);
        Tweens::Fade(*clickAnimationGroup, 1, kHintFade).SetUpdate(true).SetLink(this);
    }
    sequence.Kill();
    Transform& tap = *cursorClick->transform();
    Transform& waves = *clickWaves->transform();
    tap.SetLocalScale(glm::vec3(1.3f));
    clickWaves->SetAlpha(0);
    waves.SetLocalScale(glm::vec3(1));
    // One pass lasts 1.8 s: the press shrinks the hand from 1.3 to 1 in 0.6 s, the waves flash in
    // and out (2 x 0.3 s) while they grow and the hand returns to 1.3, then 0.6 s of rest. The
    // hand and the wave alpha end at the values set above, so passes join smoothly.
    sequence = Tweens::NewSequence()
                   .Append(Tweens::Scale(tap, 1.0f, 0.6f).SetEase(Ease::InOutSine))
                   .Append(Tweens::Fade(*clickWaves, 1, 0.3f)
                               .SetEase(Ease::OutCubic)
                               .SetLoops(2, LoopType::Yoyo))
                   .Join(Tweens::Scale(waves, 1.8f, 0.6f))
                   .Join(Tweens::Scale(tap, 1.3f, 0.6f))
                   .AppendInterval(0.6f)
                   .SetLoops(-1)
                   .SetUpdate(true)
                   .SetLink(this);
}

}  // namespace br
