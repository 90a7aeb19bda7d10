#pragma once
// The boosters offer: before a level the player may take one of three boosters by watching a
// rewarded advertisement for it, or watch one for a random booster picked by the pick
// animation. The chosen booster is lent at once (BoostersManager::SetBooster) and its counter
// starts; the screen then closes. It opens once per stage, never on the first one, over the
// start menu once the scene has faded in (UIManager::FadeOnStart), and Play is usable again
// once it closes. The seventh level (stage 6) is scripted: "Soul taker" and "Frost'em all" are
// offered, and the random pick always gives "Soul taker".
//
// Stored: "LastLevelWhenBoostersShown" (the stage of the last offer taken or closed) and
// "LastRecivedBooster" (the last random winner, left out of the next offer). Both are written
// in the frame the booster is lent, with its counter, and committed by the game manager's
// save in that frame, so a kill at any moment leaves either the booster or the offer again.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "ui/UIScreen.h"

namespace br {

class Booster;
class Button;
class CanvasGroup;
class ParticleSystem;
class Prefab;
class RectTransform;
class Transform;
class UIPerfectButton;
class UISelectableItem;

class UIBoosters final : public UIScreen {
    BR_TYPE(UIBoosters)
public:
    static constexpr const char* kShownKey = "LastLevelWhenBoostersShown";
    static constexpr const char* kRandomWinnerKey = "LastRecivedBooster";
    static constexpr const char* kAdPlacement = "Video for booster";
    static constexpr int kScriptedStage = 6;
    static constexpr const char* kScriptedFirst = "Soul taker";
    static constexpr const char* kScriptedSecond = "Frost'em all";
    static constexpr float kIdleStep = 0.75f;   // one item's highlight flash in the idle cycle
    static constexpr float kGrantDelay = 1.2f;  // from the chosen item's confetti to the loan

    // Authored.
    Ref<RectTransform> boostersRootWindowRect;
    Ref<Transform> boostersLayout;
    std::shared_ptr<Prefab> UIBoosterItemPrefab;
    Ref<ParticleSystem> confetti;
    Ref<CanvasGroup> nothanks;
    Ref<CanvasGroup> getButtonGroup;
    Ref<CanvasGroup> SpecificSelectButtons;
    Ref<CanvasGroup> continueButton;
    Ref<UIPerfectButton> GetButton;
    // The per-item advertisement buttons, one under each item's place (WatchAD(0..2)).
    std::vector<Ref<Button>> itemVideoButtons;

    // Built by LoadBoosters.
    std::array<Ref<RectTransform>, 3> boostersWindows;
    std::vector<Ref<UISelectableItem>> UIBoosterItems;
    std::vector<std::shared_ptr<Booster>> randomBoosters;
    Sequence idleSeque;

    void Awake() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;
    void LoadBoosters();
    void WatchAD(int boosterNumber);
    void GetBooster(int boosterNumber);
    void WatchAD();
    void GetRandomBooster();

    // A booster is being given: the advertisement was watched and the confetti is on.
    bool isGranting() const { return granting_; }

private:
    std::vector<std::shared_ptr<Booster>> OfferedBoosters();
    void AddItem(const Booster& booster, int index);
    void ClearItems();
    void PopIn(Transform& t, float scale, float delay);
    void FadeInButton(CanvasGroup& group, float delay);
    // The first of the shuffled items; on the scripted stage "Soul taker".
    UISelectableItem* RandomWinner() const;
    void Celebrate(UISelectableItem& item);
    void Grant(const std::string& boosterName, bool randomWinner);

    bool granting_ = false;
    std::vector<Tween> showTweens_;
};

}  // namespace br
