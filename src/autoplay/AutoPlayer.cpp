#include "autoplay/AutoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#include "combat/ExplosionItem.h"
#include "combat/Fighter.h"
#include "combat/Laser.h"
#include "combat/WeaponHandler.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/AI.h"
#include "enemies/BlobPrison.h"
#include "enemies/Enemy.h"
#include "enemies/Hostage.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/util/Random.h"
#include "progression/UIBoosters.h"
#include "progression/UIChestRoom.h"
#include "progression/UIFinish.h"
#include "progression/UIRateUs.h"
#include "progression/UIShop.h"
#include "progression/UIUpgradeSlot.h"
#include "progression/UpgradesUI.h"
#include "traps/Trap.h"
#include "traps/TrapActivator.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {

BR_REGISTER_COMPONENT(AutoPlayer)

namespace {

// A person's reaction to a button that has just come up, in seconds.
constexpr float kMinPause = 0.3f;
constexpr float kMaxPause = 0.8f;
// A pressed button that still shows (it is fading out) is left alone this long.
constexpr double kPressedCooldown = 1.5;
// The shop: a look at the opened page (its slots pop in, its buttons fade in) before the drag
// that turns it, six quick moves of 24 pixels (a flick).
constexpr double kShopSettleSeconds = 1.2;
constexpr int kShopDragSteps = 6;
constexpr float kShopDragStepPixels = 24;
// Aiming: the share of the remaining screen distance the finger covers in a frame, the most it
// moves in one frame, and how close to the window's edge it may go before it lifts.
constexpr float kAimGain = 0.1f;
constexpr float kMaxStepPixels = 30;
constexpr float kEdgeMargin = 40;
// How far from the fighter an enemy may be to be worth aiming at.
constexpr float kEnemyRange = 45;
// Frames between two looks at the screen (a tenth of a second).
constexpr uint64_t kLookFrames = 6;
// How near a waiting enemy must be before the player starts on it.
constexpr float kWarmUpRange = 20;
// An enemy this near whoever it hunts is about to strike: it is beamed before any trap button.
constexpr float kStrikeRange = 5;
// Judging a trap button: the game seconds it takes to bring the beam onto the button, how far
// ahead enemies are followed in steps of this many seconds, and how far round an enemy's feet
// and middle its body reaches into a volume.
constexpr float kSweepSeconds = 0.6f;
constexpr float kForesightStep = 0.1f;
constexpr float kEnemyGirth = 0.4f;
constexpr float kEnemyMiddle = 1;
// A button is aimed at before its traps would be worth it by this much, so a sweep under way
// is not given up over one enemy's wobble.
constexpr float kKeepButtonSeconds = 1;
// How far ahead an enemy on its way into a ready trap's reach is left to walk there.
constexpr float kLureSeconds = 3;
// The share of a trap's live time at either end in which its volumes are still coming round or
// going back: an enemy only there is not worth the press.
constexpr float kLiveMargin = 0.25f;
// How far from a prison's middle towards its edges the player tries when its middle is covered.
constexpr float kOpenSpotShare = 0.6f;

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/status in megabytes ("VmHWM", "VmRSS"); nothing where it is unknown.
std::optional<double> StatusMegabytes(std::string_view field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return std::nullopt;
}

std::string Megabytes(std::optional<double> mb) {
    return mb ? fmt::format("{:.1f} MB", *mb) : std::string("-");
}

bool HasAncestorNamed(const GameObject& object, std::string_view name) {
    for (const Transform* t = object.transform()->parent(); t; t = t->parent())
        if (t->gameObject()->name == name) return true;
    return false;
}

// Whether a person would see this element as something to press now: fully faded in, taking
// presses, and on top where its centre is.
bool Pressable(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    if (auto* selectable = object.GetComponent<Selectable>())
        if (!selectable->IsInteractable()) return false;
    const CanvasGroup::State groups = CanvasGroup::Resolve(object);
    if (groups.alpha <= 0.9f || !groups.interactable || !groups.blocksRaycasts) return false;
    const auto centre = Finger::ScreenCentre(object);
    if (!centre || centre->x < 0 || centre->y < 0 || centre->x > float(Screen::width) ||
        centre->y > float(Screen::height))
        return false;
    return Finger::Reaches(object, *centre);
}

// Every active object of the interface with one of the names the player knows.
void CollectNamed(Transform& node, const std::vector<std::string_view>& names,
                  std::vector<GameObject*>& out) {
    GameObject* object = node.gameObject();
    if (!object->activeInHierarchy()) return;
    if (std::find(names.begin(), names.end(), object->name) != names.end()) out.push_back(object);
    for (int i = 0; i < node.childCount(); ++i)
        CollectNamed(*node.GetChild(i), names, out);
}

Camera* MainCamera() {
    if (UIManager::instance)
        if (Camera* camera = UIManager::instance->mainCamera.get()) return camera;
    return Camera::main();
}

bool InView(const Camera& camera, glm::vec3 world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= float(Screen::width) &&
           s.y <= float(Screen::height);
}

bool IsAwake(const Enemy& enemy) {
    return enemy.movementStarted && enemy.canMove && !enemy.dead;
}

// A button whose press would fire something: not pressed, and some trap under it ready.
bool Ready(const TrapActivator& activator) {
    if (activator.isPressed) return false;
    return std::ranges::any_of(activator.traps,
                               [](const Ref<Trap>& trap) { return trap && trap->isReady; });
}

// Where the beam must rest to press the button: the middle of what it can hit.
glm::vec3 ButtonCentre(const TrapActivator& activator) {
    std::vector<glm::vec3> corners;
    std::vector<int> indices;
    for (Collider* collider : activator.gameObject()->GetComponents<Collider>())
        if (!collider->isTrigger) collider->AppendWorldTriangles(corners, indices);
    if (corners.empty()) return activator.transform()->position();
    Bounds box;
    for (glm::vec3 corner : corners)
        box.Encapsulate(corner);
    return box.center();
}

// Whether an enemy with its feet here has its feet or its middle above them in the reach.
bool InReach(const TrapReach& reach, glm::vec3 feet) {
    return reach.box.Contains(feet) || reach.box.Contains(feet + glm::vec3(0, kEnemyMiddle, 0));
}

bool InAnyReach(const std::vector<TrapReach>& reaches, glm::vec3 feet) {
    return std::ranges::any_of(reaches,
                               [&](const TrapReach& reach) { return InReach(reach, feet); });
}

// The middle of what the beam hits of a barrel.
glm::vec3 BarrelCentre(const GameObject& barrel) {
    Bounds bounds;
    std::vector<glm::vec3> corners;
    std::vector<int> triangles;
    for (const Collider* c : barrel.GetComponentsInChildren<Collider>())
        if (!c->isTrigger) c->AppendWorldTriangles(corners, triangles);
    for (glm::vec3 corner : corners)
        bounds.Encapsulate(corner);
    return bounds.empty() ? barrel.transform()->position() : bounds.center();
}

std::string StageName(const User& user) {
    const StageManager* stages = user.stageManager.get();
    if (!stages || stages->currentStageData.path.empty()) return "?";
    return std::filesystem::path(stages->currentStageData.path).stem().string();
}

}  // namespace

