/*
 * Turns one pointer sample per Process call into enter, exit, press, drag and release events, and
 * passes text and keys to the selected object. Process raycasts first and stores the topmost hit
 * in pointer_, which the four steps after it read and update; the press step records who was
 * pressed and who may drag, and the drag and release steps act on that record until release clears
 * it. Objects are held as Refs and fetched again after handlers run, since a handler may destroy
 * them.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementFrame.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/util/Assert.h"

namespace br {
namespace {
constexpr double kDoubleClickSeconds = 0.3;
}

EventSystem::EventSystem() {
    BR_ASSERT(current_ == nullptr, "one event system at a time");
    current_ = this;
}

EventSystem::~EventSystem() {
    // Leaves the registration alone when it belongs to another instance.
    if (current_ == this) current_ = nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<RaycastResult> hits;
    for (Canvas* layer : Canvas::DrawOrder()) {
        Canvas* root = layer->rootCanvas();
        glm::vec2 p;
        if (!root->ScreenToCanvas(screenPoint, p)) continue;
        // A nested canvas that sorts on its own still starts from the frame its parents give it,
        // so their groups, masks and transforms apply. Its frames are in root canvas space, the
        // same space as p.
        auto start = layer == root ? std::optional(ElementFrame::Root(*root))
                                   : ElementFrame::Of(*layer->gameObject());
        if (!start) continue;
        WalkLayer(*start, [&](const ElementFrame& f) {
            Graphic* g = f.rect ? f.rect->graphic() : nullptr;
            // Returning true skips only this element. Its children are still visited, because they
            // may reach outside its rectangle or carry a group that ignores its parents and blocks
            // raycasts again.
            if (!g || !g->raycastTarget || !f.groups.blocksRaycasts) return true;
            // An element scaled to zero has no inverse map, so the point could not be brought into
            // its space.
            if ((f.clipped && !f.clip.Contains(p)) || !f.toCanvas.Invertible()) return true;
            const glm::vec2 local = f.toCanvas.Inverse()(p);
            if (f.localRect.Contains(local) && g->HitTest(local, f.localRect))
                hits.push_back({f.object, g, layer, screenPoint, layer->sortingOrder});
            return true;
        });
    }
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointerOverGameObject() {
    // Casts again at the last processed position, so it reflects the elements as they are now.
    return current_ && !RaycastAll(current_->pointer_.position).empty();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    GameObject* old = selected_.get();
    // Changed before either handler runs, so a handler that asks for the selection already sees
    // the new object.
    selected_ = object;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process(const PointerFrame& frame) {
    PointerEventData& e = pointer_;
    e.delta = frame.position - e.position;
    e.position = frame.position;
    e.used = false;
    auto hits = RaycastAll(frame.position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    e.pointerCurrentRaycast.screenPosition = frame.position;

    // The press comes first so that a drag can start in the same call, and the release last so
    // that the final movement reaches OnDrag before OnEndDrag.
    if (frame.down) ProcessPress();
    ProcessMove();
    if (frame.held || frame.up) ProcessDrag();
    if (frame.up) ProcessRelease();
}

void EventSystem::ProcessPress() {
    PointerEventData& e = pointer_;
    GameObject* hit = e.pointerCurrentRaycast.gameObject.get();
    e.eligibleForClick = true;
    // Movement made before the press must not count towards a drag that starts at once.
    e.delta = glm::vec2(0);
    e.dragging = false;
    // Set before OnInitializePotentialDrag is sent below, so that handler can turn the threshold
    // off for this press.
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;

    // Pressing elsewhere moves the keyboard's focus (or drops it).
    SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(hit));

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles only clicks is still recorded as pressed, otherwise the release would
    // have nothing to match.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

    // Each press is timed from the one before: presses on one object at 1.0, 1.2 and 1.45 seconds
    // count 1, 2, 3, and another at 2.0 starts again at 1. Presses that land on no handler always
    // count 1.
    const double now = Time::unscaledTime;
    e.clickCount =
        pressed && pressed == lastPressed_.get() && now - e.clickTime < kDoubleClickSeconds
            ? e.clickCount + 1
            : 1;
    e.clickTime = now;
    lastPressed_ = pressed;
    e.pointerPress = pressed;
    e.rawPointerPress = hit;
    // Looked up separately from the pressed object, so a button inside a scrolling list can take
    // the press while the list takes the drag.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        e.pointerDrag.get(),
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

// Compares the chain from the hit object up to its root with the chain of the previous call.
// Ancestors in both hear nothing: going from a label in one button to another button of the same
// panel exits the label and the first button and enters the second, while the panel stays entered.
void EventSystem::ProcessMove() {
    PointerEventData& e = pointer_;
    std::vector<Ref<GameObject>> now;
    if (GameObject* hit = e.pointerCurrentRaycast.gameObject.get())
        for (Transform* t = hit->transform(); t; t = t->parent())
            now.emplace_back(t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    // Exits from the deepest object left, then enters from the deepest object reached.
    for (auto& old : hovered_)
        if (!contains(now, old))
            ExecuteEvents::Execute<IPointerExitHandler>(
                old.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto& reached : now)
        if (!contains(hovered_, reached))
            ExecuteEvents::Execute<IPointerEnterHandler>(
                reached.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    // Replaced only after both loops, which compare against the old chain.
    hovered_ = std::move(now);
    e.pointerEnter = e.pointerCurrentRaycast.gameObject;
}

void EventSystem::ProcessDrag() {
    PointerEventData& e = pointer_;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    // The distance is a straight line from the press point: from (100, 100) to (106, 108) is 10
    // pixels, which just meets the default threshold.
    if (!e.dragging &&
        (!e.useDragThreshold || glm::length(e.position - e.pressPosition) >= pixelDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    if (!e.dragging) return;
    // A drag takes over from the press: the pressed object hears its release now and no click.
    if (e.pointerPress.get() != e.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        // Cleared so that ProcessRelease does not send a second OnPointerUp. When the same object
        // is pressed and dragged this block is skipped, and its release waits for ProcessRelease.
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Fetched again, as the handlers above may have destroyed the object. The call that begins a
    // drag also sends its first OnDrag.
    ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.get(),
                                         [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessRelease() {
    PointerEventData& e = pointer_;
    GameObject* pressed = e.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    pressed = e.pointerPress.get();  // the up handler may have destroyed it
    // The release is matched by its nearest click handler, so letting go over a button's label
    // still clicks the button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(
        e.pointerCurrentRaycast.gameObject.get());
    if (pressed && pressed == clickHandler && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Ends the press record. The click count, its time and lastPressed_ stay, because the next
    // press needs them to detect a quick repeat.
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
}

void EventSystem::ProcessText(std::string_view utf8) {
    // ProcessPress picks the selection by ISelectHandler, so a press leads text to an object only
    // if it implements that interface as well.
    ExecuteEvents::Execute<ITextInputHandler>(selected_.get(),
                                              [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::ProcessKey(const KeyEvent& key) {
    ExecuteEvents::Execute<ITextInputHandler>(selected_.get(),
                                              [&](ITextInputHandler& h) { h.OnKey(key); });
}

}  // namespace br
