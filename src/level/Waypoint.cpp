/*
 * Runs one point of the route: the enemy waves to beat there and the hostages to free. Awake
 * spawns the first module, or takes the one already on the stage, and lists its enemies; Start
 * subscribes to the route's events, which lead to CheckEndWave. That method drops the dead,
 * schedules the next wave while any is left, and at the end raises the route's counter once.
 * numberWave is the index of the next wave to spawn, not of the one being fought, because
 * SpawnWave advances it. Hostages are tracked apart, in a flag recomputed from the whole list.
 */
#include "level/Waypoint.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "combat/Fighter.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "enemies/Hostage.h"
#include "level/Level.h"
#include "level/WaypointsManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

namespace br {

namespace {

constexpr float kNextWaveDelay = 0.5f;  // real seconds between a wave's last enemy and the next

// Walks up the parents and puts each name in front, giving for example "Stage/Route/Point", so
// that a log line names one object among many with equal names.
std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Points of other types, and points whose module already stands on the stage, may leave the list
// empty.
std::optional<std::string> CheckWaves(const Waypoint& w) {
    if (w.waypointType != Waypoint::Type::Enemy ||
        w.typeModulePlace != Waypoint::TypeModulePlace::Spawn)
        return std::nullopt;
    if (w.enemyWaves.empty()) return "at least one wave on an enemy point whose modules spawn";
    return std::nullopt;
}

// With three waves a spawning enemy point may start at 0, 1 or 2. Other points need only a number
// that is not negative, as they spawn nothing from it in Awake.
std::optional<std::string> CheckNumberWave(const Waypoint& w) {
    if (w.numberWave < 0) return "a wave index of 0 or more";
    if (w.waypointType == Waypoint::Type::Enemy &&
        w.typeModulePlace == Waypoint::TypeModulePlace::Spawn &&
        w.numberWave >= int(w.enemyWaves.size()))
        return "the index of one of the point's waves (below " +
               std::to_string(w.enemyWaves.size()) + ")";
    return std::nullopt;
}

}  // namespace

const FieldTable& Waypoint::EnemyWave::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<EnemyWave>()
            .Add("difficulty", &EnemyWave::difficulty)
            .Add("typeSelection", &EnemyWave::typeSelection)
            .Add("selectedModule", &EnemyWave::selectedModule)
            .Check("selectedModule", [](const EnemyWave& w) -> std::optional<std::string> {
                // PickTemplate hands this module out as it is for a Selected wave; a wave of
                // another kind draws from the route's pools and may leave it empty.
                if (w.typeSelection == TypeSelection::Selected && !w.selectedModule)
                    return "a module for a wave of the Selected kind";
                return std::nullopt;
            });
    return *table;
}

const FieldTable& Waypoint::EnemySaveSettings::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<EnemySaveSettings>()
            .Add("position", &EnemySaveSettings::position)
            .Add("eulerAngels", &EnemySaveSettings::eulerAngels)
            .Add("animationType", &EnemySaveSettings::animationType)
            .Add("enableWeapon", &EnemySaveSettings::enableWeapon)
            .Add("mainHand", &EnemySaveSettings::mainHand)
            .Add("moveSpeed", &EnemySaveSettings::moveSpeed)
            .Add("animSpeed", &EnemySaveSettings::animSpeed);
    return *table;
}

const FieldTable& Waypoint::SaveCell::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<SaveCell>().Add("enemySaves", &SaveCell::enemySaves);
    return *table;
}

BR_REGISTER_COMPONENT(Waypoint, .fields = FieldTable::Of<Waypoint>()
                                              .Add("type", &Waypoint::waypointType)
                                              .Add("heightLevel", &Waypoint::heightLevel)
                                              .Add("isJump", &Waypoint::isJump)
                                              .Add("jumpPower", &Waypoint::jumpPower)
                                              .Add("delayJump", &Waypoint::delayJump)
                                              .Add("typeModulePlace", &Waypoint::typeModulePlace)
                                              .Add("findCenterBetweenHostagesAndEnemies",
                                                   &Waypoint::findCenterBetweenHostagesAndEnemies)
                                              .Add("enemyWaves", &Waypoint::enemyWaves)
                                              .Add("distanceActivateEnemies",
                                                   &Waypoint::distanceActivateEnemies)
                                              .Optional("spawnPoint", &Waypoint::spawnPoint)
                                              .Add("numberWave", &Waypoint::numberWave)
                                              .Optional("previewModule", &Waypoint::previewModule)
                                              .Add("saveCell", &Waypoint::saveCell)
                                              .Check("enemyWaves", CheckWaves)
                                              .Check("numberWave", CheckNumberWave))

// ---- preparation -------------------------------------------------------------------------

