/*
 * Offers up to three boosters as cards and lends one of them after a rewarded ad. Show resets the
 * screen, has LoadBoosters draw the offer and build the cards, and starts the entrance tweens.
 * From there a card's own button leads through WatchAD(int) to GetBooster, and the shared button
 * through WatchAD() to GetRandomBooster; both end, after a delay, in Grant, which lends, saves and
 * hides. granting_ is set when a pick begins and cleared by the next Show, and it keeps a second
 * pick or a decline from cutting in. A card's object name carries the booster's name from AddItem
 * to Grant.
 */
#include "progression/UIBoosters.h"

#include <algorithm>

#include "ads/ADManager.h"
#include "core/AudioHandler.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "progression/Booster.h"
#include "progression/BoostersManager.h"
#include "progression/UISelectableItem.h"
#include "ui/UICounterManager.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {

namespace {

// Gives nothing when the field is in order, otherwise the text of what was expected. The Button
// has to sit on the group's own object, while ButtonOf also looks through the children.
std::optional<std::string> ExpectButtonOn(const Ref<CanvasGroup>& group, const char* what) {
    if (group && group->gameObject()->GetComponent<Button>()) return std::nullopt;
    return std::string("a CanvasGroup with a Button: ") + what;
}

Button* ButtonOf(const Component* c) {
    return c ? c->gameObject()->GetComponentInChildren<Button>(true) : nullptr;
}

UICounterManager* Counters() {
    const UIManager* ui = UIManager::instance;
    return ui ? ui->counterManager.get() : nullptr;
}

// Ends the tweens on the card and on its highlight, so that a flash from the idle loop does not
// run on over the look that Select gives the winner.
void StopHighlight(UISelectableItem& item) {
    Tweens::Kill(*item.transform());
    if (item.highlight) Tweens::Kill(*item.highlight);
}

}  // namespace

BR_REGISTER_COMPONENT(
    UIBoosters,
    .fields = FieldTable::Of<UIBoosters>()
                  .Inherit<UIScreen>()
                  .Required("boostersRootWindowRect", &UIBoosters::boostersRootWindowRect)
                  .Required("boostersLayout", &UIBoosters::boostersLayout)
                  .Add("UIBoosterItemPrefab", &UIBoosters::UIBoosterItemPrefab)
                  .Optional("confetti", &UIBoosters::confetti)
                  .Required("nothanks", &UIBoosters::nothanks)
                  .Required("getButtonGroup", &UIBoosters::getButtonGroup)
                  .Required("SpecificSelectButtons", &UIBoosters::SpecificSelectButtons)
                  .Required("continueButton", &UIBoosters::continueButton)
                  .Required("GetButton", &UIBoosters::GetButton)
                  .Add("itemVideoButtons", &UIBoosters::itemVideoButtons)
                  .Check("UIBoosterItemPrefab",
                         [](const UIBoosters& b) -> std::optional<std::string> {
                             if (b.UIBoosterItemPrefab) return std::nullopt;
                             return "the template of one booster item";
                         })
                  .Check("itemVideoButtons",
                         [](const UIBoosters& b) -> std::optional<std::string> {
                             // Awake binds these buttons by position, so button 0 stands for card
                             // 0 and so on up to 2. A missing one would leave a card that cannot
                             // be chosen.
                             const bool all =
                                 b.itemVideoButtons.size() == 3 &&
                                 std::all_of(b.itemVideoButtons.begin(), b.itemVideoButtons.end(),
                                             [](const Ref<Button>& r) { return bool(r); });
                             if (all) return std::nullopt;
                             return "three Buttons, one per item";
                         })
                  .Check("nothanks",
                         [](const UIBoosters& b) {
                             return ExpectButtonOn(b.nothanks, "the decline");
                         })
                  .Check("continueButton", [](const UIBoosters& b) {
                      return ExpectButtonOn(b.continueButton, "the continue option");
                  }))

