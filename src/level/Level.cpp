/*
 * Carries a stage from set-up to finish. Awake settles the look and reads the helicopter's points;
 * Start swaps in bonus enemies and waits for the finish waypoint. In between, enemies are
 * registered and kills counted, and their ratio drives the progress slider. FinishStage then ends
 * a creative stage after a short delay, while other stages run MoveHostages, which calls Finish
 * itself. Settings, managers and UI are reached through static instances, and a step whose
 * instance is absent is skipped or falls back to a default.
 */
#include "level/Level.h"

#include <cmath>
#include <limits>

#include "combat/Fighter.h"
#include "core/AudioHandler.h"
#include "core/NotYetBuilt.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "enemies/AI.h"
#include "enemies/Enemy.h"
#include "enemies/Helicopter.h"
#include "enemies/Hostage.h"
#include "level/StageManager.h"
#include "level/Water.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"
#include "progression/UILeaguesProgress.h"
#include "ui/UIGame.h"
#include "ui/UIManager.h"
#include "ui/UITutorial.h"

namespace br {

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid.
const FieldTable& Level::CreativeLevelSettings::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<CreativeLevelSettings>()
            .Add("disableGameUI", &CreativeLevelSettings::disableGameUI)
            .Add("disableFinishPlatform", &CreativeLevelSettings::disableFinishPlatform)
            .Add("disableStartCursor", &CreativeLevelSettings::disableStartCursor)
            .Add("isBonusStage", &CreativeLevelSettings::isBonusStage);
    return *table;
}

BR_REGISTER_COMPONENT(Level, .executionOrder = -40,
                      .fields = FieldTable::Of<Level>()
                                    .Add("levelType", &Level::levelType)
                                    .Add("creativeLevelSettings", &Level::creativeLevelSettings)
                                    .Add("countAddBonusEnemy", &Level::countAddBonusEnemy)
                                    .Add("sideSpawnPoint", &Level::sideSpawnPoint)
                                    .Check("countAddBonusEnemy",
                                           [](const Level& l) -> std::optional<std::string> {
                                               // The returned text says what value was wanted;
                                               // nullopt lets the value pass.
                                               if (l.countAddBonusEnemy < 0)
                                                   return "a count of 0 or more";
                                               return std::nullopt;
                                           }))

namespace {

// Null stands for a missing user as well as missing settings, so callers need only one check.
Settings* GameSettings() {
    return User::instance && User::instance->settings ? User::instance->settings.get() : nullptr;
}

// A stored preset number that no preset answers to means the first preset.
int StoredPreset(const char* key, size_t count) {
    // With 3 presets, a stored 5 is logged and gives 0. With no presets at all the result is still
    // 0, so callers must check the range again before they index a list.
    const int stored = Prefs::GetInt(key, 0);
    if (stored >= 0 && size_t(stored) < count) return stored;
    if (stored != 0)
        Log::Line("{} = {} names no preset ({} exist); the first is used", key, stored, count);
    return 0;
}

// The pointer leads into the manager's own list, not to a copy, so it must not be kept past a
// change to that list.
StageManager::StagesPackData* PackOf(Settings::LocationType type) {
    if (!User::instance || !User::instance->stageManager) return nullptr;
    for (auto& pack : User::instance->stageManager->stagesPacks)
        if (pack.locationType == type) return &pack;
    return nullptr;
}

// Without the league UI this gives 0, which makes Awake take the location of the first pack.
int CurrentLeague() {
    const User* user = User::instance;
    if (!user || !user->UIManager || !user->UIManager->leaguesProgress) return 0;
    return user->UIManager->leaguesProgress->league;
}

// A negative `from` starts the fade at the volume the source has now.
void FadeMusic(float from, float to, float duration) {
    if (!AudioHandler::instance || !AudioHandler::instance->musicSource) return;
    AudioSource& music = *AudioHandler::instance->musicSource;
    if (from >= 0) music.SetVolume(from);
    Tweens::Volume(music, to, duration);
}

}  // namespace

bool Level::creative() const {
    return levelType == LevelType::Creative;
}

// ---- creation ------------------------------------------------------------------------------