void Waypoint::Awake() {
    // Done before the type is looked at, so a preview goes away on points of every type.
    HideModule();
    // Hostages that bound themselves before this Awake keep the point waiting.
    RefreshHostagesFree();
    if (waypointType != Type::Enemy) return;
    // The child is looked up only when the field is empty; an assigned spawn point wins.
    if (!spawnPoint)
        if (Transform* found = transform()->Find("Spawn Point")) spawnPoint = found->gameObject();
    if (!spawnPoint) {
        Log::Line(
            "{}: an enemy point needs a spawn point (the spawnPoint field or a child named "
            "\"Spawn Point\"); its enemies are left out",
            PathOf(*gameObject()));
        return;
    }
    if (typeModulePlace == TypeModulePlace::OnStage) {
        Transform* spawn = spawnPoint->transform();
        if (spawn->childCount() > 0)
            currentModule = spawn->GetChild(0)->gameObject();
        else
            Log::Line("{}: the spawn point holds no module to fight", PathOf(*gameObject()));
    } else {
        // On success or failure to make the module this moves numberWave on, so a point authored
        // at 0 waits with 1 as its next wave.
        SpawnWave(numberWave);
    }
    // Also runs when no module was made: the enemy list then stays empty, and Start's trigger
    // handler takes the point further.
    ActivateWave(*this);
}

void Waypoint::Start() {
    if (waypointType != Type::Enemy) return;
    if (!WaypointsManager::instance) {
        Log::Line("{}: no route to hear its enemies' deaths from", PathOf(*gameObject()));
        return;
    }
    // The event carries deaths from every point of the route; CheckEndWave ignores those of other
    // points.
    WaypointsManager::instance->enemyDead.SubscribeFor(
        this, [this](Waypoint* waypoint, Enemy* enemy) { CheckEndWave(enemy, waypoint); });
    // A point whose first wave could not be made has nobody whose death would end it: it
    // looks at its waves when the fighter heads for it, so the route's count stays in order.
    WaypointsManager::instance->OnWaypointTrigger.SubscribeFor(this, [this](Waypoint* target) {
        if (target == this && enemiesList.empty()) CheckEndWave(nullptr, this);
    });
}

void Waypoint::OnDisable() {
    // Drops a wave still waiting for its delay, so nothing is spawned into a point that has been
    // switched off.
    waveSpawning.Kill();
}

// ---- waves ----------------------------------------------------------------------------------

std::shared_ptr<Prefab> Waypoint::PickTemplate(const EnemyWave& wave) const {
    // A selected module needs no route, so such a wave can be made even where no WaypointsManager
    // exists.
    if (wave.typeSelection == EnemyWave::TypeSelection::Selected) return wave.selectedModule;
    const WaypointsManager* route = WaypointsManager::instance;
    if (!route) {
        Log::Line("{}: a random wave needs a route with module pools", PathOf(*gameObject()));
        return nullptr;
    }
    // Easy is the starting choice, and the two lines below replace it for Medium and Hard.
    const std::vector<std::shared_ptr<Prefab>>* pool = &route->easyEnemyModules;
    if (wave.difficulty == Settings::DifficultyStage::Medium) pool = &route->mediumEnemyModules;
    if (wave.difficulty == Settings::DifficultyStage::Hard) pool = &route->hardEnemyModules;
    if (pool->empty()) {
        Log::Line("{}: the route has no {} modules for a random wave; the wave is skipped",
                  PathOf(*gameObject()),
                  EnumNames<Settings::DifficultyStage>::names.at(size_t(wave.difficulty)));
        return nullptr;
    }
    // The pool's size is the exclusive upper bound: a pool of four gives an index from 0 to 3. The
    // pool is known not to be empty here.
    return (*pool)[size_t(Random::Range(0, int(pool->size())))];
}

// A number out of range or a missing spawn point returns before numberWave moves. From the
// template on, the wave counts as spawned whatever happens.
void Waypoint::SpawnWave(int number) {
    if (number < 0 || number >= int(enemyWaves.size())) {
        Log::Line("{}: there is no wave {} to spawn", PathOf(*gameObject()), number);
        return;
    }
    if (!spawnPoint) {
        Log::Line("{}: no spawn point for wave {}", PathOf(*gameObject()), number);
        return;
    }
    std::shared_ptr<Prefab> templ = PickTemplate(enemyWaves[size_t(number)]);
    // A wave that cannot be made still counts as spawned, so the point's later waves and its
    // end are not held up by it.
    ++numberWave;
    if (!templ || !templ->root()) return;
    Transform* spawn = spawnPoint->transform();
    GameObject* module = Instantiate(*templ, spawn->position(), glm::quat(1, 0, 0, 0), spawn);
    if (!module) return;
    module->transform()->SetPosition(spawn->position());
    currentModule = module;
    // Needs currentModule to be set, and comes before the event so that listeners find the enemies
    // already in their saved places.
    GetEnemySaveSettings();
    if (WaypointsManager::instance) WaypointsManager::instance->onSpawnWave.Raise(this);
}