void UIBoosters::Awake() {
    for (size_t i = 0; i < itemVideoButtons.size(); ++i)
        if (itemVideoButtons[i])
            itemVideoButtons[i]->onClick.SubscribeFor(this, [this, i] { WatchAD(int(i)); });
    // This button calls the overload without a number, which leads to the random pick.
    if (Button* random = ButtonOf(GetButton.get()))
        random->onClick.SubscribeFor(this, [this] { WatchAD(); });
    for (Button* decline : {ButtonOf(nothanks.get()), ButtonOf(continueButton.get())})
        if (decline)
            decline->onClick.SubscribeFor(this, [this] {
                // Once a pick has begun the screen closes through Grant, so a decline is ignored
                // from then on.
                if (!granting_) Hide();
            });
}

void UIBoosters::OnDestroy() {
    idleSeque.Kill();
}

// ---- showing ---------------------------------------------------------------------------------

void UIBoosters::Show() {
    const User* user = User::instance;
    // Hide and Grant store the stage here, which limits the offer to one per stage: closed on
    // stage 5, it stays shut for further calls on stage 5 and opens again on stage 6. With nothing
    // stored, stage 0 counts as already shown.
    if (!user || Prefs::GetInt(kShownKey, 0) == user->currentStage) return;
    if (gameObject()->activeSelf() && !isHiding()) return;  // an open offer stays as it is
    for (Tween& t : showTweens_)
        t.Kill();
    showTweens_.clear();
    // Cleared here and not in Hide, so a screen that is still closing after a grant accepts no
    // further pick.
    granting_ = false;

    UIScreen::Show();
    // Stops tweens already running on the canvas, which would otherwise pull its alpha against the
    // fade set up below.
    Tweens::Kill(*canvas);
    canvas->interactable = true;
    canvas->SetAlpha(0);
    showTweens_.push_back(
        Tweens::Fade(*canvas, 1, kFadeSeconds).SetDelay(0.6f).SetUpdate(true).SetLink(this));
    PopIn(*boostersRootWindowRect->transform(), 0.9f, 0.9f);
    showTweens_.push_back(Tweens::DelayedCall(
                              1, [] { AudioHandler::Play("UI_Boosters_show"); }, false)
                              .SetLink(this));

    // Has to come before the loop below, because it fills boostersWindows. With fewer than three
    // cards the remaining entries are null and are skipped. Card 1 starts to grow after 1.1
    // seconds and card 2 after 1.3.
    LoadBoosters();
    // The first card is not animated; the others pop in one after the other, to the card's own
    // size (1.2 would leave them larger than the first and overlapping it).
    for (int i = 1; i < 3; ++i)
        if (boostersWindows[size_t(i)])
            PopIn(*boostersWindows[size_t(i)]->transform(), 1, 0.9f + 0.2f * float(i));

    // An earlier pick leaves one of these groups faded out and both of them disabled, so both are
    // restored for the new offer.
    for (CanvasGroup* group : {SpecificSelectButtons.get(), getButtonGroup.get()}) {
        group->SetAlpha(1);
        group->interactable = true;
    }
    // The button's own animation is stopped before the scale is set to 0 and starts again when the
    // scale-in completes, after 1.5 + 0.35 = 1.85 seconds.
    GetButton->StopAnimation(false);
    GetButton->transform()->SetLocalScale(glm::vec3(0));
    Ref<UIPerfectButton> random = GetButton;
    showTweens_.push_back(Tweens::Scale(*GetButton->transform(), 1, 0.35f)
                              .SetEase(Ease::OutBack)
                              .SetDelay(1.5f)
                              .SetUpdate(true)
                              .SetLink(this)
                              .OnComplete([random] {
                                  if (random) random->PlayAnimation(true);
                              }));
    // The continue option is fully visible after 3.35 seconds and the refusal after 4.35.
    FadeInButton(*nothanks, 4);
    FadeInButton(*continueButton, 3);
}

void UIBoosters::PopIn(Transform& t, float scale, float delay) {
    // The scale drops to 0 at once and not when the tween starts, so the object stays out of sight
    // during the delay. The tween is kept in showTweens_, where Show and Hide can stop it.
    t.SetLocalScale(glm::vec3(0));
    showTweens_.push_back(Tweens::Scale(t, scale, 0.35f)
                              .SetEase(Ease::OutBack)
                              .SetDelay(delay)
                              .SetUpdate(true)
                              .SetLink(this));
}