void Level::Awake() {
    instance = this;
    const Settings* settings = GameSettings();
    const size_t creativeCount =
        settings ? settings->creativeSettings.creativePlatformSettings.size() : 0;
    const size_t enemyCount =
        settings ? settings->creativeSettings.creativeEnemySettings.size() : 0;
    // Only Creative looks are counted, since presetNum indexes locationPresets, which is filtered
    // the same way below. With 5 looks of which 2 are Creative, the valid numbers are 0 and 1.
    size_t locationCount = 0;
    if (settings)
        for (const auto& p : settings->locationPreset)
            locationCount += p.locationType == Settings::LocationType::Creative;
    presetNum = StoredPreset("Creative_preset", locationCount);
    platformNum = StoredPreset("Platform_preset", creativeCount);
    enemyNum = StoredPreset("Enemy_preset", enemyCount);

    // The arrows stay visible through stage 2 and are hidden from stage 3 on.
    if (User::instance && User::instance->currentStage > 2)
        for (GameObject* arrow : GameObject::FindGameObjectsWithTag("HelpArrow"))
            arrow->SetActive(false);

    // Order matters in this branch: the platforms must be collected before they are repainted, and
    // the looks listed before ChangeBackground picks one by presetNum.
    if (creative() && !creativeLevelSettings.isBonusStage) {
        CollectPlatforms();
        locationType = Settings::LocationType::Creative;
        locationPresets.clear();
        if (settings)
            for (const auto& p : settings->locationPreset)
                if (p.locationType == Settings::LocationType::Creative)
                    locationPresets.push_back(p);
        ChangePlatformMaterial();
        ChangeBackground(locationType);
    } else {
        // The league number doubles as an index into the packs. Outside their range, locationType
        // keeps the value it had.
        const int league = CurrentLeague();
        const auto* packs = User::instance && User::instance->stageManager
                                ? &User::instance->stageManager->stagesPacks
                                : nullptr;
        if (packs && league >= 0 && league < int(packs->size()))
            locationType = (*packs)[size_t(league)].locationType;
    }

    if (!(creative() && creativeLevelSettings.disableFinishPlatform)) ReadHostagePoints();

    if (UITutorial* tutorial =
            UIManager::instance ? UIManager::instance->tutorial.get() : nullptr) {
        if (User::instance && User::instance->currentStage <= 1) tutorial->ShowTutorInfo();
        tutorial->InfinityCursor();
    }

    // A bonus stage forces its look for this one call; locationType itself does not change.
    const bool bonus = User::instance && User::instance->isBonusLevel();
    if (bonus)
        ChangeBackground(Settings::LocationType::BonusStage);
    else
        ChangeBackground();

    // The UI is hidden when the game starts running, not here, and is looked up only then.
    if (creative() && creativeLevelSettings.disableGameUI && User::instance)
        User::instance->onGameRunned.SubscribeFor(this, [] {
            if (UIManager::instance && UIManager::instance->gameModule)
                UIManager::instance->gameModule->gameObject()->SetActive(false);
        });
}

void Level::CollectPlatforms() {
    platformsMesh.clear();
    // Platforms are known only by the path of their first material, so this has to run before
    // ChangePlatformMaterial puts other materials in that slot. Renaming the asset would leave the
    // list empty.
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        auto first = renderer->sharedMaterial();
        if (first && first->path().find("Platform 1") != std::string::npos)
            platformsMesh.push_back(renderer);
    }
}

void Level::ReadHostagePoints() {
    // The stage's own helicopter is preferred, inactive ones included; the wider search runs only
    // when the stage has none.
    Helicopter* helicopter = transform()->root()->GetComponentInChildren<Helicopter>(true);
    if (!helicopter) helicopter = FindObjectOfType<Helicopter>(true);
    if (!helicopter) {
        Log::Line("Level: the stage has no helicopter; saved hostages have nowhere to go");
        return;
    }
    // The order of the children is kept, because MoveHostages picks points by index and gives the
    // last two a role of their own.
    auto children = [](const Ref<Transform>& parent) {
        std::vector<Ref<GameObject>> points;
        if (parent)
            for (Transform* child : parent->children())
                points.push_back(child->gameObject());
        return points;
    };
    hostagePoints = children(helicopter->parentTpPoints);
    hostageWaypoints = children(helicopter->parentHsPoints);
}