AutoPlayer& AutoPlayer::Install(Engine&, Options options) {
    GameObject* holder = GameObject::Create("Auto Player");
    SceneManager::DontDestroyOnLoad(*holder);
    auto* player = holder->AddComponent<AutoPlayer>();
    player->options = options;
    return *player;
}

void AutoPlayer::Awake() {
    current_ = this;
    runStartGame_ = Time::unscaledTime;
    runStartWall_ = WallSeconds();
}

void AutoPlayer::OnDestroy() {
    finger_.Up();
    if (current_ == this) current_ = nullptr;
}

// ---- one frame -------------------------------------------------------------------------------

void AutoPlayer::Update() {
    const double now = Time::unscaledTime;
    gameSecondsTotal_ = now - runStartGame_;
    looking_ = Time::frameCount >= nextLook_;
    if (looking_) nextLook_ = Time::frameCount + kLookFrames;
    TrackLevel(now);
    if (quitting_) {
        finger_.Up();
        return;
    }
    // An ad covers the game: wait for its close button like a person would.
    const AdService* ads = AdService::current();
    if (looking_) seenButton_ = ChooseButton();
    GameObject* button = seenButton_.get();
    if (button || (ads && ads->isShowingAd())) {
        finger_.Up();
        target_ = {};
        if (button) PressButton(button, now);
        return;
    }
    pendingButton_ = {};
    if (ShopShowing()) {
        TurnShopPage(now);
        return;
    }
    Aim(now);
}

// ---- levels ----------------------------------------------------------------------------------

void AutoPlayer::TrackLevel(double now) {
    User* user = User::instance;
    if (user && level_.user.get() != user) {
        // A new game scene: the restart after the last level has begun.
        if (options.levels > 0 && levelsEnded >= options.levels) {
            quitting_ = true;
            Application::Quit();
            return;
        }
        level_ = LevelRun{.user = Ref<User>(user), .loadedAt = now};
        shopDragStep_ = -1;
        finger_.Up();
        target_ = {};
        sightings_.clear();
        traps_.clear();
    }
    if (!user) return;
    if (!level_.runStarted && user->gameIsRunning) {
        level_.runStarted = now;
        level_.number = int64_t(user->currentStage) + 1;
        level_.stage = StageName(*user);
    }
    if (!level_.ended && looking_) {
        // The finish screen's own links, not a search of the scene: this runs every look.
        const UIManager* ui = UIManager::instance;
        const UIFinish* finish = ui ? ui->finishModule.get() : nullptr;
        auto shows = [](const GameObject* o) {
            return o && o->activeInHierarchy() && CanvasGroup::Resolve(*o).alpha > 0.9f;
        };
        if (finish && shows(finish->winScreen.get()))
            ReportLevel(true, now);
        else if (finish && shows(finish->failScreen.get()))
            ReportLevel(false, now);
        else
            CheckStuck(now);
    } else if (level_.ended) {
        CheckStuck(now);
    }
}

void AutoPlayer::ReportLevel(bool won, double now) {
    level_.ended = true;
    ++levelsEnded;
    (won ? wins : losses)++;
    const Level* level = Level::instance;
    lastKills = level ? level->countKillEnemy + level->diedBonusEnemiesCount : 0;
    lastSeconds = now - level_.runStarted.value_or(level_.loadedAt);
    lastRevived = level_.revivePressed;
    if (options.printLevels) {
        std::printf("level %lld  stage \"%s\"  %s  %.1f s  kills %d\n",
                    static_cast<long long>(level_.number), level_.stage.c_str(),
                    won ? "win" : "lose", lastSeconds, lastKills);
        std::fflush(stdout);
    }
    rssAfterLast_ = StatusMegabytes("VmRSS");
    if (levelsEnded == 5) rssAfterLevel5_ = rssAfterLast_;
}

void AutoPlayer::CheckStuck(double now) {
    if (now - level_.loadedAt <= double(options.stuckSeconds)) return;
    stuck = true;
    const char* what = level_.ended ? "no next level" : "no finish or fail screen";
    stuckReason = fmt::format("level {} stuck: {} within {:.0f} s of game time; showing: {}",
                              level_.number, what, options.stuckSeconds, ShowingScreens());
    std::fprintf(stderr, "autoplay: %s\n", stuckReason.c_str());
    quitting_ = true;
    Application::Quit();
}