void Waypoint::ActivateWave(Waypoint& waypoint) {
    if (waypoint.currentModule) waypoint.currentModule->SetActive(true);
    waypoint.AssignEnemies(true);
}

// Registers the module's enemies with the level and can aim lookTarget at their middle: enemies at
// x = 2 and x = 6 give x = 4. Only direct children of the module are looked at, so an enemy nested
// deeper is not counted.
void Waypoint::AssignEnemies(bool refreshLookPosition) {
    glm::vec3 sum(0);
    int count = 0;
    if (currentModule) {
        for (Transform* child : currentModule->transform()->children()) {
            Enemy* enemy = child->gameObject()->GetComponent<Enemy>();
            if (!enemy) continue;
            sum += child->position();
            ++count;
            if (Level::instance) Level::instance->AddEnemyToLevelList(*enemy);
        }
    }
    // Without enemies the target is the world origin, which also avoids a division by zero.
    if (refreshLookPosition) lookTarget = count > 0 ? sum / float(count) : glm::vec3(0);
    AssignClosestEnemiesToWaypoint();
}

// Rebuilds the list from the current module alone, so survivors of an earlier module would be
// lost; KeepWaveEnemies is the one that adds to it. Returns the number listed, or -1 with the list
// untouched when there is no module.
int Waypoint::AssignClosestEnemiesToWaypoint() {
    if (!currentModule) return -1;
    enemiesList.clear();
    for (Transform* child : currentModule->transform()->children())
        if (Enemy* enemy = child->gameObject()->GetComponent<Enemy>())
            enemiesList.emplace_back(enemy);
    return int(enemiesList.size());
}

// A null enemy means nobody died and only asks the point to look at its waves again. With two
// waves of three enemies, the first death leaves two and nothing happens, the second leaves one
// and schedules the next wave, and once that wave is listed the point ends when the list is empty.
void Waypoint::CheckEndWave(Enemy* enemy, Waypoint* waypoint) {
    if (waypoint != this) return;
    // References to enemies destroyed without a reported death are dropped as well, or they would
    // keep the point from ending.
    std::erase_if(enemiesList, [enemy](const Ref<Enemy>& e) { return !e || e.get() == enemy; });
    if (numberWave < int(enemyWaves.size())) {
        // The next wave is called with one enemy still standing. If that one dies during the
        // delay, the active tween keeps the wave from being scheduled twice and the point from
        // ending early.
        if (enemiesList.size() > 1 || waveSpawning.IsActive()) return;
        // A module placed on the stage is not followed by spawned ones, so such a point goes on to
        // the end check below even with waves listed.
        if (typeModulePlace != TypeModulePlace::OnStage) {
            waveSpawning = Tweens::DelayedCall(
                               kNextWaveDelay,
                               [this] {
                                   // Cleared first, because CheckEndWave below returns while a
                                   // wave is pending; a wave that failed could then never lead to
                                   // the next.
                                   waveSpawning = Tween();
                                   SpawnWave(numberWave);
                                   // Adds to the list instead of rebuilding it, so a survivor of
                                   // the wave before still has to be beaten. It must follow
                                   // SpawnWave, which sets the module it reads.
                                   KeepWaveEnemies();
                                   // A wave that could not be made leaves nobody to die:
                                   // the point goes on to its next wave or ends now.
                                   if (enemiesList.empty()) CheckEndWave(nullptr, this);
                               },
                               true)
                               .SetLink(this);
            return;
        }
    }
    if (!enemiesList.empty()) return;
    // Deaths after the end (enemies of a later, unregistered wave) leave the route's count be.
    if (endWaves) return;
    // Set before the route's counter is raised, so each point adds to it at most once.
    endWaves = true;
    if (WaypointsManager::instance) ++WaypointsManager::instance->numberEnemyWaypoint;
}

// Lists the living enemies of the current module beside those already listed, and tells the level
// about the new ones only.
void Waypoint::KeepWaveEnemies() {
    if (!currentModule) return;
    for (Transform* child : currentModule->transform()->children()) {
        Enemy* enemy = child->gameObject()->GetComponent<Enemy>();
        // After a wave that could not be made the module is still the last one, listed already.
        if (!enemy || enemy->dead ||
            std::find(enemiesList.begin(), enemiesList.end(), enemy) != enemiesList.end())
            continue;
        enemiesList.emplace_back(enemy);
        if (Level::instance) Level::instance->AddEnemyToLevelList(*enemy);
    }
}

