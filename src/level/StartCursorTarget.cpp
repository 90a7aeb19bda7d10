/*
 * Drives the start hint with tweens, and a separate walk over body points with a routine. Awake
 * records the authored scales before any tween changes them and starts the mark's endless loops;
 * Start fades the group in, loops the hand's press and waits for the game's run event to fade
 * everything out. AddPosition is called from outside: it reads and advances a step kept in the
 * settings, appends points to a list and starts Walk once, which then reads that list live.
 */
#include "level/StartCursorTarget.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(StartCursorTarget,
                      .fields = FieldTable::Of<StartCursorTarget>()
                                    .Optional("clickAnimationGroup",
                                              &StartCursorTarget::clickAnimationGroup)
                                    .Optional("targetToHead", &StartCursorTarget::targetToHead)
                                    .Optional("cursorGuide", &StartCursorTarget::cursorGuide)
                                    .Add("targetScaleValue", &StartCursorTarget::targetScaleValue)
                                    .Add("cursorScaleValue", &StartCursorTarget::cursorScaleValue)
                                    .Optional("head", &StartCursorTarget::head)
                                    .Optional("rHand", &StartCursorTarget::rHand)
                                    .Optional("lHand", &StartCursorTarget::lHand)
                                    .Optional("spine", &StartCursorTarget::spine)
                                    .Optional("rLeg", &StartCursorTarget::rLeg)
                                    .Optional("lLeg", &StartCursorTarget::lLeg))

namespace {
constexpr float kWorldScale = 0.006f;  // canvas units to metres
}

void StartCursorTarget::Awake() {
    instance = this;
    if (clickAnimationGroup)
        clickAnimationGroup->transform()->SetLocalScale(glm::vec3(kWorldScale));
    if (cursorGuide) cursorStartScale = cursorGuide->transform()->localScale();
    if (!targetToHead) return;
    Transform& mark = *targetToHead->transform();
    targetStartScale = mark.localScale();
    // A full relative turn at constant speed ends where it began, so restarting it shows no seam.
    Tweens::LocalRotate(mark, glm::vec3(0, 0, 360), 2, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .SetLink(this);
    // At a targetScaleValue of 1.2 the mark swells by a fifth in one second and shrinks back in
    // the next.
    Tweens::Scale(mark, targetStartScale * targetScaleValue, 1)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .SetLink(this);
    Tweens::Fade(*targetToHead, 0, 0.5f).SetLoops(-1, LoopType::Yoyo).SetLink(this);
}

void StartCursorTarget::Start() {
    // Only a group authored fully transparent is faded in; one already visible keeps its alpha.
    if (clickAnimationGroup && clickAnimationGroup->alpha() == 0)
        Tweens::Fade(*clickAnimationGroup, 1, 0.35f).SetLink(this);

    if (cursorGuide) {
        Transform& cursor = *cursorGuide->transform();
        cursor.SetLocalScale(cursorStartScale);
        // One cycle lasts 1.2 seconds: 0.6 to press, then 0.6 of interval in which the release
        // started by OnComplete runs beside the sequence. Without the interval the next press
        // would start while the hand is still growing back.
        sequence = Tweens::NewSequence()
                       .Append(Tweens::Scale(cursor, cursorStartScale * cursorScaleValue, 0.6f)
                                   .SetEase(Ease::InOutSine)
                                   .OnComplete([this, &cursor] {
                                       Tweens::Scale(cursor, cursorStartScale, 0.6f)
                                           .SetEase(Ease::InOutSine)
                                           .SetUpdate(true)
                                           .SetLink(this);
                                   }))
                       .AppendInterval(0.6f);
        sequence.SetLoops(-1).SetLink(this);
    }

    if (!User::instance) {
        Log::Line("StartCursorTarget: no game manager, so the hint stays until the level goes");
        return;
    }
    User::instance->onGameRunned.SubscribeFor(this, [this] {
        auto off = [this] { gameObject()->SetActive(false); };
        if (!clickAnimationGroup) return off();
        // The object goes inactive only once the fade has finished; with no group to fade it goes
        // at once.
        Tweens::Fade(*clickAnimationGroup, 0, 0.5f).SetLink(this).OnComplete(off);
    });
}

void StartCursorTarget::OnDestroy() {
    // A newer hint may have taken the place in its own Awake before this one is destroyed, and
    // must keep it.
    if (instance == this) instance = nullptr;
}

void StartCursorTarget::AddPosition() {
    // The order here sets the indices used below: 0 head, 1 right hand, 2 left hand, 3 right leg,
    // 4 left leg.
    for (const Ref<Transform>& p : {head, rHand, lHand, rLeg, lLeg})
        points.push_back(p);
    if (!User::instance || !User::instance->settings) {
        Log::Line("StartCursorTarget: no settings to read the demonstration step from");
        return;
    }
    // A reference into the settings, so the advanced step is still there for the next level's
    // hint.
    int& step = User::instance->settings->randomLoop;
    auto append = [this](size_t point, int times, int next, int& step) {
        // Repeating a point makes the walk linger: three copies are two legs without movement,
        // four seconds in all. The cycle goes head, right leg, left hand, right hand, then back to
        // step 0.
        random.insert(random.end(), size_t(times), points[point]);
        step = next;
    };
    switch (step) {
        case 0:
            append(0, 3, 1, step);
            break;
        case 1:
            append(3, 3, 2, step);
            break;
        case 2:
            append(2, 3, 3, step);
            break;
        case 3:
            append(1, 4, 0, step);
            break;
        default:
            break;  // outside the cycle: nothing to add
    }
    // A walk needs two points to go between; with fewer it would loop without ever waiting.
    // A walk already going picks up the new points by itself.
    if (random.size() < 2 || walking_) return;
    walking_ = true;
    StartRoutine(Walk());
}

Routine StartCursorTarget::Walk() {
    Transform& self = *transform();
    for (;;) {
        // The size is read again for each leg and points are reached by index, because AddPosition
        // may grow the list and move its storage while the routine is suspended.
        for (size_t i = 0; i + 1 < random.size(); ++i) {
            for (float t = 0; t < 2; t += Time::deltaTime) {
                // Looked up every frame, since a point may be destroyed during a leg; the leg then
                // passes its time without moving.
                const Transform* from = random[i].get();
                const Transform* to = random[i + 1].get();
                if (from && to) {
                    const glm::vec3 a = from->position(), b = to->position();
                    // Reaches 1 after one second and stays there for the other: at t = 0.5 the
                    // cursor is halfway, from t = 1 it rests on the point. Its own z is kept
                    // throughout.
                    const float k = std::min(t, 1.0f);
                    const glm::vec3 here = self.position();
                    self.SetPosition({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, here.z});
                }
                co_await Wait::NextFrame();
            }
        }
    }
}

}  // namespace br