// The declines show late, so the offer is seen first; they answer only once they show.
void UIBoosters::FadeInButton(CanvasGroup& group, float delay) {
    group.SetAlpha(0);
    group.interactable = false;
    CanvasGroup* g = &group;
    // The completion reads granting_ when it runs, not when it is set up. If a card is picked
    // after 2 seconds, a group whose fade ends at 3.35 or 4.35 stays disabled instead of coming
    // back to life in the middle of the grant.
    showTweens_.push_back(Tweens::Fade(group, 1, 0.35f)
                              .SetDelay(delay)
                              .SetUpdate(true)
                              .SetLink(this)
                              .OnComplete([this, g] { g->interactable = !granting_; }));
}

void UIBoosters::Hide() {
    // Entrance tweens may still be waiting out their delays, so they are stopped before the screen
    // closes; otherwise a late completion could enable a button on a closing screen.
    for (Tween& t : showTweens_)
        t.Kill();
    showTweens_.clear();
    idleSeque.Kill();
    UIScreen::Hide();
    // Declining counts as having seen the offer, so this stage does not bring it up again.
    if (User::instance) Prefs::SetInt(kShownKey, User::instance->currentStage);
}

// ---- the three items -------------------------------------------------------------------------

void UIBoosters::LoadBoosters() {
    randomBoosters.clear();
    if (BoostersManager* manager = BoostersManager::instance)
        for (const std::shared_ptr<Booster>& b : manager->boosters)
            if (b && b->available) randomBoosters.push_back(b);
    Utilities::Shuffle(randomBoosters);
    // The booster won by the last random pick is taken out of the pool, so it does not come up
    // twice running. With four available boosters three remain; with three, two remain and the
    // offer is short. The scripted boosters are looked up in the manager's full list, so this does
    // not keep them out.
    const std::string lastWinner = Prefs::GetString(kRandomWinnerKey, "");
    if (!lastWinner.empty()) {
        auto won = std::find_if(randomBoosters.begin(), randomBoosters.end(),
                                [&](const auto& b) { return b->boosterName == lastWinner; });
        if (won != randomBoosters.end()) randomBoosters.erase(won);
    }

    // The old cards and their idle loop go first. The new sequence must then exist before AddItem,
    // which inserts each card's flash into it.
    ClearItems();
    idleSeque = Tweens::NewSequence();
    const std::vector<std::shared_ptr<Booster>> offered = OfferedBoosters();
    if (offered.size() < 3)
        Log::Line("UIBoosters: only {} boosters to offer, not 3", offered.size());
    for (size_t i = 0; i < offered.size(); ++i)
        AddItem(*offered[i], int(i));
    // A button without a booster behind it is hidden: with two boosters on offer, button 2
    // disappears.
    for (size_t i = 0; i < itemVideoButtons.size(); ++i)
        if (itemVideoButtons[i]) itemVideoButtons[i]->gameObject()->SetActive(i < offered.size());
    // The interval leaves a pause after the last card's flash before the loop starts over. With
    // three cards the flashes come at 0, 1 and 2 steps.
    idleSeque.AppendInterval(kIdleStep).SetLoops(-1).SetUpdate(true).SetLink(this);
}

// At most three: the front of the shuffled pool, or on the scripted stage the two scripted
// boosters taken by name (out of the pool when they are in it) and the front of what is left.
std::vector<std::shared_ptr<Booster>> UIBoosters::OfferedBoosters() {
    std::vector<std::shared_ptr<Booster>> offered;
    const User* user = User::instance;
    if (user && user->currentStage == kScriptedStage && BoostersManager::instance) {
        for (const char* name : {kScriptedFirst, kScriptedSecond}) {
            std::shared_ptr<Booster> b = BoostersManager::instance->FindBooster(name);
            // A scripted booster that is not found leaves its place to be filled from the pool
            // below.
            if (!b) {
                Log::Line("UIBoosters: no booster \"{}\" for the scripted offer", name);
                continue;
            }
            // Without this the loop below could offer the same booster a second time.
            std::erase(randomBoosters, b);
            offered.push_back(std::move(b));
        }
    }
    for (const std::shared_ptr<Booster>& b : randomBoosters) {
        if (offered.size() == 3) break;
        offered.push_back(b);
    }
    return offered;
}

