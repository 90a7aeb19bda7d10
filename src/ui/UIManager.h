#pragma once
// Holds every screen and head-up widget of the game scene and the cameras the interface works
// with. Other code reaches a screen through UIManager::instance (gameModule, finishModule, …).
// It also owns a few pieces of interface behaviour of its own: the black cover at launch and
// before a restart, the start menu that fades out when a run begins, the coin and ruby labels,
// the level label, a spare countdown and the repeating light haptic.

#include <functional>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class Button;
class Camera;
class CanvasGroup;
class Follow;
class Image;
class InputField;
class Text;
class Transform;
class UIFinish;
class UIGame;
class UIHome;
class UILeaguesProgress;
class UIRateUs;
class UIReviveScreen;
class UISettings;
class UICounterManager;
class UIBoosters;
class UIChestRoom;
class UIDebug;
class UIPopups;
class UIShop;
class UITutorial;
class UpgradesUI;

class UIManager final : public Component {
    BR_TYPE(UIManager)
public:
    static inline UIManager* instance = nullptr;
    static inline float currentTime = 0;  // ContinuousTaptic's accumulator, shared by callers

    Ref<CanvasGroup> startMenu;
    Ref<Button> playButton;      // the start menu's control that runs the level
    Ref<Button> settingsButton;  // the start menu's gear, opens `settings`
    Ref<Button> shopButton;      // the start menu's bag, opens `shop`
    Ref<CanvasGroup> timerCanvas;
    Ref<Text> timer;
    Ref<Text> levelText;
    Ref<InputField> nameField;
    Ref<CanvasGroup> moneyText;
    Ref<Text> coinsText;
    Ref<Image> coinsIcon;
    Ref<Text> rubiesText;
    Ref<Image> rubyIcon;
    Ref<Follow> userCamera;
    Ref<Camera> uiCamera;
    Ref<Camera> mainCamera;
    Ref<Transform> mainCameraAnchor;
    Ref<Image> cameraBlackFade;
    Ref<UIReviveScreen> reviveScreen;
    Ref<UIShop> shop;
    Ref<UILeaguesProgress> leaguesProgress;
    Ref<UpgradesUI> upgrades;
    Ref<UIHome> homeScreen;
    Ref<UITutorial> tutorial;
    Ref<UIGame> gameModule;
    Ref<UIFinish> finishModule;
    Ref<UIPopups> popupsModule;
    Ref<UIChestRoom> chestRoom;  // optional: the room a key-earning win goes through
    Ref<UIDebug> debugModule;
    Ref<UISettings> settings;
    Ref<UIRateUs> rateUs;
    Ref<UICounterManager> counterManager;
    Ref<UIBoosters> boostersModule;
    int tempCoinsCount = -1;
    int tempRubyCount = -1;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateMoneyText(bool counter, bool ruby, int value, float counterTime);
    void HideStartMenu();
    void FadeOnStart();
    void FadeInAndOut(float duration, float delay);
    // After `delay` seconds the screen goes black and the game manager restarts.
    void Restart(float delay);
    void RunTimer(int time, std::function<void()> onTimerEnd);
    void InputName(const std::string& text);
    void EnableLeaguesLabels();
    // Called once per physics step by its user; a light impact every `delay` seconds.
    static void ContinuousTaptic(float delay, std::function<void()> onTaptic);

private:
    void FirstEnable();
    Routine OfferBoosters();

    bool enabledOnce_ = false;
    float countdown_ = 0;
    RoutineHandle coinsCounter_;  // the counting of each label, while it runs
    RoutineHandle rubyCounter_;   // RunTimer's value, from time + 0.5 down to 0.5
};

}  // namespace br
