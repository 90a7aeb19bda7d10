/*
 * Runs the room as a chain of timed steps guarded by flags. Each enable runs Reset and then
 * OpenChestRoom, which deals the keys and draws the best treasure. A tapped chest calls
 * GiveTreasure, which fills that chest, schedules the payout or popup and spends a key; the last
 * key leads to ShowOptions, and from there to another turn through the ad callback or to
 * CloseChestRoom. Delayed steps can arrive after the state has moved on, so the offer, the ad
 * result and the closing each test `offering_`, `adRequested_` or `closing_` first.
 */
#include "progression/UIChestRoom.h"

#include <algorithm>

#include "ads/ADManager.h"
#include "core/User.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "progression/UIChest.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {

// Built on the first call and kept, so the returned reference stays valid.
const FieldTable& UIChestRoom::ChestTreasure::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<ChestTreasure>()
            .Add("treasureName", &ChestTreasure::treasureName)
            .Add("icon", &ChestTreasure::icon)
            .Add("count", &ChestTreasure::count);
    return *table;
}

// Required members are dereferenced without a null test. The key icons, prizes and chest template
// are not required, and the code below copes when they are empty.
BR_REGISTER_COMPONENT(UIChestRoom,
                      .fields = FieldTable::Of<UIChestRoom>()
                                    .Required("chestRoomGroup", &UIChestRoom::chestRoomGroup)
                                    .Required("choseChestGroup", &UIChestRoom::choseChestGroup)
                                    .Required("noThanksText", &UIChestRoom::noThanksText)
                                    .Required("chestsGrid", &UIChestRoom::chestsGrid)
                                    .Add("keysIcons", &UIChestRoom::keysIcons)
                                    .Required("bestTreasureIcon", &UIChestRoom::bestTreasureIcon)
                                    .Required("bestRubies", &UIChestRoom::bestRubies)
                                    .Required("GetKeyAD", &UIChestRoom::GetKeyAD)
                                    .Required("treasurePopupGroup",
                                              &UIChestRoom::treasurePopupGroup)
                                    .Required("treasurePopup", &UIChestRoom::treasurePopup)
                                    .Required("treasurePopupIcon", &UIChestRoom::treasurePopupIcon)
                                    .Required("popupRays", &UIChestRoom::popupRays)
                                    .Add("chestTreasures", &UIChestRoom::chestTreasures)
                                    .Add("chestPrefab", &UIChestRoom::chestPrefab))

namespace {

constexpr float kPopupFade = 0.35f;
constexpr float kKeyPop = 0.45f;
constexpr float kKeyPopStagger = 0.15f;
constexpr float kDeclineAlpha = 0.5f;

// A wait on the game's clock, tied to `owner`: the room's steps all run on scaled time.
void After(const Component& owner, float seconds, std::function<void()> step) {
    Tweens::DelayedCall(seconds, std::move(step), false).SetLink(&owner);
}

void SetAlpha(Text& text, float alpha) {
    text.SetColor(text.color().WithAlpha(alpha));
}

}  // namespace

const std::vector<std::string>& UIChestRoom::BestTreasureBans() {
    static const std::vector<std::string> bans = {"Ball_21", "Ball_22", "Ball_23", "Ball_25",
                                                  "Ball_26", "Ball_27", "Ball_28", "Ball_29",
                                                  "Ball_30", "Ball_31", "Ball_32"};
    return bans;
}

void UIChestRoom::Awake() {
    if (chestTreasures.empty())
        Log::Line("{}: no ruby prizes authored; a chest without the best treasure gives nothing",
                  name());
    SubscribeButtons();
    InitializeChestRoom();
}

// Reset goes first: it clears `ready` and `closing_`, and OpenChestRoom then sets keys and scales
// that Reset would partly overwrite.
void UIChestRoom::OnEnable() {
    Reset();
    OpenChestRoom();
}