void Level::Start() {
    // Reaching the finish platform is what ends the stage; without a waypoints manager nothing
    // here calls FinishStage.
    if (WaypointsManager::instance)
        WaypointsManager::instance->OnWaypointFirstOnFinishPlatform.SubscribeFor(
            this, [this](Waypoint*) { FinishStage(); });

    // The win music of a bonus stage comes in half a second after the start and rises from silence
    // over another half second.
    if (User::instance && User::instance->isBonusLevel())
        Tweens::DelayedCall(0.5f, [] {
            if (!AudioHandler::instance) return;
            AudioHandler::instance->LoadMusic("win_bonus");
            FadeMusic(0, 1, 0.5f);
        }).SetLink(this);

    AddBonusEnemies();

    if (const Settings* settings = GameSettings(); settings && settings->disableHostage) {
        for (Ref<GameObject>& hostage : hostages) {
            if (!hostage) continue;
            // A hidden hostage can never be freed: its point must not wait for it.
            if (Hostage* h = hostage->GetComponent<Hostage>(); h && h->waypoint) {
                h->isSaved = true;
                h->waypoint->HostageFreed();
            }
            hostage->SetActive(false);
        }
    }
}

void Level::OnDisable() {
    // This stops the tweens of the whole game, not just the level's own, so whatever runs
    // elsewhere ends here too.
    Tweens::KillAll(false);
}

void Level::OnDestroy() {
    // A newer level may have set itself as the instance before this one goes, and its pointer must
    // survive.
    if (instance == this) instance = nullptr;
}

// ---- enemies -------------------------------------------------------------------------------

void Level::AddBonusEnemies() {
    const Settings* settings = GameSettings();
    const auto* preset = settings ? settings->FindEnemyPreset(EnemyType::bonus) : nullptr;
    if (!preset || !preset->enemyPrefab) {
        // A missing preset is worth a line only when the stage asked for bonus enemies.
        if (countAddBonusEnemy > 0) Log::Line("Level: the settings hold no bonus enemy to add");
        return;
    }
    ReplaceEnemies(EnemyType::classic, countAddBonusEnemy, preset->enemyPrefab);
}

void Level::ReplaceEnemies(EnemyType enemyType, int count, const std::shared_ptr<Prefab>& templ) {
    // The list is gathered in full before any swap, since each swap destroys an enemy and creates
    // another. After the shuffle the first `count` are taken: asking for 3 with 2 candidates
    // replaces both and stops.
    std::vector<Enemy*> candidates;
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        if (enemy->enemyType == enemyType) candidates.push_back(enemy);
    Utilities::Shuffle(candidates);
    for (int i = 0; i < count && i < int(candidates.size()); ++i)
        ReplaceEnemy(*candidates[size_t(i)], templ);
}

void Level::ReplaceEnemy(Enemy& enemy, const std::shared_ptr<Prefab>& templ) {
    // All that the copy has to take over is read now, because the old enemy is destroyed further
    // down.
    const glm::vec3 position = enemy.transform()->position();
    const glm::quat rotation = enemy.transform()->rotation();
    const bool findHostage = enemy.aiScript && enemy.aiScript->findHostage;
    const bool withBat = enemy.withBat;
    Waypoint* waypoint = enemy.GetComponentInParent<Waypoint>(true);

    // The copy goes under the waypoint's current module. Without a waypoint or a module it gets no
    // parent.
    Transform* parent =
        waypoint && waypoint->currentModule ? waypoint->currentModule->transform() : nullptr;
    GameObject* copy = Instantiate(*templ, position, rotation, parent);
    // Set again once the copy has its parent, so it stands exactly where the old enemy stood,
    // whatever the parent's own transform is.
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    if (Enemy* fresh = copy->GetComponent<Enemy>()) {
        fresh->withBat = withBat;
        if (fresh->aiScript) {
            fresh->aiScript->findHostage = findHostage;
            fresh->aiScript->chaoticRun = false;
        }
    } else {
        Log::Line("Level: the bonus enemy template has no Enemy");
    }

    // The old enemy leaves the list while it still exists, then is destroyed at once rather than
    // at the end of the frame. That way it is already gone when the waypoint assigns its enemies
    // anew.
    RemoveEnemiesFromList(enemy);
    DestroyImmediate(enemy.gameObject());
    if (waypoint) waypoint->AssignEnemies(true);
    Log::Line("replace enemy");
}