int AutoPlayer::Finish() {
    finger_.Up();
    const double wall = WallSeconds() - runStartWall_;
    if (options.printLevels) {
        if (level_.user && !level_.ended && !stuck)
            std::printf("level %lld  stage \"%s\"  cut short  kills %d\n",
                        static_cast<long long>(level_.number), level_.stage.c_str(),
                        Level::instance ? Level::instance->countKillEnemy +
                                              Level::instance->diedBonusEnemiesCount
                                        : 0);
        std::printf(
            "autoplay: %d levels  %d wins  %d losses  %.1f game s  %.2f wall s  %.1f game s per "
            "wall s  peak %s  after level 5 %s  after last level %s\n",
            levelsEnded, wins, losses, gameSecondsTotal_, wall,
            wall > 0 ? gameSecondsTotal_ / wall : 0.0, Megabytes(StatusMegabytes("VmHWM")).c_str(),
            Megabytes(rssAfterLevel5_).c_str(), Megabytes(rssAfterLast_).c_str());
        std::fflush(stdout);
    }
    return stuck ? 1 : 0;
}

// What a person would say is on the screen: the named screens that show, and the buttons.
std::string AutoPlayer::ShowingScreens() const {
    std::string out;
    static const std::vector<std::string_view> screens = {
        "GDPR",        "Start Menu",    "Game Module", "Home Screen", "Win Screen",
        "Fail Screen", "Revive Screen", "Rate Us",     "Settings",    "Shop",
        "Upgrades",    "Skin Gift",     "Chest Room",  "Close Ad",    "Boosters Screen"};
    for (Canvas* canvas : Canvas::all()) {
        if (!canvas->isRootCanvas()) continue;
        std::vector<GameObject*> found;
        CollectNamed(*canvas->transform(), screens, found);
        for (GameObject* o : found)
            if (CanvasGroup::Resolve(*o).alpha > 0.1f) out += (out.empty() ? "" : ", ") + o->name;
    }
    if (const AdService* ads = AdService::current(); ads && ads->isShowingAd())
        out += (out.empty() ? "" : ", ") + std::string("an ad");
    if (User* user = User::instance)
        out += fmt::format(" (running {}, ended {})", user->gameIsRunning, user->gameHasEnded);
    return out.empty() ? "nothing" : out;
}

// ---- buttons ---------------------------------------------------------------------------------

// The button a person would press now, by what shows; null when none.
GameObject* AutoPlayer::ChooseButton() {
    static const std::vector<std::string_view> names = {
        "Close Ad",       "Close Debugger", "Agree Button",    "Star 4",          "Rate Button",
        "Revive Button",  "No Thanks",      "Bonus Button",    "Win Button",      "Lose Button",
        "Resume Button",  "Play",           "Booster Video 1", "Booster Video 2", "Booster Video 3",
        "Get Button",     "Continue",       "Shop Button",     "Buy Button",      "Exit Button",
        "Gift Ad Button", "Gift No Thanks", "Keys Ad Button"};
    std::vector<GameObject*> found;
    for (Canvas* canvas : Canvas::all())
        if (canvas->isRootCanvas()) CollectNamed(*canvas->transform(), names, found);
    auto pressable = [&](std::string_view name, std::string_view under = {}) -> GameObject* {
        for (GameObject* o : found)
            if (o->name == name && (under.empty() || HasAncestorNamed(*o, under)) &&
                !(lastPressed_.get() == o &&
                  Time::unscaledTime - lastPressedAt_ < kPressedCooldown) &&
                Pressable(*o))
                return o;
        return nullptr;
    };
    // Overlays first: they cover everything else.
    if (auto* b = pressable("Close Ad")) return b;
    if (auto* b = ChooseChestRoomButton(pressable)) return b;
    if (found.empty()) return nullptr;
    if (auto* b = pressable("Close Debugger")) return b;
    if (auto* b = pressable("Agree Button")) return b;
    // Rate us: four stars (five would open the store page), then rate.
    if (!level_.starPressed)
        if (auto* b = pressable("Star 4")) return b;
    if (auto* b = pressable("Rate Button")) return b;
    // The revive offer: take it once; refuse it when it comes back.
    if (!level_.revivePressed)
        if (auto* b = pressable("Revive Button")) return b;
    if (auto* b = pressable("No Thanks", "Revive Screen")) return b;
    // The skin gift over the finish screen: open it for an ad; refused, decline it.
    if (!level_.giftPressed)
        if (auto* b = pressable("Gift Ad Button")) return b;
    if (level_.giftPressed)
        if (auto* b = pressable("Gift No Thanks")) return b;
    // The finish screen: the bonus once, its refusal, then collect.
    if (!level_.bonusPressed)
        if (auto* b = pressable("Bonus Button")) return b;
    if (level_.bonusPressed)
        if (auto* b = pressable("No Thanks", "Win Screen")) return b;
    if (auto* b = pressable("Win Button")) return b;
    if (auto* b = pressable("Lose Button")) return b;
    if (auto* b = pressable("Resume Button")) return b;
    if (auto* b = BoosterOfferButton(pressable)) return b;
    if (BoosterOfferStillToCome()) return nullptr;
    // The upgrades first: they make the next level easier, a skin only looks different.
    if (auto* b = ChooseUpgradeButton()) return b;
    if (ShopShowing() || !level_.shopVisited)
        if (auto* b = ChooseShopButton(pressable, Time::unscaledTime)) return b;
    if (ShopShowing()) return nullptr;
    if (auto* b = pressable("Play", "Start Menu")) return b;
    return nullptr;
}