void UIChestRoom::SubscribeButtons() {
    if (subscribed_) return;
    subscribed_ = true;
    if (Button* ad = keysAdButton()) ad->onClick.SubscribeFor(this, [this] { AddKeys_Watch(); });
    if (Button* decline = noThanksButton())
        decline->onClick.SubscribeFor(this, [this] { CloseChestRoom(); });
}

// Takes the button the component already knows, then one on the same object, then one among its
// children.
Button* UIChestRoom::keysAdButton() const {
    if (GetKeyAD->button) return GetKeyAD->button.get();
    GameObject* o = GetKeyAD->gameObject();
    if (Button* b = o->GetComponent<Button>()) return b;
    return o->GetComponentInChildren<Button>(true);
}

// May return null, so each use in this code tests the result.
Button* UIChestRoom::noThanksButton() const {
    return noThanksText->gameObject()->GetComponentInParent<Button>(true);
}

// Can be called again: the old chests are destroyed at once, before the new ones join the grid.
void UIChestRoom::InitializeChestRoom() {
    for (const Ref<UIChest>& chest : chests)
        if (chest) DestroyImmediate(chest->gameObject());
    chests.clear();
    if (!chestPrefab) {
        Log::Line("{}: no chest template; the room has no chests", name());
        return;
    }
    // Nine chests match three turns of three keys. With more turns or keys the chests would run
    // out first, the key count would never reach 0 and ShowOptions would not be called.
    for (int i = 0; i < kChests; ++i) {
        GameObject* made = Instantiate(*chestPrefab, chestsGrid->transform());
        UIChest* chest = made ? made->GetComponent<UIChest>() : nullptr;
        // One bad copy ends the loop, since the same template would fail each time.
        if (!chest) {
            Log::Line("{}: the chest template holds no UIChest", name());
            if (made) DestroyImmediate(made);
            return;
        }
        // OpenChest ignores taps until this link is set.
        chest->chestRoom = this;
        chests.push_back(chest);
    }
}

void UIChestRoom::Reset() {
    SetAlpha(*noThanksText, 0);
    // The decline waits for the end of a turn: hidden, it must not close the room on a tap.
    if (Button* decline = noThanksButton()) decline->interactable = false;
    choseChestGroup->SetAlpha(1);
    // Stopped first: a running attention pulse would otherwise scale the button back up.
    GetKeyAD->StopAnimation(true);
    Tweens::Kill(*GetKeyAD->transform());
    GetKeyAD->transform()->SetLocalScale(glm::vec3(0));
    treasurePopupGroup->gameObject()->SetActive(false);
    bestRewardDone = false;
    bestTreasure = nullptr;
    ready = false;
    offering_ = adRequested_ = closing_ = false;
    // Closes the chests opened in an earlier visit and stops their tweens before ShowChest starts
    // new ones.
    for (const Ref<UIChest>& chest : chests)
        if (chest) chest->ResetChest();
    // SpendKey shrinks the filled key inside the icon, not the icon, so the child is what needs
    // restoring.
    for (const Ref<RectTransform>& key : keysIcons)
        if (key && key->transform()->childCount() > 0)
            key->transform()->children()[0]->SetLocalScale(glm::vec3(1));
}

void UIChestRoom::OpenChestRoom() {
    chestRoomGroup->gameObject()->SetActive(true);
    chestRoomGroup->SetAlpha(0);
    Tweens::Fade(*chestRoomGroup, 1, 0.8f).SetLink(this);
    collectedKeys = kKeysPerTurn;
    // Chests appear 0.1 s apart, the first at once and the ninth after 0.8 s.
    for (size_t i = 0; i < chests.size(); ++i)
        if (chests[i]) chests[i]->ShowChest(float(i) * 0.1f);
    // The icons pop in at 1.5 s, 1.65 s and 1.8 s, so the first appears just as taps begin to
    // count.
    for (size_t i = 0; i < keysIcons.size(); ++i) {
        if (!keysIcons[i]) continue;
        Transform& key = *keysIcons[i]->transform();
        key.SetLocalScale(glm::vec3(0));
        Tweens::Scale(key, 1.0f, kKeyPop)
            .SetEase(Ease::OutBack)
            .SetDelay(kReadyDelay + float(i) * kKeyPopStagger)
            .SetLink(this);
    }
    After(*this, kReadyDelay, [this] { ready = true; });
    ChooseBestTreasure();
}

