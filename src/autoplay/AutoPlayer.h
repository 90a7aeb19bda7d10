#pragma once
// The built-in player (--autoplay): plays the game as a person would, through the pointer only.
// It reads the scene (where the enemies and prisons are, where the beam would land, which
// buttons are showing) and acts with one Finger: it drags the aim onto a target and holds the
// beam there, and presses the buttons of the screens after a short, human pause. It never calls
// into the game to make anything happen.
//
// Barrels: when awake enemies stand within a barrel's blast and none is about to strike, it
// shoots the barrel, if it is in view and nothing stands between. A helmet, a shield or a pane
// in the way of its aim is simply beamed until it breaks.
//
// Trap buttons: when awake enemies are about to walk into where a ready button's traps strike
// (TrapReach), it sweeps the beam onto that button, if the button is in view and nothing stands
// between; an enemy about to strike still comes first. It tells where the enemies are going
// from what it saw of them at its last looks.
//
// The shop: when the start menu's shop marker pulses (a page is affordable), it opens the shop
// once that level, buys with coins if the page shown offers it, waits for the pick, turns a page
// with a drag of the strip and leaves by the exit button.
//
// It lives on an object of its own that survives every reload of the game scene, prints one
// line per level when the level's finish or fail screen shows, and a summary at the end:
//
//   level 3  stage "Stage 7"  win  41.2 s  kills 12
//
// The level's time is game time from its run's start (the press of Play) to that screen. All
// decisions follow the game clock and the engine's seeded random sequence, never the wall
// clock, so a run with --seed repeats exactly.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/Finger.h"
#include "autoplay/TrapReach.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Bounds.h"

namespace br {

class BlobPrison;
class Camera;
class Enemy;
class Engine;
class ExplosionItem;
class GameObject;
class Hostage;
class TrapActivator;
class User;

class AutoPlayer final : public Component {
    BR_TYPE(AutoPlayer)
public:
    struct Options {
        int levels = 0;            // quit once this many levels ended and the next began; 0: no end
        float stuckSeconds = 180;  // game seconds a level may take to reach its finish or fail
        bool printLevels = true;   // the per-level lines and the summary on stdout
    };

    // Puts the player on an object of its own that survives scene loads. Call it once the
    // first scene is loaded.
    static AutoPlayer& Install(Engine& engine, Options options);
    static AutoPlayer* current() { return current_; }

    Options options;

    // What the run did so far.
    int levelsEnded = 0;
    int wins = 0;
    int losses = 0;
    int lastKills = 0;         // of the last level that ended
    double lastSeconds = 0;    // its game seconds from Play to its finish or fail screen
    bool lastRevived = false;  // it was struck once and revived
    bool stuck = false;        // a level never reached its finish or fail screen
    std::string stuckReason;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Prints the summary line; the exit status of the run: 0, or 1 when a level got stuck.
    int Finish();

private:
    struct LevelRun {
        Ref<User> user;
        double loadedAt = 0;               // game clock when the level's scene went live
        std::optional<double> runStarted;  // when its run began (Play)
        int64_t number = 0;
        std::string stage;
        bool ended = false;
        bool revivePressed = false;
        bool bonusPressed = false;
        bool giftPressed = false;
        bool starPressed = false;
        // The boosters offer: how the seeded sequence chose to answer it (-1 not yet), which
        // item's ad, and whether an ad was asked for (a failed one is answered by declining).
        int boosterChoice = -1;
        int boosterItem = 0;
        bool boosterAdPressed = false;
        bool shopVisited = false;  // the shop was opened this level (once is enough)
        bool shopBought = false;
        bool shopPaged = false;
        bool upgradesVisited = false;  // the upgrades screen was opened on this start menu
        bool upgradeBought = false;
        bool chestAdPressed = false;  // the extra keys were asked for once this level
    };
    struct Target {
        Ref<GameObject> object;
        int priority = 0;  // lower goes first
    };
    // A trap button as seen at the last look: whether the player may sweep it (ready, in view,
    // nothing between) and where its traps strike, those ready and those firing now.
    struct TrapWatch {
        Ref<TrapActivator> activator;
        bool usable = false;
        std::vector<TrapReach> ready;
        std::vector<TrapReach> firing;
    };
    // A trap button goes before every enemy but one about to strike, which is judged apart;
    // a barrel with enemies in its blast before a trap button (it kills them at once).
    static constexpr int kTrapButtonPriority = -1;
    static constexpr int kBarrelPriority = -2;
    // An awake enemy as seen at the looks: where it was and how fast it was going.
    struct Sighting {
        Ref<Enemy> enemy;
        glm::vec3 position{0};
        double at = 0;  // game clock (scaled: the enemies slow down with the game)
        glm::vec3 velocity{0};
    };
    // The hostages, trap buttons, prisons and barrels of the loaded scenes at this look, in
    // hierarchy order, as FindObjectsOfType would give them; taken in with one walk of the scenes.
    // Good for the look that took them only (destruction waits for the end of the frame).
    struct StageObjects {
        std::vector<Hostage*> hostages;
        std::vector<TrapActivator*> activators;
        std::vector<BlobPrison*> prisons;
        std::vector<ExplosionItem*> barrels;
    };