// A person waits for the black cover of a fresh scene to clear, and for the rate-us question to
// close, before pressing Play: the boosters offer opens then.
bool AutoPlayer::BoosterOfferStillToCome() const {
    const UIManager* ui = UIManager::instance;
    const User* user = User::instance;
    if (!ui || !user || user->gameIsRunning) return false;
    if (ui->rateUs && ui->rateUs->gameObject()->activeSelf()) return true;
    return ui->cameraBlackFade && ui->cameraBlackFade->gameObject()->activeInHierarchy() &&
           ui->cameraBlackFade->color().a > 0.01f;
}

// The boosters offer over the start menu: an item's ad, the random ad or the decline, as the
// seeded sequence chooses once per offer. After an ad that gave nothing it declines.
GameObject* AutoPlayer::BoosterOfferButton(const PressableLookup& pressable) {
    constexpr std::string_view kScreen = "Boosters Screen";
    const UIManager* ui = UIManager::instance;
    const GameObject* screen =
        ui && ui->boostersModule ? ui->boostersModule->gameObject() : nullptr;
    if (!screen || !screen->activeInHierarchy() || CanvasGroup::Resolve(*screen).alpha <= 0.9f)
        return nullptr;
    if (level_.boosterChoice < 0) {
        level_.boosterChoice = Random::Range(0, 3);
        level_.boosterItem = Random::Range(1, 4);
    }
    GameObject* ad = nullptr;
    if (!level_.boosterAdPressed && level_.boosterChoice == 0)
        ad = pressable("Booster Video " + std::to_string(level_.boosterItem), kScreen);
    if (!level_.boosterAdPressed && level_.boosterChoice == 1)
        ad = pressable("Get Button", kScreen);
    if (ad) return ad;
    if (level_.boosterChoice == 2 || level_.boosterAdPressed) return pressable("Continue", kScreen);
    return nullptr;
}

// ---- the chest room --------------------------------------------------------------------------

namespace {
// The chest room while it shows, or null.
GameObject* ShowingChestRoom() {
    const UIManager* ui = UIManager::instance;
    GameObject* room = ui && ui->chestRoom ? ui->chestRoom->gameObject() : nullptr;
    return room && room->activeInHierarchy() && CanvasGroup::Resolve(*room).alpha > 0.9f ? room
                                                                                         : nullptr;
}

// A chest not opened yet: its model stands at full size (an opened one spins away).
bool ClosedChest(const GameObject& chest) {
    const Transform* model = chest.transform()->Find("Model");
    return model && model->localScale().x > 1.5f;
}

// The keys the room shows: popped in, their key still inside.
int KeysShown(const GameObject& room) {
    const Transform* keys = room.transform()->Find("Keys");
    int shown = 0;
    if (!keys) return 0;
    for (const Transform* key : keys->children())
        shown += key->localScale().x > 0.9f && key->childCount() > 0 &&
                 key->children()[0]->localScale().x > 0.9f;
    return shown;
}
}  // namespace

// The chest room as a person plays it: a closed chest while keys show, the extra keys once,
// then the decline. Null when the room is not up or has nothing to press yet.
GameObject* AutoPlayer::ChooseChestRoomButton(const PressableLookup& pressable) const {
    GameObject* room = ShowingChestRoom();
    if (!room) return nullptr;
    if (KeysShown(*room) > 0) {
        const Transform* grid = room->transform()->Find("Chests");
        if (!grid) return nullptr;
        for (Transform* chest : grid->children())
            if (ClosedChest(*chest->gameObject()) && Pressable(*chest->gameObject()))
                return chest->gameObject();
        return nullptr;
    }
    if (!level_.chestAdPressed) return pressable("Keys Ad Button", "Chest Room");
    return pressable("No Thanks", "Chest Room");
}

// ---- the shop --------------------------------------------------------------------------------

// The shop is read as a person sees it: its screen up, its marker pulsing on the start menu,
// its exit button greyed while a pick runs.
namespace {
// Read through the screen manager's links, not a search of the scene: this runs every look.
GameObject* ShopScreen() {
    const UIManager* ui = UIManager::instance;
    GameObject* shop = ui && ui->shop ? ui->shop->gameObject() : nullptr;
    return shop && shop->activeInHierarchy() ? shop : nullptr;
}
}  // namespace

bool AutoPlayer::ShopShowing() const {
    return ShopScreen() != nullptr;
}

namespace {
GameObject* ShopPart(std::string_view path) {
    GameObject* shop = ShopScreen();
    Transform* part = shop ? shop->transform()->Find(path) : nullptr;
    return part && part->gameObject()->activeInHierarchy() ? part->gameObject() : nullptr;
}

bool Interactable(const GameObject* object) {
    const auto* selectable = object ? object->GetComponent<Selectable>() : nullptr;
    return selectable && selectable->IsInteractable();
}
}  // namespace

// The shop's buttons in the order of a visit: open it when its marker pulses, buy once, and
// leave once a page was turned. Nothing while the pick or the drag runs.
GameObject* AutoPlayer::ChooseShopButton(const PressableLookup& pressable, double now) {
    if (!ShopShowing()) {
        const UIManager* ui = UIManager::instance;
        const GameObject* button = ui && ui->shopButton ? ui->shopButton->gameObject() : nullptr;
        if (button && !button->activeInHierarchy()) button = nullptr;
        const Transform* marker = button ? button->transform()->Find("Marker") : nullptr;
        if (level_.runStarted || !marker || !marker->gameObject()->activeInHierarchy())
            return nullptr;
        return pressable("Shop Button", "Start Menu");
    }
    if (!level_.shopVisited) shopOpenedAt_ = now;
    level_.shopVisited = true;
    const bool picking = !Interactable(ShopPart("Frame/Exit Button"));
    if (picking || shopDragStep_ >= 0) return nullptr;
    if (!level_.shopBought)
        if (auto* b = pressable("Buy Button", "Shop")) return b;
    if (!level_.shopPaged) return nullptr;
    return pressable("Exit Button", "Shop");
}