// Leaves `bestTreasure` null when there is no shop or no usable slot; GiveTreasure then falls back
// to rubies.
void UIChestRoom::ChooseBestTreasure() {
    UIManager* ui = UIManager::instance;
    if (!ui || !ui->shop) {
        Log::Line("{}: no shop in the scene; every chest holds rubies", name());
        return;
    }
    bestTreasure = ui->shop->GetRandomSlot(0, BestTreasureBans());
    if (!bestTreasure || !bestTreasure->item) {
        bestTreasure = nullptr;
        return;
    }
    // The room's display and the popup take the same picture, so the popup shows the very prize
    // that was on offer.
    bestTreasureIcon->sprite = bestTreasure->item->unlockedIcon;
    treasurePopupIcon->sprite = bestTreasure->item->unlockedIcon;
    bestTreasureIcon->gameObject()->SetActive(true);
    bestRubies->gameObject()->SetActive(false);
}

// Rolled for each chest, with `roll` from 0 to 99. Turn 0 gives 11 in 100 and turn 1 gives 51 in
// 100, so over three chests the chance is about 29% and 88%. On turn 2 it is certain, so the first
// chest holds it if it has not been given yet.
bool UIChestRoom::BestTreasureDue() const {
    const int roll = Random::Range(0, 100);
    bool due = attempt >= kLastTurn || (attempt == 1 ? roll < 51 : roll < 11);
    // A new player's first turn always ends with it.
    const int stage = User::instance ? User::instance->currentStage : 0;
    // The last key still counts as 1 here because GiveTreasure spends it only after this test.
    // Stage 8 is the last one covered.
    if (attempt == 0 && collectedKeys == 1 && stage < 9) due = true;
    return due;
}

// A due roll still gives rubies when no best treasure was drawn or it has already been given.
void UIChestRoom::GiveTreasure(UIChest& chest) {
    const bool due = BestTreasureDue();
    if (due && bestTreasure && bestTreasure->item && !bestRewardDone)
        GiveBestTreasure(chest);
    else
        GiveRubies(chest);
    // Has to follow the roll, which reads the key count before this tap is charged.
    SpendKey();
}

void UIChestRoom::GiveBestTreasure(UIChest& chest) {
    // The zero count makes the chest show the picture without a number.
    chest.FillTreasure(bestTreasure->item->unlockedIcon, 0);
    if (UIManager::instance && UIManager::instance->shop)
        UIManager::instance->shop->BuyInstant(bestTreasure, true, "random_ads");
    // Set at once rather than with the popup, so a chest tapped during the wait cannot give the
    // skin a second time.
    bestRewardDone = true;
    // Comes up just as the chest's own prize display starts to fade in at 1.4 s.
    After(*this, 1.35f, [this] { ShowPopup(); });
}

void UIChestRoom::ShowPopup() {
    treasurePopupGroup->gameObject()->SetActive(true);
    treasurePopupGroup->SetAlpha(0);
    Tweens::Fade(*treasurePopupGroup, 1, kPopupFade).SetLink(this);
    Transform& body = *treasurePopup->transform();
    body.SetLocalScale(glm::vec3(0));
    Tweens::Scale(body, 1.4f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).SetLink(this);
    popupRays->Play();
    After(*this, 2.5f, [this] { ClosePopup(); });
}