void Level::AddEnemyToLevelList(Enemy& enemy) {
    // Adding an enemy twice changes nothing; a second count would make full progress unreachable.
    for (const Ref<ITargetable>& known : allEnemies)
        if (known.get() == &enemy) return;
    allEnemies.emplace_back(&enemy);
    ++totalEnemiesCount;
}

void Level::RemoveEnemiesFromList(Enemy& enemy) {
    // The total drops only if the enemy was really listed, so a repeated call cannot lower it
    // twice.
    const auto before = allEnemies.size();
    std::erase_if(allEnemies, [&](const Ref<ITargetable>& e) { return e.get() == &enemy; });
    if (allEnemies.size() != before) --totalEnemiesCount;
}

void Level::RemoveEnemyData(Enemy& enemy) {
    // Unlike RemoveEnemiesFromList this leaves totalEnemiesCount alone, so the number that
    // progress is divided by does not shrink. With 10 registered and 4 killed, progress is 0.4,
    // not 4 out of 6.
    std::erase_if(allEnemies, [&](const Ref<ITargetable>& e) { return e.get() == &enemy; });
    Fighter* fighter =
        User::instance && User::instance->fighter ? User::instance->fighter.get() : nullptr;
    // The fighter's target is the pelvis object, not the enemy's root, so that is what has to be
    // compared.
    if (fighter && enemy.pelvis && fighter->target.get() == enemy.pelvis->gameObject())
        fighter->target = nullptr;
}

void Level::CountEnemyKill(bool bonusEnemy) {
    // The two kinds are counted apart but weigh the same: 3 ordinary kills and 1 bonus kill out of
    // 8 give 0.5.
    if (bonusEnemy)
        ++diedBonusEnemiesCount;
    else
        ++countKillEnemy;
    // With nothing registered there is nothing to make progress through.
    currentLevelProgress = totalEnemiesCount > 0 ? float(diedBonusEnemiesCount + countKillEnemy) /
                                                       float(totalEnemiesCount)
                                                 : 0.0f;
    if (UIManager::instance && UIManager::instance->gameModule)
        UIManager::instance->gameModule->UpdateSlider(currentLevelProgress);
}