// A drag of the strip by a page's worth of quick moves: to the next page, or back when the
// page shown is the last (its right arrow is gone).
void AutoPlayer::TurnShopPage(double now) {
    GameObject* strip = ShopPart("Frame/Pages");
    if (!strip || level_.shopPaged || !Interactable(ShopPart("Frame/Exit Button"))) return;
    if (shopDragStep_ < 0) {
        // The page's slots pop in and the buttons fade in first; a person looks before dragging.
        if (now < shopOpenedAt_ + kShopSettleSeconds) return;
        const auto centre = Finger::ScreenCentre(*strip);
        if (!centre) return;
        shopDragAt_ = *centre;
        shopDragLeft_ = Interactable(ShopPart("Frame/Right Arrow"));
        finger_.Down(shopDragAt_);
        shopDragStep_ = 0;
        return;
    }
    if (shopDragStep_ < kShopDragSteps) {
        shopDragAt_.x += (shopDragLeft_ ? -1.0f : 1.0f) * kShopDragStepPixels;
        finger_.Move(shopDragAt_);
        ++shopDragStep_;
        return;
    }
    finger_.Up();
    shopDragStep_ = -1;
    level_.shopPaged = true;
}

// The visit to the upgrades screen before a level: when its enter button shows and an upgrade
// is affordable, open the screen, buy the first affordable upgrade and close the screen again.
GameObject* AutoPlayer::ChooseUpgradeButton() const {
    const UpgradesUI* screen = UpgradesUI::instance;
    if (!screen || !screen->isReady() || level_.runStarted) return nullptr;
    if (screen->gameObject()->activeInHierarchy() && !screen->isHiding()) {
        if (!level_.upgradeBought)
            for (int i = 0; i < int(screen->slots.size()); ++i)
                if (screen->isUpgradeAvailable(i)) {
                    GameObject* buy = screen->slots[size_t(i)]->perfectButton->gameObject();
                    return Pressable(*buy) ? buy : nullptr;
                }
        GameObject* close = screen->closeButton ? screen->closeButton->gameObject() : nullptr;
        return close && Pressable(*close) ? close : nullptr;
    }
    GameObject* enter = screen->upgradesEnterButton.get();
    if (level_.upgradesVisited || !enter || screen->GetAvailableUpgradesCount() == 0)
        return nullptr;
    return Pressable(*enter) ? enter : nullptr;
}

void AutoPlayer::PressButton(GameObject* button, double now) {
    if (pendingButton_.get() != button) {
        pendingButton_ = Ref<GameObject>(button);
        pressAt_ = now + double(Random::Range(kMinPause, kMaxPause));
        return;
    }
    if (now < pressAt_) return;
    if (!finger_.Tap(*button)) return;
    if (button->name == "Revive Button") level_.revivePressed = true;
    if (button->name == "Bonus Button") level_.bonusPressed = true;
    if (button->name == "Gift Ad Button") level_.giftPressed = true;
    if (button->name == "Star 4") level_.starPressed = true;
    if (UpgradesUI* upgrades = UpgradesUI::instance) {
        if (button == upgrades->upgradesEnterButton.get()) level_.upgradesVisited = true;
        for (const auto& slot : upgrades->slots)
            if (slot && button == slot->perfectButton->gameObject()) level_.upgradeBought = true;
    }
    if (button->name.starts_with("Booster Video") || button->name == "Get Button")
        level_.boosterAdPressed = true;
    if (button->name == "Buy Button") level_.shopBought = true;
    if (button->name == "Keys Ad Button") level_.chestAdPressed = true;
    lastPressed_ = Ref<GameObject>(button);
    lastPressedAt_ = now;
    pendingButton_ = {};
}

// ---- aiming ----------------------------------------------------------------------------------

std::optional<glm::vec3> AutoPlayer::TargetCentre(const GameObject& object) const {
    if (!object.activeInHierarchy()) return std::nullopt;
    if (auto* enemy = object.GetComponent<Enemy>()) {
        if (enemy->dead) return std::nullopt;
        return enemy->GetTargetPosition();
    }
    if (auto* activator = object.GetComponent<TrapActivator>()) {
        if (!Ready(*activator)) return std::nullopt;
        return ButtonCentre(*activator);
    }
    if (object.GetComponent<ExplosionItem>()) return BarrelCentre(object);
    if (auto* prison = object.GetComponent<BlobPrison>()) {
        if (prison->destroyed) return std::nullopt;
        if (const SkinnedMeshRenderer* mesh = prison->mesh.get()) {
            const Bounds b = mesh->bounds();
            if (!b.empty()) return OpenSpot(*prison, b);
        }
        return object.transform()->position();
    }
    return std::nullopt;
}

// A point of the prison the beam would reach: its middle, or where something in the way (a
// trap button before it) leaves it open, as a person would aim past what covers it.
glm::vec3 AutoPlayer::OpenSpot(const BlobPrison& prison, const Bounds& bounds) const {
    const User* user = User::instance;
    const Fighter* fighter = user ? user->fighter.get() : nullptr;
    const WeaponHandler* hands = fighter ? fighter->weaponHandler.get() : nullptr;
    const Transform* muzzle = hands ? hands->weaponBulletStart.get() : nullptr;
    if (!muzzle) return bounds.center();
    const glm::vec3 e = bounds.extents() * kOpenSpotShare;
    const std::array<glm::vec3, 5> spots = {glm::vec3(0), glm::vec3(0, e.y, 0),
                                            glm::vec3(-e.x, 0, 0), glm::vec3(e.x, 0, 0),
                                            glm::vec3(0, -e.y, 0)};
    for (glm::vec3 offset : spots) {
        const glm::vec3 spot = bounds.center() + offset;
        const glm::vec3 towards = spot - muzzle->position();
        const float distance = glm::length(towards);
        RaycastHit hit;
        if (distance > 0 &&
            Physics::SphereCast(muzzle->position(), Laser::kRadius, towards / distance, hit,
                                Laser::kRange, Settings::GetSettings().hitMask) &&
            hit.gameObject && hit.gameObject->GetComponentInParent<BlobPrison>() == &prison)
            return spot;
    }
    return bounds.center();
}