// ---- saved arrangements ---------------------------------------------------------------------

void Waypoint::GetEnemySaveSettings() {
    const auto& saves = saveCell.enemySaves;
    Log::Line("{}: save cell of {} enemies", PathOf(*gameObject()), saves.size());
    if (saves.empty() || !currentModule) return;
    const auto& children = currentModule->transform()->children();
    // An arrangement saved for a smaller module places the enemies it knows of.
    const size_t count = std::min(children.size(), saves.size());
    // Saves and children are matched by position, and a child without an Enemy takes up a place
    // too. With three saves and five children the first three are moved and the other two stay as
    // the module has them.
    for (size_t i = 0; i < count; ++i) {
        const EnemySaveSettings& save = saves[i];
        Transform* child = children[i];
        child->SetPosition(save.position);
        child->SetEulerAngles(save.eulerAngels);
        Enemy* enemy = child->gameObject()->GetComponent<Enemy>();
        if (!enemy) continue;
        enemy->animationType = save.animationType;
        enemy->withBat = save.enableWeapon;
        enemy->mainHand = save.mainHand;
        // A saved speed of 0 counts as not set and becomes 1, so the enemy does not stand frozen;
        // 0.5 stays 0.5. The animation speed follows the same rule.
        enemy->moveSpeedCoeff = save.moveSpeed == 0 ? 1 : save.moveSpeed;
        enemy->animSpeedCoeff = save.animSpeed == 0 ? 1 : save.animSpeed;
    }
    Log::Line("save apply !");
}

float Waypoint::DistanceToPlayer() const {
    const User* user = User::instance;
    // With no fighter the distance is infinite, so a test for being within some range fails
    // without a special case.
    if (!user || !user->fighter) return std::numeric_limits<float>::infinity();
    // Measured from where the enemies appear when there is a spawn point, otherwise from the point
    // itself.
    const Transform* from = spawnPoint ? spawnPoint->transform() : transform();
    return glm::distance(from->position(), user->fighter->transform()->position());
}

// ---- hostages -------------------------------------------------------------------------------

void Waypoint::BindHostage(Hostage& hostage) {
    // A hostage may bind itself more than once and is still listed once.
    if (std::find(hostages.begin(), hostages.end(), &hostage) == hostages.end())
        hostages.emplace_back(&hostage);
    RefreshHostagesFree();
}

// Takes no hostage and reads isSaved of them all, so the flag has to be set on the freed one
// before this call.
void Waypoint::HostageFreed() {
    RefreshHostagesFree();
}

// A point with no hostages counts as free, since all_of is true for an empty list. With two bound
// and one saved the result is false.
void Waypoint::RefreshHostagesFree() {
    // A hostage that no longer exists can never be freed, so it holds nobody up.
    isHostagesFree = std::all_of(hostages.begin(), hostages.end(),
                                 [](const Ref<Hostage>& h) { return !h || h->isSaved; });
}

// ---- authoring ------------------------------------------------------------------------------

void Waypoint::SaveSettingsModule() {
    if (!previewModule) {
        Log::Warning("preview module == null !");
        return;
    }
    auto& saves = saveCell.enemySaves;
    // The new arrangement replaces the old one; without this, old entries would keep the first
    // places and be the ones applied.
    saves.clear();
    for (Transform* child : previewModule->transform()->children()) {
        // Made for every child, with an Enemy or not, so that an entry's index stays the child's
        // index when GetEnemySaveSettings pairs them again.
        EnemySaveSettings save;
        save.position = child->position();
        save.eulerAngels = child->localEulerAngles();
        if (const Enemy* enemy = child->gameObject()->GetComponent<Enemy>()) {
            save.enableWeapon = enemy->withBat;
            save.animationType = enemy->animationType;
            save.mainHand = enemy->mainHand;
            save.moveSpeed = enemy->moveSpeedCoeff;
            save.animSpeed = enemy->animSpeedCoeff;
        }
        saves.push_back(save);
    }
    Log::Line("Save settings for {} enemies.", saves.size());
}

void Waypoint::DeleteSettingsModule() {
    saveCell.enemySaves.clear();
    // Has to come before the reference is cleared, as DestroyPreview finds the object through it.
    DestroyPreview();
    previewModule = nullptr;
    Log::Line("Delete settings !");
}

// Removes only the preview object; the saved arrangement stays, since spawned waves are placed by
// it.
void Waypoint::HideModule() {
    DestroyPreview();
}

void Waypoint::DestroyPreview() {
    if (!previewModule) return;
    // Switched off at once so its enemies never start or count; the object goes at frame end.
    previewModule->SetActive(false);
    Destroy(previewModule.get());
}

}  // namespace br