void UIChestRoom::GiveRubies(UIChest& chest) {
    if (chestTreasures.empty()) return;
    // The upper bound is exclusive: four prizes give an index from 0 to 3.
    const ChestTreasure& prize = chestTreasures[Random::Range(0, int(chestTreasures.size()))];
    chest.FillTreasure(prize.icon, float(prize.count));
    chest.chestTreasure = prize;
    Ref<UIChest> paid = &chest;
    const int count = prize.count;
    // By 2 s the prize has been fully visible for a quarter of a second. The count is copied, so
    // the payout matches what the chest showed.
    After(*this, 2.0f, [this, paid, count] { PayRubies(paid, count); });
}

// The wallet is credited and saved before the chest is tested, so the payment does not depend on
// the chest still being there.
void UIChestRoom::PayRubies(Ref<UIChest> chest, int count) {
    if (User* user = User::instance) {
        user->AddRuby(count, false);
        // Kept from the frame they reach the wallet: a prize shown as won is never lost.
        user->SaveData();
    }
    if (!chest) return;
    StartRoutine(UIEffects::TextCounterCoroutine(*chest->goldText, count, 0, 0.3f));
    UIManager* ui = UIManager::instance;
    if (!ui) return;
    if (UIEffects::instance && ui->rubyIcon)
        UIEffects::instance->FlyCoins(*chest->goldText->rectTransform(),
                                      *ui->rubyIcon->rectTransform(), count, 1,
                                      ui->rubyIcon->sprite, 0.1f);
    // The money text is refreshed a second after the coins set off.
    After(*this, 1.0f, [] {
        if (UIManager::instance) UIManager::instance->UpdateMoneyText(true, true, -1, 1);
    });
}

void UIChestRoom::SpendKey() {
    collectedKeys -= 1;
    // The new count is also the index of the key just spent: going from 3 to 2 empties the icon at
    // index 2, so the row empties from its end.
    const int index = collectedKeys;
    if (index >= 0 && index < int(keysIcons.size()) && keysIcons[index] &&
        keysIcons[index]->transform()->childCount() > 0) {
        Transform& filled = *keysIcons[index]->transform()->children()[0];
        Tweens::Scale(filled, 0.0f, 0.25f).SetDelay(0.3f).SetLink(this);
    }
    // The wait lets the last chest's rubies, due at 2 s, reach the wallet before the offer
    // appears.
    if (collectedKeys == 0) After(*this, 2.5f, [this] { ShowOptions(); });
}

void UIChestRoom::ClosePopup() {
    Tweens::Fade(*treasurePopupGroup, 0, kPopupFade).SetLink(this);
    popupRays->Stop(true);
    Ref<CanvasGroup> group = treasurePopupGroup;
    // The shrink ends at 0.45 s, after the fade's 0.35 s, so it is the one that switches the popup
    // off.
    Tweens::Scale(*treasurePopup->transform(), 0.0f, kPopupFade)
        .SetDelay(0.1f)
        .OnComplete([group] {
            if (group) group->gameObject()->SetActive(false);
        })
        .SetLink(this);
}

void UIChestRoom::ShowOptions() {
    if (closing_) return;
    // With a best treasure in the final chest, the popup starts closing 3.85 s after the tap and
    // has faded by 4.2 s, which is when this wait (2.5 s + 1.7 s) ends.
    if (attempt >= kLastTurn) {
        After(*this, 1.7f, [this] { CloseChestRoom(); });
        return;
    }
    offering_ = true;
    Ref<UIPerfectButton> offer = GetKeyAD;
    Tweens::Scale(*GetKeyAD->transform(), 1.0f, 0.5f)
        .SetEase(Ease::OutBack)
        .OnComplete([offer] {
            // The pulse starts only once the button has grown, because both change its scale.
            if (offer) offer->PlayAnimation(true);
        })
        .SetLink(this);
    Tweens::Fade(*choseChestGroup, 0, kPopupFade).SetLink(this);
    if (Button* decline = noThanksButton()) decline->interactable = false;
    Ref<Text> label = noThanksText;
    // `offering_` is tested again after the wait: if the ad was watched meanwhile, the decline
    // must stay hidden and disabled.
    After(*this, 3.0f, [this, label] {
        if (!offering_ || !label) return;
        if (Button* decline = noThanksButton()) decline->interactable = true;
        Tweens::Fade(*label, kDeclineAlpha, 1.0f).SetLink(this);
    });
}