// Where the beam passes the target: the point of the muzzle's line nearest the target's
// centre. (The beam starts at the gun, not at the eye, so lining up the far end of a beam
// that misses with the target on the screen would still pass under it.)
std::optional<glm::vec3> AutoPlayer::AimPoint(glm::vec3 target) const {
    const User* user = User::instance;
    const Fighter* fighter = user ? user->fighter.get() : nullptr;
    const WeaponHandler* hands = fighter ? fighter->weaponHandler.get() : nullptr;
    const Transform* muzzle = hands ? hands->weaponBulletStart.get() : nullptr;
    if (!muzzle) return std::nullopt;
    const glm::vec3 from = muzzle->position();
    const glm::vec3 along = muzzle->forward();
    return from + along * std::max(0.5f, glm::dot(target - from, along));
}

std::optional<AutoPlayer::Target> AutoPlayer::PickTarget(const Camera& camera) {
    const User* user = User::instance;
    const Fighter* fighter = user ? user->fighter.get() : nullptr;
    if (!fighter || !Level::instance) return std::nullopt;
    const glm::vec3 from = fighter->transform()->position();
    std::optional<Target> best;
    float bestUrgency = 0;
    // `urgency` orders targets of one priority: the smaller, the sooner it must go.
    auto consider = [&](GameObject* object, int priority, std::optional<float> urgency = {}) {
        const auto centre = TargetCentre(*object);
        if (!centre || !InView(camera, *centre)) return;
        const float distance = glm::distance(*centre, from);
        if (priority < 2 && distance > kEnemyRange) return;
        const float key = urgency.value_or(distance);
        if (!best || priority < best->priority ||
            (priority == best->priority && key < bestUrgency)) {
            best = Target{Ref<GameObject>(object), priority};
            bestUrgency = key;
        }
    };
    // Enemies on their way first, the one nearest whoever it hunts (the fighter or a
    // hostage) before the others; then the other awake ones; then the prisons.
    const std::vector<Hostage*>& hostages = stage_.hostages;
    // The enemies the level lists for the fighter to target, a bonus stage's replacements too.
    for (const Ref<ITargetable>& listed : Level::instance->allEnemies) {
        auto* enemy = dynamic_cast<Enemy*>(listed.get());
        if (!enemy || enemy->dead) continue;
        if (enemy->movementStarted) {
            // Once walking, an enemy that can no longer move is floating away: beaten.
            // One walking into a trap that is firing, or into the reach of a ready button's
            // traps, is left to the traps, unless it is about to strike.
            const float prey = DistanceToPrey(*enemy, hostages);
            if (enemy->canMove &&
                (prey < kStrikeRange || (!InFiringTrap(*enemy) && !HeadingIntoTrap(*enemy))))
                consider(enemy->gameObject(), 0, prey);
        } else if (glm::distance(enemy->transform()->position(), from) < kWarmUpRange) {
            // One still waiting for the fighter can be swollen before it sets off.
            consider(enemy->gameObject(), 1);
        }
    }
    if (!best)
        for (BlobPrison* prison : stage_.prisons)
            consider(prison->gameObject(), 2);
    return best;
}

// How far the enemy is from whoever it hunts: the fighter, or for a hostage hunter the nearest
// hostage still alive when that is nearer.
float AutoPlayer::DistanceToPrey(const Enemy& enemy, const std::vector<Hostage*>& hostages) const {
    const glm::vec3 at = enemy.transform()->position();
    const User* user = User::instance;
    const Fighter* fighter = user ? user->fighter.get() : nullptr;
    float nearest = fighter ? glm::distance(at, fighter->transform()->position())
                            : std::numeric_limits<float>::infinity();
    if (enemy.aiScript && enemy.aiScript->findHostage)
        for (const Hostage* hostage : hostages)
            if (!hostage->isDead)
                nearest = std::min(nearest, glm::distance(at, hostage->transform()->position()));
    return nearest;
}

// One walk of the scenes for the three kinds, where a look used to walk them once for each kind
// and cast every component to it. The kinds are final, so a component is one exactly when its
// registered type is that kind's, a pointer comparison; only an object that holds one is then
// asked for them the usual way (which leaves out components on their way out).
void AutoPlayer::TakeInStage() {
    static_assert(std::is_final_v<Hostage> && std::is_final_v<TrapActivator> &&
                  std::is_final_v<BlobPrison> && std::is_final_v<ExplosionItem>);
    stage_.hostages.clear();
    stage_.activators.clear();
    stage_.prisons.clear();
    stage_.barrels.clear();
    auto take = [](const GameObject& o, auto& list) {
        using Kind = std::remove_pointer_t<typename std::decay_t<decltype(list)>::value_type>;
        const bool holds = std::ranges::any_of(
            o.components(), [](const auto& c) { return &c->type() == &Kind::StaticType(); });
        if (holds) std::ranges::copy(o.GetComponents<Kind>(), std::back_inserter(list));
    };
    for (Scene* scene : SceneManager::LoadedScenes())
        scene->Visit([&](GameObject* o) {
            if (!o->activeInHierarchy()) return false;
            take(*o, stage_.hostages);
            take(*o, stage_.activators);
            take(*o, stage_.prisons);
            take(*o, stage_.barrels);
            return true;
        });
}