int Level::ProgressPercent() const {
    // Halves round to the even number under the default rounding mode: 1 kill of 8 is 12.5 and
    // reports 12, while 3 of 8 is 37.5 and reports 38.
    const double percent = std::nearbyint(double(currentLevelProgress) * 100.0);
    if (!std::isfinite(percent)) return 0;
    // Converting a double outside the range of int is undefined in C++, so the value is clamped
    // before the cast.
    if (percent > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (percent < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(percent);
}

void Level::StopEveryone(bool state) {
    // Players are looked up on each call, so ones spawned since the last call are reached too.
    for (Player* player : FindObjectsOfType<Player>())
        player->SetPause(state);
}

// ---- looks ---------------------------------------------------------------------------------

void Level::ChangeBackground(std::optional<Settings::LocationType> forceLocationType) {
    const Settings::LocationType needed = forceLocationType.value_or(locationType);
    const Settings* settings = GameSettings();
    if (!settings) return;
    // Fog and sky are set before the water is looked up, so a stage without water still gets them.
    auto applyStyle = [](const Settings::LocationPreset& preset) {
        RenderSettings::fogColor = preset.stageStyle.fogColor;
        RenderSettings::fogDensity = preset.stageStyle.fogDensity;
        RenderSettings::skybox = preset.stageStyle.skyBox;
        Water* water = FindObjectOfType<Water>(true);
        if (!water) return Log::Line("Level: no water surface in the stage or the scene");
        water->InitializeWater(preset);
        if (preset.backgroundPreset.disableWater) water->DisableWater();
    };

    // These stages find their look by location. The pack's background is only ever switched on
    // here; a look that disables it returns first and leaves it as it was.
    if (!creative() || creativeLevelSettings.isBonusStage) {
        const Settings::LocationPreset* preset = settings->FindLocationPreset(needed);
        if (!preset) {
            Log::Line("Level: the settings hold no look for location {}",
                      EnumNames<Settings::LocationType>::names[size_t(needed)]);
            return;
        }
        applyStyle(*preset);
        if (preset->backgroundPreset.disableBackground) return;
        if (auto* pack = PackOf(needed); pack && pack->background)
            pack->background->SetActive(true);
        return;
    }

    // With no creative looks presetNum is still 0, and this check keeps it from indexing an empty
    // list.
    if (presetNum >= int(locationPresets.size())) {
        Log::Line("Level: no creative look {} ({} exist)", presetNum, locationPresets.size());
        return;
    }
    const Settings::LocationPreset& preset = locationPresets[size_t(presetNum)];
    applyStyle(preset);
    if (auto* pack = PackOf(needed)) {
        // Remembered for SwitchBackGround, even when this look starts with the background off.
        savedBg = pack->background;
        if (savedBg) savedBg->SetActive(!preset.backgroundPreset.disableBackground);
    }
}

void Level::ChangePlatformMaterial() {
    const Settings* settings = GameSettings();
    // One branch is a temporary, so the conditional yields a copy, which the reference keeps alive
    // until the function ends.
    const auto& palettes = settings ? settings->creativeSettings.creativePlatformSettings
                                    : std::vector<Settings::CreativePlatformSettings>{};
    if (platformNum >= int(palettes.size())) return;
    const auto& palette = palettes[size_t(platformNum)];
    // Both materials are needed; with one missing the platforms keep their present look.
    if (!palette.platformMaterial || !palette.floorMaterial) return;
    // Copies are made so that tinting the floor does not change the shared asset. All platforms
    // then share the same two copies.
    auto platform = Assets::Get().Instantiate(*palette.platformMaterial);
    auto floor = Assets::Get().Instantiate(*palette.floorMaterial);
    floor->color = palette.floorColor;
    for (Ref<MeshRenderer>& renderer : platformsMesh) {
        if (!renderer) continue;
        // Slot 0 is the platform and slot 1 the floor. Further slots are left as they are.
        if (renderer->materials.size() < 2) renderer->materials.resize(2);
        renderer->materials[0] = platform;
        renderer->materials[1] = floor;
    }
}

void Level::ChangeEnemyColors() {
    const Settings* settings = GameSettings();
    if (!settings) return;
    const auto& palettes = settings->creativeSettings.creativeEnemySettings;
    // The range check also covers an empty list, for which enemyNum is 0.
    if (enemyNum < 0 || enemyNum >= int(palettes.size())) return;
    // Each enemy is handed a pointer into the settings' own list, not a copy of the palette.
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        enemy->SetMaterial(&palettes[size_t(enemyNum)]);
}

void Level::SwitchBackGround() {
    // Does nothing until a creative look has stored a background.
    if (savedBg) savedBg->SetActive(!savedBg->activeSelf());
}

// ---- finish --------------------------------------------------------------------------------

void Level::FinishStage() {
    // Set at once, while the call to Finish comes only after a delay.
    if (User::instance) User::instance->gameHasEnded = true;
    if (creative()) {
        Tweens::DelayedCall(0.5f, [] {
            if (User::instance) User::instance->Finish(true);
        }).SetLink(this);
    } else {
        if (AudioHandler::instance) AudioHandler::instance->PlayClip("finish");
        Tweens::DelayedCall(0.5f, [] {
            if (!AudioHandler::instance) return;
            AudioHandler::instance->LoadMusic("win");
            FadeMusic(0, 1, 1);
        }).SetLink(this);
        // Here Finish is called from inside the routine, about 3.5 seconds later, instead of after
        // half a second.
        StartRoutine(MoveHostages());
    }
    if (WaypointsManager::instance)
        WaypointsManager::instance->OnWaypointFinish.SubscribeFor(this, [](Waypoint*) {
            NotYetBuilt::Report("WeaponHandler.handAnim finish pose");
            Log::Line("fin");
        });
}

Routine Level::MoveHostages() {
    // Indexes into hostageWaypoints where saved hostages may stand. They are shuffled only for
    // three or more; one or two hostages use the fixed places 0 and 3.
    std::vector<int> landing{0, 1, 2, 3};
    if (hostagesSaved.size() > 2) Utilities::Shuffle(landing);
    const bool hasPlatform = !(creative() && creativeLevelSettings.disableFinishPlatform);
    if (hasPlatform && Helicopter::instance) Helicopter::instance->Land();

    // Gives null for an index out of range as well as for an empty entry, so the caller checks
    // just the result.
    auto point = [](const std::vector<Ref<GameObject>>& points, int index) -> GameObject* {
        return index >= 0 && index < int(points.size()) ? points[size_t(index)].get() : nullptr;
    };
    for (size_t i = 0; i < hostagesSaved.size(); ++i) {
        int target = 0;
        if (hostagesSaved.size() > 2) {
            // Each place is used up as it is given out. With the order 2, 0, 3, 1, three hostages
            // go to 2, 0 and 3; from a fifth hostage on, place 0 is used again.
            target = landing.empty() ? 0 : landing.front();
            if (!landing.empty()) landing.erase(landing.begin());
        } else {
            target = i == 0 ? 0 : 3;
        }
        GameObject* from = point(hostagePoints, sideSpawnPoint);
        GameObject* to = point(hostageWaypoints, target);
        Hostage* hostage = hostagesSaved[i] ? hostagesSaved[i]->GetComponent<Hostage>() : nullptr;
        if (hostage && from && to) {
            // The walk ends some time later, when the hostage may be gone, so the callback holds a
            // Ref and tests it.
            Ref<Hostage> h = hostage;
            hostage->Move(from->transform()->position(), to->transform()->position(), [h] {
                if (h) h->Dance();
            });
        } else if (hostage) {
            Log::Line("Level: no landing point for saved hostage {}", i + 1);
        }
        // Alternates between the first two spawn points: 0, 1, 0, 1. A stage that starts at 2 goes
        // 2, 0, 1, 0.
        sideSpawnPoint = sideSpawnPoint <= 0 ? sideSpawnPoint + 1 : 0;
    }

    // Nothing above waits, so the hostages set off together; boarding begins only after this
    // pause.
    co_await Wait::Seconds(3);
    if (AudioHandler::instance && AudioHandler::instance->musicSource)
        Tweens::Volume(*AudioHandler::instance->musicSource, 0.35f, 0.3f);
    // Scheduled before the early exit below, so the stage finishes even without boarding points.
    // Boarding does not hold it up either.
    Tweens::DelayedCall(0.5f, [] {
        if (User::instance) User::instance->Finish(true);
    }).SetLink(this);

    // The last point is where hostages jump and the one before it is the door. With 6 points the
    // door is index 4 and the jump point index 5, leaving 0 to 3 for the landing places.
    if (hostageWaypoints.size() < 2) co_return;
    const glm::vec3 jumpPoint =
        hostageWaypoints.back() ? hostageWaypoints.back()->transform()->position() : glm::vec3(0);
    GameObject* door = hostageWaypoints[hostageWaypoints.size() - 2].get();
    for (size_t i = 0; i < hostagesSaved.size(); ++i) {
        Hostage* hostage = hostagesSaved[i] ? hostagesSaved[i]->GetComponent<Hostage>() : nullptr;
        if (hostage && door) {
            Ref<Hostage> h = hostage;
            // Only the hostage at the end of the list sends the helicopter off, once its jump is
            // done.
            const bool last = i + 1 == hostagesSaved.size();
            hostage->Move(hostage->transform()->position(), door->transform()->position(),
                          [h, jumpPoint, last] {
                              if (!h) return;
                              h->Jump(jumpPoint, [last] {
                                  if (!last || !Helicopter::instance) return;
                                  Helicopter::instance->Fly();
                                  Tweens::DelayedCall(1, [] {
                                      if (Helicopter::instance)
                                          Helicopter::instance->MoveDoor(false);
                                  });
                              });
                          });
        }
        // Spaces the hostages out: the third leaves for the door one second after the first.
        co_await Wait::Seconds(0.5f);
    }
}

}  // namespace br