void UIBoosters::AddItem(const Booster& booster, int index) {
    GameObject* object = Instantiate(*UIBoosterItemPrefab, boostersLayout.get());
    // The name is more than a label: GetBooster, GetRandomBooster and RandomWinner read it back,
    // and Grant uses it to find both the booster and its counter. It must stay equal to
    // boosterName.
    object->name = booster.boosterName;
    auto* item = object->GetComponent<UISelectableItem>();
    if (!item) {
        Log::Line("UIBoosters: {} holds no UISelectableItem", UIBoosterItemPrefab->path());
        Destroy(object);
        return;
    }
    boostersWindows[size_t(index)] = object->GetComponent<RectTransform>();
    if (item->itemNameText) item->itemNameText->text = booster.boosterName;
    if (item->icon) item->icon->sprite = booster.boosterIcon;
    if (item->background) item->background->sprite = booster.boosterBackground;
    // The place in this list is the number that the card's button passes to WatchAD, so cards have
    // to be added in the order of the offer.
    UIBoosterItems.emplace_back(item);
    // The sequence holds a Ref and checks it, so a flash due after the card is gone does nothing.
    Ref<UISelectableItem> flash(item);
    idleSeque.InsertCallback(kIdleStep * float(index), [flash] {
        if (flash) flash->HighlightSlot(false);
    });
}

void UIBoosters::ClearItems() {
    // The loop is stopped before the cards it flashes are destroyed.
    idleSeque.Kill();
    for (const Ref<UISelectableItem>& item : UIBoosterItems)
        if (item) Destroy(item->gameObject());
    UIBoosterItems.clear();
    boostersWindows = {};
}

// ---- giving a booster ------------------------------------------------------------------------

void UIBoosters::WatchAD(int boosterNumber) {
    if (granting_ || boosterNumber < 0 || boosterNumber >= int(UIBoosterItems.size())) return;
    // The answer comes through a callback, by which time the screen may be gone; the Ref is tested
    // before use. granting_ is not set yet, so the declines keep working until the reward is
    // confirmed.
    Ref<UIBoosters> self(this);
    ADManager::ShowRewardedAd(
        [self, boosterNumber](bool watched) {
            if (watched && self) self->GetBooster(boosterNumber);
        },
        kAdPlacement);
}

void UIBoosters::WatchAD() {
    if (granting_ || UIBoosterItems.empty()) return;
    Ref<UIBoosters> self(this);
    ADManager::ShowRewardedAd(
        [self](bool watched) {
            if (watched && self) self->GetRandomBooster();
        },
        kAdPlacement);
}

void UIBoosters::GetBooster(int boosterNumber) {
    // WatchAD made the same checks, but the state may have changed while the ad ran: another pick
    // may have begun or the cards may have been rebuilt.
    if (granting_ || boosterNumber < 0 || boosterNumber >= int(UIBoosterItems.size())) return;
    UISelectableItem* item = UIBoosterItems[size_t(boosterNumber)].get();
    if (!item) return;
    granting_ = true;
    idleSeque.Kill();
    // Running counters are finished now, well before Grant lends the new booster. The completion
    // set up by BoostersManager clears whichever booster is active, so coming later it would wipe
    // out the new loan.
    if (UICounterManager* counters = Counters()) counters->FinishAllActiveTimers();
    Tweens::Fade(*SpecificSelectButtons, 0, 0.35f).SetUpdate(true).SetLink(this);
    SpecificSelectButtons->interactable = false;
    for (CanvasGroup* other : {getButtonGroup.get(), nothanks.get(), continueButton.get()})
        other->interactable = false;
    StopHighlight(*item);
    item->Select();
    AudioHandler::Play("UI_Boosters_win");
    Celebrate(*item);
    // The name is copied because Grant runs after a delay and should not depend on the card still
    // being there.
    const std::string name = item->gameObject()->name;
    Log::Line("boosters: \"{}\" chosen", name);
    Tweens::DelayedCall(kGrantDelay, [this, name] { Grant(name, false); }).SetLink(this);
}