// Takes in where each awake enemy is, and from its last sighting how fast it goes.
void AutoPlayer::WatchEnemies() {
    std::vector<Sighting> seen;
    const double now = Time::time;
    if (Level* level = Level::instance)
        for (const Ref<ITargetable>& listed : level->allEnemies) {
            auto* enemy = dynamic_cast<Enemy*>(listed.get());
            if (!enemy || !IsAwake(*enemy)) continue;
            Sighting sighting{Ref<Enemy>(enemy), enemy->transform()->position(), now};
            const auto before = std::ranges::find_if(
                sightings_, [&](const Sighting& s) { return s.enemy.get() == enemy; });
            if (before != sightings_.end()) {
                sighting.velocity = before->velocity;
                if (now > before->at)
                    sighting.velocity =
                        (sighting.position - before->position) / float(now - before->at);
            }
            seen.push_back(sighting);
        }
    sightings_ = std::move(seen);
}

bool AutoPlayer::EnemyAboutToStrike() const {
    return std::ranges::any_of(sightings_, [&](const Sighting& s) {
        const Enemy* enemy = s.enemy.get();
        return enemy && IsAwake(*enemy) && DistanceToPrey(*enemy, stage_.hostages) < kStrikeRange;
    });
}

// Takes in each trap button: whether it is ready and in view, and where its traps strike, the
// ready ones (were it pressed now) and the ones firing now. Each reach is widened by an enemy's
// girth, so a body brushing a volume counts.
void AutoPlayer::WatchTraps(const Camera& camera) {
    traps_.clear();
    for (TrapActivator* activator : stage_.activators) {
        TrapWatch watch{.activator = Ref<TrapActivator>(activator)};
        for (const Ref<Trap>& trap : activator->traps) {
            if (!trap) continue;
            const bool firing = activator->isPressed && !trap->isReady;
            if (!firing && !trap->isReady) continue;
            auto reach = TrapReach::Of(*trap);
            if (!reach) continue;
            reach->box.Expand(2 * kEnemyGirth);
            (firing ? watch.firing : watch.ready).push_back(*reach);
        }
        watch.usable =
            Ready(*activator) && !watch.ready.empty() && TrapButtonInView(camera, *activator);
        traps_.push_back(std::move(watch));
    }
}

const AutoPlayer::TrapWatch* AutoPlayer::WatchOf(const TrapActivator& activator) const {
    const auto it = std::ranges::find_if(
        traps_, [&](const TrapWatch& w) { return w.activator.get() == &activator; });
    return it != traps_.end() ? &*it : nullptr;
}

// In how many game seconds from now, were the button pressed now, the first awake enemy would
// be inside a live volume of one of its ready traps; nothing when none would within the time the
// volumes stay live (and the sweep onto the button takes), give or take `slack` seconds.
std::optional<float> AutoPlayer::SecondsToTrapKill(const TrapWatch& watch, float slack) const {
    std::optional<float> soonest;
    for (const TrapReach& reach : watch.ready) {
        // The middle of the motion, where a swing's blade crosses the walk, is what counts.
        const float from = reach.delay + kLiveMargin * reach.seconds;
        const float until = reach.delay + kSweepSeconds + (1 - kLiveMargin) * reach.seconds + slack;
        for (const Sighting& s : sightings_) {
            if (!s.enemy || !IsAwake(*s.enemy)) continue;
            for (float t = from; t <= until && (!soonest || t < *soonest); t += kForesightStep)
                if (InReach(reach, s.position + s.velocity * t)) {
                    soonest = t;
                    break;
                }
        }
    }
    return soonest;
}

// Whether the enemy, going as it goes, walks into the reach of a ready trap of a button in view
// within the next few seconds: better left to the trap than swollen on the way.
bool AutoPlayer::HeadingIntoTrap(const Enemy& enemy) const {
    const auto seen = std::ranges::find_if(
        sightings_, [&](const Sighting& s) { return s.enemy.get() == &enemy; });
    if (seen == sightings_.end()) return false;
    for (const TrapWatch& watch : traps_) {
        if (!watch.usable) continue;
        for (float t = 0; t <= kLureSeconds; t += kForesightStep)
            if (InAnyReach(watch.ready, seen->position + seen->velocity * t)) return true;
    }
    return false;
}

// Whether the enemy stands where a trap that is firing now strikes.
bool AutoPlayer::InFiringTrap(const Enemy& enemy) const {
    const glm::vec3 feet = enemy.transform()->position();
    return std::ranges::any_of(traps_,
                               [&](const TrapWatch& w) { return InAnyReach(w.firing, feet); });
}

// The button shows on the screen, lies within the beam's range, and a beam aimed at it would
// meet it first.
bool AutoPlayer::TrapButtonInView(const Camera& camera, const TrapActivator& activator) const {
    return BeamMeetsFirst(camera, *activator.gameObject(), ButtonCentre(activator));
}

// The usable button whose traps would catch an awake enemy soonest.
std::optional<AutoPlayer::Target> AutoPlayer::PickTrapButton() const {
    std::optional<Target> best;
    float bestSeconds = 0;
    for (const TrapWatch& watch : traps_) {
        if (!watch.usable || !watch.activator) continue;
        const auto seconds = SecondsToTrapKill(watch);
        if (!seconds || (best && *seconds >= bestSeconds)) continue;
        best = Target{Ref<GameObject>(watch.activator->gameObject()), kTrapButtonPriority};
        bestSeconds = *seconds;
    }
    return best;
}

// Somewhere near the middle of the window where a press meets no button.
glm::vec2 AutoPlayer::PressPoint() const {
    const glm::vec2 size{float(Screen::width), float(Screen::height)};
    static constexpr std::array<glm::vec2, 5> spots = {
        glm::vec2{0.5f, 0.45f}, glm::vec2{0.5f, 0.35f}, glm::vec2{0.35f, 0.45f},
        glm::vec2{0.65f, 0.45f}, glm::vec2{0.5f, 0.55f}};
    for (glm::vec2 spot : spots) {
        const glm::vec2 at = spot * size;
        const auto hits = EventSystem::RaycastAll(at);
        if (hits.empty() || !hits.front().gameObject ||
            !hits.front().gameObject->GetComponentInParent<Selectable>())
            return at;
    }
    return spots[0] * size;
}

