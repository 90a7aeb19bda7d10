#include "ui/UIHome.h"

#include "ads/ADManager.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/Button.h"

namespace br {

BR_REGISTER_COMPONENT(UIHome, .fields = FieldTable::Of<UIHome>()
                                            .Inherit<UIScreen>()
                                            .Required("resumeButton", &UIHome::resumeButton)
                                            .Required("homeButton", &UIHome::homeButton))

void UIHome::Awake() {
    resumeButton->onClick.SubscribeFor(this, [this] { ClickResume(); });
    homeButton->onClick.SubscribeFor(this, [this] { ClickHome(); });
}

void UIHome::InitializeHomeScreen() {
    User* user = User::instance;
    if (!user || subscribed_) return;
    subscribed_ = true;
    user->onApplicationPaused.SubscribeFor(this, [this](bool pauseStatus) {
        if (pauseStatus) Pause();
    });
}

bool UIHome::CanPause() {
    const User* user = User::instance;
    // A level that has ended (revive offer, finish, fail) has its own screen and its own clock.
    return user && user->gameIsRunning && !user->gameHasEnded && !ADManager::isADRunning;
}

void UIHome::Pause() {
    if (CanPause()) Show();
}

void UIHome::Show() {
    UIScreen::Show();
    if (User::instance) User::instance->PauseGame();
}

void UIHome::Hide() {
    // Only a pause this screen holds is released: a Hide of a closed screen resumes nothing.
    if (!gameObject()->activeSelf() || isHiding()) return;
    if (User::instance) User::instance->ResumeGame();
    UIScreen::Hide();
}

void UIHome::ClickHome() {
    if (User::instance) User::instance->RestartLevel();
}

void UIHome::ClickResume() {
    Hide();
}

}  // namespace br