// `adRequested_` holds back further taps until the ad's result arrives, so one offer cannot start
// two ads.
void UIChestRoom::AddKeys_Watch() {
    if (!offering_ || adRequested_ || closing_) return;
    adRequested_ = true;
    // The result may come after the room is gone, so the callback holds a Ref and tests it.
    ADManager::ShowRewardedAd(
        [self = Ref<UIChestRoom>(this)](bool success) {
            if (self) self->AddKeys_Callback(success);
        },
        "chest_room");
}

// The request flag is cleared before anything else. After a failed ad the offer is therefore still
// up and can be tapped again, while a result that arrives during closing starts no new turn.
void UIChestRoom::AddKeys_Callback(bool success) {
    adRequested_ = false;
    if (!success || !offering_ || closing_) return;
    offering_ = false;
    Transform& offer = *GetKeyAD->transform();
    // ShowOptions may still be animating these three objects, and its tweens would work against
    // the opposite ones started below.
    Tweens::Kill(offer);
    Tweens::Kill(*noThanksText);
    Tweens::Kill(*choseChestGroup);
    GetKeyAD->StopAnimation(true);
    Tweens::Scale(offer, 0.0f, kPopupFade).SetLink(this);
    Tweens::Fade(*choseChestGroup, 1, kPopupFade).SetLink(this);
    Tweens::Fade(*noThanksText, 0, kPopupFade).SetLink(this);
    if (Button* decline = noThanksButton()) decline->interactable = false;
    // Opened chests stay open, so turn 1 starts with six closed chests and turn 2 with three.
    // `ready` is still set, so they can be tapped at once.
    attempt += 1;
    collectedKeys = kKeysPerTurn;
    FillKeys(0);
}

// The filled key is restored while its icon is at scale 0, so the row pops in already full, one
// icon every 0.15 s.
void UIChestRoom::FillKeys(float firstDelay) {
    for (size_t i = 0; i < keysIcons.size(); ++i) {
        if (!keysIcons[i]) continue;
        Transform& key = *keysIcons[i]->transform();
        if (key.childCount() > 0) key.children()[0]->SetLocalScale(glm::vec3(1));
        key.SetLocalScale(glm::vec3(0));
        Tweens::Scale(key, 1.0f, kKeyPop)
            .SetEase(Ease::OutBack)
            .SetDelay(firstDelay + float(i) * kKeyPopStagger)
            .SetLink(this);
    }
}

// Reached from the decline button or from the end of the last turn. `closing_` lets only the first
// call through, so the event is raised once until Reset clears the flag.
void UIChestRoom::CloseChestRoom() {
    if (closing_) return;
    closing_ = true;
    offering_ = false;
    // Written before the event, so listeners already find the remaining keys on the user.
    if (User::instance) User::instance->collectedKeys = collectedKeys;
    // Raised as the closing starts, not when it ends: the room is still visible for another 1.15
    // s.
    onChestRoomClose.Raise();
    GetKeyAD->StopAnimation(true);
    for (const Ref<UIChest>& chest : chests)
        if (chest) chest->HideChest();
    Ref<CanvasGroup> group = chestRoomGroup;
    // The delay of 0.35 s and the fade of 0.8 s add up to `kCloseSeconds`, so a change here has to
    // be made there too. The chests are gone by 0.8 s, before the fade ends.
    Tweens::Fade(*chestRoomGroup, 0, 0.8f)
        .SetDelay(0.35f)
        .OnComplete([group] {
            if (group) group->gameObject()->SetActive(false);
        })
        .SetLink(this);
}

}  // namespace br