// The barrel in view with the most awake enemies in its blast, if any has one.
std::optional<AutoPlayer::Target> AutoPlayer::PickBarrel(const Camera& camera) const {
    std::optional<Target> best;
    int bestCount = 0;
    for (ExplosionItem* barrel : stage_.barrels) {
        const int count = EnemiesInBlast(*barrel);
        if (count <= bestCount) continue;
        if (!BeamMeetsFirst(camera, *barrel->gameObject(), BarrelCentre(*barrel->gameObject())))
            continue;
        best = Target{Ref<GameObject>(barrel->gameObject()), kBarrelPriority};
        bestCount = count;
    }
    return best;
}

// The awake enemies, as last seen, whose middles lie within the barrel's blast.
int AutoPlayer::EnemiesInBlast(const ExplosionItem& barrel) const {
    const glm::vec3 centre = BarrelCentre(*barrel.gameObject());
    return int(std::ranges::count_if(sightings_, [&](const Sighting& s) {
        return s.enemy && IsAwake(*s.enemy) && !s.enemy->dead &&
               glm::distance(s.position + glm::vec3(0, kEnemyMiddle, 0), centre) <=
                   barrel.explosionRadius;
    }));
}

// The object shows on the screen, lies within the beam's range, and a beam aimed at its centre
// would meet it first.
bool AutoPlayer::BeamMeetsFirst(const Camera& camera, const GameObject& object,
                                glm::vec3 centre) const {
    if (!InView(camera, centre)) return false;
    const User* user = User::instance;
    const Fighter* fighter = user ? user->fighter.get() : nullptr;
    const WeaponHandler* hands = fighter ? fighter->weaponHandler.get() : nullptr;
    const Transform* muzzle = hands ? hands->weaponBulletStart.get() : nullptr;
    if (!muzzle) return false;
    const glm::vec3 from = muzzle->position();
    const glm::vec3 towards = centre - from;
    const float distance = glm::length(towards);
    if (distance <= 0 || distance > Laser::kRange) return false;
    RaycastHit hit;
    if (!Physics::SphereCast(from, Laser::kRadius, towards / distance, hit, Laser::kRange,
                             Settings::GetSettings().hitMask))
        return false;
    return hit.gameObject && hit.gameObject->transform()->IsChildOf(*object.transform());
}

// At each look: an enemy about to strike first; else a barrel with enemies in its blast; else a
// trap button whose traps would catch an
// awake enemy; else an enemy kept while it lasts, unless one coming for the fighter shows up.
void AutoPlayer::ChooseTarget(const Camera& camera) {
    TakeInStage();
    WatchEnemies();
    WatchTraps(camera);
    const bool danger = EnemyAboutToStrike();
    if (target_.object && target_.priority == kBarrelPriority) {
        const auto* barrel = target_.object->GetComponent<ExplosionItem>();
        if (danger || !barrel || EnemiesInBlast(*barrel) == 0) target_ = {};
    }
    if (!danger && !(target_.object && target_.priority == kBarrelPriority))
        if (auto barrel = PickBarrel(camera)) target_ = *barrel;
    if (target_.object && target_.priority == kTrapButtonPriority) {
        const auto* activator = target_.object->GetComponent<TrapActivator>();
        const TrapWatch* watch = activator ? WatchOf(*activator) : nullptr;
        if (danger || !watch || !watch->usable || !SecondsToTrapKill(*watch, kKeepButtonSeconds))
            target_ = {};
    }
    if (!danger && !(target_.object && target_.priority <= kTrapButtonPriority))
        if (auto button = PickTrapButton()) target_ = *button;
    const std::optional<glm::vec3> centre =
        target_.object ? TargetCentre(*target_.object) : std::nullopt;
    if (!centre || target_.priority > 0) {
        if (auto picked = PickTarget(camera))
            target_ = *picked;
        else
            target_ = {};
    }
}

void AutoPlayer::Aim(double) {
    const User* user = User::instance;
    Camera* camera = MainCamera();
    const Fighter* fighter = user ? user->fighter.get() : nullptr;
    if (!user || !user->gameIsRunning || user->gameHasEnded || !camera || !fighter ||
        fighter->dead) {
        finger_.Up();
        target_ = {};
        return;
    }
    if (looking_) ChooseTarget(*camera);
    const std::optional<glm::vec3> centre =
        target_.object ? TargetCentre(*target_.object) : std::nullopt;
    const auto aim = centre ? AimPoint(*centre) : std::nullopt;
    if (!centre || !aim) {
        finger_.Up();
        return;
    }
    if (!finger_.held()) {
        finger_.Down(PressPoint());
        return;
    }
    const glm::vec2 targetOnScreen(camera->WorldToScreenPoint(*centre));
    const glm::vec2 aimOnScreen(camera->WorldToScreenPoint(*aim));
    glm::vec2 step = (targetOnScreen - aimOnScreen) * kAimGain;
    if (const float length = glm::length(step); length > kMaxStepPixels)
        step *= kMaxStepPixels / length;
    const glm::vec2 next = finger_.position() + step;
    if (next.x < kEdgeMargin || next.y < kEdgeMargin ||
        next.x > float(Screen::width) - kEdgeMargin ||
        next.y > float(Screen::height) - kEdgeMargin) {
        // Out of room: lift the finger and put it down nearer the middle on the next frame.
        finger_.Up();
        return;
    }
    finger_.Move(next);
}

}  // namespace br