    void TrackLevel(double now);
    void ReportLevel(bool won, double now);
    void CheckStuck(double now);
    GameObject* ChooseButton();
    using PressableLookup =
        std::function<GameObject*(std::string_view name, std::string_view under)>;
    GameObject* BoosterOfferButton(const PressableLookup& pressable);
    GameObject* ChooseShopButton(const PressableLookup& pressable, double now);
    bool ShopShowing() const;
    GameObject* ChooseChestRoomButton(const PressableLookup& pressable) const;
    void TurnShopPage(double now);
    bool BoosterOfferStillToCome() const;
    GameObject* ChooseUpgradeButton() const;
    void PressButton(GameObject* button, double now);
    void Aim(double now);
    void ChooseTarget(const Camera& camera);
    std::optional<Target> PickTarget(const Camera& camera);
    void TakeInStage();
    void WatchEnemies();
    bool EnemyAboutToStrike() const;
    float DistanceToPrey(const Enemy& enemy, const std::vector<Hostage*>& hostages) const;
    void WatchTraps(const Camera& camera);
    const TrapWatch* WatchOf(const TrapActivator& activator) const;
    std::optional<Target> PickTrapButton() const;
    std::optional<float> SecondsToTrapKill(const TrapWatch& watch, float slack = 0) const;
    bool HeadingIntoTrap(const Enemy& enemy) const;
    bool InFiringTrap(const Enemy& enemy) const;
    bool TrapButtonInView(const Camera& camera, const TrapActivator& activator) const;
    std::optional<glm::vec3> TargetCentre(const GameObject& object) const;
    glm::vec3 OpenSpot(const BlobPrison& prison, const Bounds& bounds) const;
    std::optional<glm::vec3> AimPoint(glm::vec3 target) const;
    std::optional<Target> PickBarrel(const Camera& camera) const;
    int EnemiesInBlast(const ExplosionItem& barrel) const;
    bool BeamMeetsFirst(const Camera& camera, const GameObject& object, glm::vec3 centre) const;
    glm::vec2 PressPoint() const;
    std::string ShowingScreens() const;

    static inline AutoPlayer* current_ = nullptr;

    Finger finger_;
    LevelRun level_;
    Ref<GameObject> pendingButton_;
    // A person takes in the screen a few times a second, not every frame: what was seen at
    // the last look (and when the next one is due).
    uint64_t nextLook_ = 0;
    bool looking_ = true;
    Ref<GameObject> seenButton_;
    double pressAt_ = 0;
    Ref<GameObject> lastPressed_;
    double lastPressedAt_ = -100;
    Target target_;
    std::vector<Sighting> sightings_;
    std::vector<TrapWatch> traps_;
    StageObjects stage_;
    bool quitting_ = false;
    // The drag that turns a shop page: its frame (-1: none under way) and the finger's place.
    int shopDragStep_ = -1;
    glm::vec2 shopDragAt_{0};
    bool shopDragLeft_ = true;
    double shopOpenedAt_ = 0;

    double runStartGame_ = 0;
    double runStartWall_ = 0;
    double gameSecondsTotal_ = 0;
    std::optional<double> rssAfterLevel5_;
    std::optional<double> rssAfterLast_;
};

}  // namespace br