void UIBoosters::GetRandomBooster() {
    if (granting_ || UIBoosterItems.empty()) return;
    granting_ = true;
    idleSeque.Kill();
    // The refusal's fade-in may still be waiting; left alone, it would bring the group back to
    // full alpha after the fade-out below.
    Tweens::Kill(*nothanks);
    // This shuffle is the draw itself, as RandomWinner takes the front item. It also breaks the
    // match between button numbers and cards, which does no harm because granting_ blocks picks by
    // number until the next Show rebuilds the list.
    Utilities::Shuffle(UIBoosterItems);
    for (CanvasGroup* group : {getButtonGroup.get(), nothanks.get()}) {
        Tweens::Fade(*group, 0, 0.35f).SetUpdate(true).SetLink(this);
        group->interactable = false;
    }
    SpecificSelectButtons->interactable = false;
    continueButton->interactable = false;
    if (UICounterManager* counters = Counters()) counters->FinishAllActiveTimers();

    Log::Line("boosters: the random pick begins");
    Ref<UIBoosters> self(this);
    // Runs when the pick animation reports its end, or directly when there is no effects object.
    // The screen is checked first, since it may have been destroyed during the animation.
    auto onPicked = [self] {
        if (!self) return;
        UISelectableItem* winner = self->RandomWinner();
        if (!winner) return;
        AudioHandler::Play("UI_Boosters_win");
        StopHighlight(*winner);
        winner->Select();
        self->Celebrate(*winner);
        const std::string name = winner->gameObject()->name;
        UIBoosters* screen = self.get();
        // The delayed call holds a plain pointer, so its link to the screen is what ties it to the
        // screen's lifetime.
        Tweens::DelayedCall(kGrantDelay, [screen, name] {
            screen->Grant(name, true);
        }).SetLink(screen);
    };
    if (UIEffects* effects = UIEffects::instance)
        effects->PlayRandomItemsPickAnimation(UIBoosterItems, onPicked, 0.5f, 2, 3.5f,
                                              Ease::InSine);
    else {
        Log::Line("UIBoosters: no effects object for the pick animation; the pick is at once");
        onPicked();
    }
}

UISelectableItem* UIBoosters::RandomWinner() const {
    const User* user = User::instance;
    // On the scripted stage the result is fixed: the card named kScriptedFirst wins wherever the
    // shuffle put it. If that card was not offered, the front item wins as on other stages.
    if (user && user->currentStage == kScriptedStage)
        for (const Ref<UISelectableItem>& item : UIBoosterItems)
            if (item && item->gameObject()->name == kScriptedFirst) return item.get();
    return UIBoosterItems.empty() ? nullptr : UIBoosterItems.front().get();
}

void UIBoosters::Celebrate(UISelectableItem& item) {
    if (!confetti) return;
    confetti->transform()->SetParent(item.transform(), false);
    confetti->transform()->SetLocalPosition(glm::vec3(0));
    confetti->Play();
}

// One frame lends the booster, starts its counter, writes both keys and commits them with the
// progress: killed before it, the next start offers again; after it, the booster is there.
void UIBoosters::Grant(const std::string& boosterName, bool randomWinner) {
    BoostersManager* manager = BoostersManager::instance;
    User* user = User::instance;
    // Only the name came through the delay, so the booster is looked up again. SetBooster ignores
    // a null result.
    if (manager) manager->SetBooster(manager->FindBooster(boosterName), true);
    if (UICounterManager* counters = Counters()) counters->RunTimer(boosterName, 0.0f);
    // Hide writes this key too, but it runs after SaveData, and the key has to be part of that
    // save.
    if (user) Prefs::SetInt(kShownKey, user->currentStage);
    // A booster chosen by its own button leaves this key alone, so LoadBoosters goes on leaving
    // out the previous random winner.
    if (randomWinner) Prefs::SetString(kRandomWinnerKey, boosterName);
    if (user) user->SaveData();
    Log::Line("boosters: \"{}\" lent for {} levels", boosterName,
              int(BoostersManager::kLoanLevels));
    Hide();
}

}  // namespace br
