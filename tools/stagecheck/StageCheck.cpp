// The checks of one instantiated stage on its navigation mesh, and the checker that puts each
// stage in the game scene, builds its mesh and runs them.
//
// Sections:
//   Mesh      the questions asked of the navigation mesh
//   Route     waypoints on the mesh, the walk and the jumps
//   Enemies   what each enemy goes for, whether it gets there, and the walk of each fight
//   Finish    the finish platform and the helicopter
//   Checker   instantiating, building the mesh, stepping frames, then the props' and the traps'
//             rules

#include "StageCheck.h"

#include "Fight.h"
#include "PropRules.h"
#include "TrackRules.h"
#include "TrapRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "combat/Fighter.h"
#include "combat/WeaponHandler.h"
#include "core/User.h"
#include "enemies/AI.h"
#include "enemies/Enemy.h"
#include "enemies/Helicopter.h"
#include "enemies/Hostage.h"
#include "level/Stage.h"
#include "level/StageManager.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/app/Engine.h"
#include "platform/content/Prefab.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Log.h"

namespace stagecheck {

using br::GameObject;
using br::NavMesh;
using br::NavMeshHit;
using br::NavMeshPath;
using br::Transform;
using br::Waypoint;

namespace {

// ---- Mesh -----------------------------------------------------------------------------------

// How far a point may lie from the mesh and still count as on it: the mesh keeps an agent's
// radius (0.5) back from every ledge, so a point at a platform's edge is up to that far off.
constexpr float kNearMesh = 1.0f;
// The straight run between two waypoints is probed at this spacing.
constexpr float kProbeStep = 0.5f;
// A stage whose mesh takes longer than this to build is reported, not waited for.
constexpr std::chrono::seconds kBuildBound{20};
// The frames a stage is given to wake and start before it is checked.
constexpr int kSettleFrames = 2;
// A hunter strikes a hostage from this close.
constexpr float kHostageStop = 1.35f;

std::optional<glm::vec3> OnMesh(glm::vec3 point) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(point, hit, kNearMesh, NavMesh::AllAreas)) return std::nullopt;
    return hit.position;
}

float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// True when a walker from `from` gets to `to`, or within `stop` of it (an enemy strikes from
// its stop distance, so a path that ends that close is as good as one that arrives).
bool Walks(glm::vec3 from, glm::vec3 to, float stop = 0, NavMeshPath* walked = nullptr) {
    NavMeshPath path;
    if (!NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path) || path.corners.empty())
        return false;
    const bool arrives = path.status == br::NavMeshPathStatus::PathComplete ||
                         (path.status == br::NavMeshPathStatus::PathPartial && stop > 0 &&
                          Flat(path.corners.back(), to) <= stop);
    if (arrives && walked) *walked = std::move(path);
    return arrives;
}

// The corners of a walk up to where the walker halts: the first point of it within `stop` of
// the target (flat), as an enemy stops there to strike.
std::vector<glm::vec3> UntilStop(const std::vector<glm::vec3>& corners, glm::vec3 to, float stop) {
    if (corners.empty()) return {};
    std::vector<glm::vec3> walked{corners.front()};
    if (stop > 0 && Flat(corners.front(), to) <= stop) return walked;
    for (size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 from = walked.back(), corner = corners[i];
        if (stop > 0 && Flat(corner, to) <= stop) {
            const int steps = std::max(1, int(std::ceil(glm::distance(from, corner) / 0.1f)));
            for (int k = 1; k <= steps; ++k) {
                const glm::vec3 p = glm::mix(from, corner, float(k) / float(steps));
                if (Flat(p, to) <= stop) {
                    walked.push_back(p);
                    return walked;
                }
            }
        }
        walked.push_back(corner);
    }
    return walked;
}

// The fighter runs straight at the next waypoint, so the whole segment must lie over the mesh,
// not just be joined by some path round. Returns the first probe that misses it.
std::optional<glm::vec3> LeavesMesh(glm::vec3 from, glm::vec3 to) {
    const float length = glm::distance(from, to);
    const int steps = std::max(1, int(std::ceil(length / kProbeStep)));
    for (int i = 1; i < steps; ++i) {
        const glm::vec3 probe = glm::mix(from, to, float(i) / float(steps));
        if (!OnMesh(probe)) return probe;
    }
    return std::nullopt;
}

// ---- the rules of one stage -----------------------------------------------------------------

class Rules {
public:
    Rules(std::string label, GameObject& stage, std::vector<std::string>& lines)
        : label_(std::move(label)), root_(*stage.transform()), lines_(lines) {}

    void Run() {
        auto managers = root_.gameObject()->GetComponentsInChildren<br::WaypointsManager>(true);
        if (managers.empty()) {
            Fail("the stage has no route");
            Fail("the route has no finish");
            return;
        }
        manager_ = managers.front();
        for (const br::Ref<Waypoint>& w : manager_->waypoints)
            if (w) route_.push_back(w.get());
        for (br::Hostage* h : root_.gameObject()->GetComponentsInChildren<br::Hostage>())
            hostages_.push_back(h);
        for (const Waypoint* w : route_)
            if (w->waypointType == Waypoint::Type::Enemy)
                fights_.push_back(
                    {w,
                     Stand(w)->transform(),
                     (w->spawnPoint ? w->spawnPoint->transform() : w->transform())->position(),
                     {}});
        CheckRoute();
        CheckWaves();
        CheckPlacedEnemies();
        CheckFinish();
    }

    // Every fight of the route with the walks of its enemies, once Run has gone.
    const std::vector<Fight>& fights() const { return fights_; }

    // The fighter's run from waypoint to waypoint, made with `body`'s girth and height.
    EnemyPath FighterRun(EnemyPath body) const {
        body.enemy = "the fighter";
        body.corners.clear();
        for (const Waypoint* w : route_)
            body.corners.push_back(w->transform()->position());
        return body;
    }

private:
    template <class... A>
    void Fail(fmt::format_string<A...> f, A&&... args) {
        lines_.push_back(label_ + ": " + fmt::format(f, std::forward<A>(args)...));
    }

    std::string Name(const Transform* t) const { return PathBelow(&root_, t); }
    std::string Name(const Waypoint* w) const { return Name(w->transform()); }

    // ---- Route ------------------------------------------------------------------------------

    void CheckRoute() {
        onMesh_.assign(route_.size(), std::nullopt);
        for (size_t i = 0; i < route_.size(); ++i) {
            onMesh_[i] = OnMesh(route_[i]->transform()->position());
            // A waypoint jumped to gets its own line below, naming where the jump starts.
            if (!onMesh_[i] && !(i > 0 && route_[i]->isJump))
                Fail("waypoint \"{}\" is off the navigation mesh", Name(route_[i]));
        }
        for (size_t i = 1; i < route_.size(); ++i) {
            const Waypoint& from = *route_[i - 1];
            const Waypoint& to = *route_[i];
            if (to.isJump) {
                if (!onMesh_[i])
                    Fail(
                        "waypoint \"{}\" cannot be reached from \"{}\": the jump lands off the "
                        "navigation mesh",
                        Name(&to), Name(&from));
                continue;
            }
            if (!onMesh_[i - 1] || !onMesh_[i]) continue;  // said above
            if (!Walks(*onMesh_[i - 1], *onMesh_[i])) {
                Fail(
                    "waypoint \"{}\" cannot be reached from \"{}\": no path on the navigation "
                    "mesh",
                    Name(&to), Name(&from));
            } else if (auto gap =
                           LeavesMesh(from.transform()->position(), to.transform()->position())) {
                Fail(
                    "waypoint \"{}\" cannot be reached from \"{}\": the straight run leaves the "
                    "navigation mesh at {}",
                    Name(&to), Name(&from), Point(*gap));
            }
        }
    }

    // ---- Enemies ----------------------------------------------------------------------------

    int RouteIndex(const Waypoint* w) const {
        for (size_t i = 0; i < route_.size(); ++i)
            if (route_[i] == w) return int(i);
        return -1;
    }

    // Where the fighter stands while a waypoint's enemies come: it waits where it is (at the
    // waypoint before) until the waves are beaten, and only then walks on.
    const Waypoint* Stand(const Waypoint* w) const {
        const int i = RouteIndex(w);
        return i > 0 ? route_[size_t(i - 1)] : w;
    }

    const Waypoint* NearestWaypoint(glm::vec3 p) const {
        const Waypoint* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const Waypoint* w : route_) {
            const float d = glm::distance(w->transform()->position(), p);
            if (d < bestDistance) bestDistance = d, best = w;
        }
        return best;
    }

    static const Waypoint* Enclosing(const Transform* t) {
        for (t = t->parent(); t; t = t->parent())
            if (const auto* w = t->gameObject()->GetComponent<Waypoint>()) return w;
        return nullptr;
    }

    struct Walker {
        std::string name;
        glm::vec3 position;
        const br::Enemy* enemy;  // its body
        const br::AI* ai;        // the flags that pick its target; none: a chaser
        const Waypoint* home;    // the waypoint it belongs to
        glm::vec3 wanderCentre;  // where a runner runs about
    };

    void CheckWalker(const Walker& e) {
        if (e.ai && e.ai->isStatic) return;  // it never moves
        const auto from = OnMesh(e.position);
        if (!from) {
            Fail("enemy \"{}\" stands off the navigation mesh at {}", e.name, Point(e.position));
            return;
        }
        if (e.ai && e.ai->chaoticRun) {
            if (!Walk(e, *from, e.wanderCentre, br::AI::kFighterStopDistance))
                Fail("enemy \"{}\" cannot reach the ground it runs about on", e.name);
            return;
        }
        if (e.ai && e.ai->findHostage) {
            // A hunter goes for the nearest hostage; with none left, or with hostages switched
            // off in the settings, for the fighter like a chaser.
            const br::Hostage* nearest = nullptr;
            float best = std::numeric_limits<float>::max();
            for (const br::Hostage* h : hostages_) {
                const float d = glm::distance(h->transform()->position(), e.position);
                if (d < best) best = d, nearest = h;
            }
            if (nearest) {
                const auto to = OnMesh(nearest->transform()->position());
                if (!to || !Walk(e, *from, *to, kHostageStop))
                    Fail("enemy \"{}\" cannot reach the hostage \"{}\"", e.name,
                         Name(nearest->transform()));
            }
        }
        const Waypoint* stand = e.home ? Stand(e.home) : nullptr;
        const auto to = stand ? OnMesh(stand->transform()->position()) : std::nullopt;
        if (!to) return;  // the waypoint's own line says why
        if (!Walk(e, *from, *to, br::AI::kFighterStopDistance))
            Fail("enemy \"{}\" cannot reach the fighter", e.name);
    }

    // Whether the walker gets from `from` to `to`; a walk that does is kept with its fight,
    // for the traps that must strike across it.
    bool Walk(const Walker& e, glm::vec3 from, glm::vec3 to, float stop) {
        NavMeshPath path;
        if (!Walks(from, to, stop, &path)) return false;
        for (Fight& fight : fights_)
            if (fight.waypoint == e.home)
                fight.paths.push_back(WalkOf(e, UntilStop(path.corners, to, stop)));
        return true;
    }

    // The body a walk is made with: the enemy's capsule, or the classic enemy's size where it
    // has none.
    static EnemyPath WalkOf(const Walker& e, std::vector<glm::vec3> corners) {
        EnemyPath walk{e.name, std::move(corners), 0.2f, 0.08f, 1.28f};
        const auto* body =
            e.enemy && e.enemy->enemyCollider
                ? dynamic_cast<const br::CapsuleCollider*>(e.enemy->enemyCollider.get())
                : nullptr;
        if (body) {
            walk.radius = body->radius;
            walk.bottom = body->center.y - body->height * 0.5f;
            walk.top = body->center.y + body->height * 0.5f;
        }
        return walk;
    }

    static const br::AI* AIOf(const br::Enemy& enemy) {
        auto ais = enemy.gameObject()->GetComponentsInChildren<br::AI>(true);
        return ais.empty() ? nullptr : ais.front();
    }

    const std::vector<std::shared_ptr<br::Prefab>>& Pool(br::Settings::DifficultyStage d) const {
        switch (d) {
            case br::Settings::DifficultyStage::Easy:
                return manager_->easyEnemyModules;
            case br::Settings::DifficultyStage::Medium:
                return manager_->mediumEnemyModules;
            default:
                return manager_->hardEnemyModules;
        }
    }

    // Every module each wave of a spawning waypoint may bring, placed as the waypoint would
    // place it: at the spawn point with no turn, then moved by the saved arrangement, if any.
    void CheckWaves() {
        for (const Waypoint* w : route_) {
            if (w->waypointType != Waypoint::Type::Enemy ||
                w->typeModulePlace != Waypoint::TypeModulePlace::Spawn)
                continue;
            if (!w->spawnPoint) {
                Fail("waypoint \"{}\" has no spawn point for its waves", Name(w));
                continue;
            }
            for (size_t n = 0; n < w->enemyWaves.size(); ++n) {
                const auto& wave = w->enemyWaves[n];
                const std::string prefix = fmt::format("{}/Wave {}", Name(w), n);
                if (wave.typeSelection == Waypoint::EnemyWave::TypeSelection::Selected) {
                    if (!wave.selectedModule || !wave.selectedModule->root())
                        Fail("waypoint \"{}\": wave {} has no module", Name(w), n);
                    else
                        CheckModule(*w, *wave.selectedModule, prefix);
                    continue;
                }
                const auto& pool = Pool(wave.difficulty);
                if (pool.empty())
                    Fail("waypoint \"{}\": wave {} draws from an empty pool", Name(w), n);
                for (const auto& module : pool)
                    if (module && module->root())
                        CheckModule(*w, *module,
                                    fmt::format("{} ({})", prefix, module->root()->name));
            }
        }
    }

    void CheckModule(const Waypoint& w, const br::Prefab& module, const std::string& prefix) {
        const Transform& root = *module.root()->transform();
        const glm::vec3 spawn = w.spawnPoint->transform()->position();
        const auto& saves = w.saveCell.enemySaves;
        const auto& children = root.children();
        for (const br::Enemy* enemy : module.root()->GetComponentsInChildren<br::Enemy>(true)) {
            const Transform* t = enemy->transform();
            glm::vec3 at = spawn + root.localScale() * root.InverseTransformPoint(t->position());
            const auto child = std::find(children.begin(), children.end(), t);
            if (child != children.end() && size_t(child - children.begin()) < saves.size())
                at = saves[size_t(child - children.begin())].position;
            CheckWalker({prefix + "/" + PathBelow(&root, t), at, enemy, AIOf(*enemy), &w, spawn});
        }
    }

    // Enemies already in the stage: modules placed on it, and any enemy outside a module. The
    // first wave a spawning waypoint made when it woke is one of the modules checked above.
    void CheckPlacedEnemies() {
        for (const br::Enemy* enemy :
             root_.gameObject()->GetComponentsInChildren<br::Enemy>(true)) {
            const Transform* t = enemy->transform();
            const Waypoint* home = Enclosing(t);
            if (home && home->waypointType == Waypoint::Type::Enemy &&
                home->typeModulePlace == Waypoint::TypeModulePlace::Spawn && home->spawnPoint &&
                t->IsChildOf(*home->spawnPoint->transform()))
                continue;
            if (!home || RouteIndex(home) < 0) home = NearestWaypoint(t->position());
            const glm::vec3 centre = home && home->spawnPoint
                                         ? home->spawnPoint->transform()->position()
                                         : t->position();
            CheckWalker({Name(t), t->position(), enemy, AIOf(*enemy), home, centre});
        }
    }

    // ---- Finish -----------------------------------------------------------------------------

    void CheckFinish() {
        // The last three waypoints are the finish platform's: the first of them starts the
        // finish, the last strikes the pose.
        const size_t count = route_.size();
        bool finish = count >= 3;
        for (size_t i = count >= 3 ? count - 3 : 0; finish && i < count; ++i)
            finish = route_[i]->waypointType == Waypoint::Type::Finish;
        if (!finish) Fail("the route has no finish");

        auto helicopters = root_.gameObject()->GetComponentsInChildren<br::Helicopter>(true);
        if (helicopters.empty()) {
            Fail("the stage has no helicopter");
            return;
        }
        const br::Helicopter& heli = *helicopters.front();
        const std::string heliName = Name(heli.transform());
        const glm::vec3 landed =
            heli.transform()->position() - glm::vec3(0, br::Helicopter::kLandDrop, 0);
        if (!OnMesh(landed))
            Fail("helicopter \"{}\" lands off the navigation mesh at {}", heliName, Point(landed));
        const int side = heli.parentTpPoints ? heli.parentTpPoints->childCount() : 0;
        const int walk = heli.parentHsPoints ? heli.parentHsPoints->childCount() : 0;
        if (side < 2)
            Fail("helicopter \"{}\" has {} points where the hostages appear (2 are needed)",
                 heliName, side);
        if (walk < 4) {
            Fail("helicopter \"{}\" has {} points the hostages run to (4 are needed)", heliName,
                 walk);
            return;
        }
        if (!finish) return;
        // The saved hostages board from the last walk point but one, which must be on the
        // platform the route ends on.
        const Transform* boarding = heli.parentHsPoints->children()[size_t(walk - 2)];
        const Waypoint& first = *route_[count - 3];
        const auto from = OnMesh(first.transform()->position());
        const auto to = OnMesh(boarding->position());
        if (from && (!to || !Walks(*from, *to)))
            Fail("hostage point \"{}\" cannot be reached from \"{}\"", Name(boarding),
                 Name(&first));
    }

    std::string label_;
    const Transform& root_;
    std::vector<std::string>& lines_;
    const br::WaypointsManager* manager_ = nullptr;
    std::vector<const Waypoint*> route_;
    std::vector<std::optional<glm::vec3>> onMesh_;
    std::vector<const br::Hostage*> hostages_;
    std::vector<Fight> fights_;
};

}  // namespace

// ---- Checker --------------------------------------------------------------------------------

StageChecker::StageChecker(br::Engine& engine) : engine_(engine) {}

StageChecker::~StageChecker() {
    RemoveStage();
}

br::Result<void> StageChecker::Prepare() {
    br::SceneManager::LoadScene("Game");
    engine_.Step();
    if (!engine_.scenes().lastError().empty()) return br::Error{engine_.scenes().lastError()};
    if (!br::User::instance) return br::Error{"the game scene has no game manager"};
    // Buttons are aimed at from the fighter's gun, as it stands in the game scene.
    const br::Fighter* fighter = br::User::instance->fighter.get();
    const br::WeaponHandler* hands = fighter ? fighter->weaponHandler.get() : nullptr;
    if (!hands || !hands->weaponBulletStart)
        return br::Error{"the game scene's fighter has no gun to aim from"};
    gunHeight_ = hands->weaponBulletStart->position().y - fighter->transform()->position().y;
    if (const auto* body = fighter->GetComponent<br::CapsuleCollider>()) {
        fighterBody_.radius = body->radius;
        fighterBody_.bottom = body->center.y - body->height * 0.5f;
        fighterBody_.top = body->center.y + body->height * 0.5f;
    }
    // The stage the game chose for its first level makes way for the ones under check.
    if (br::StageManager* manager = br::User::instance->stageManager.get())
        if (manager->currentStage) br::DestroyImmediate(manager->currentStage->gameObject());
    return {};
}

void StageChecker::RemoveStage() {
    if (stage_) br::DestroyImmediate(stage_);
    stage_ = nullptr;
}

br::Result<GameObject*> StageChecker::Instantiate(const br::Prefab& stage) {
    RemoveStage();
    if (!stage.root()) return br::Error{"the template has no root object"};
    stage_ = br::Instantiate(stage);
    if (!stage_) return br::Error{"the template could not be instantiated"};
    stage_->name = stage.root()->name;
    for (int i = 0; i < kSettleFrames; ++i)
        engine_.Step();
    return stage_;
}

br::Result<std::vector<std::string>> StageChecker::Check(const StageEntry& entry) {
    auto prefab = LoadStage(entry);
    if (!prefab) return br::Error{prefab.error()};
    auto made = Instantiate(*prefab.value());
    if (!made) return br::Error{entry.label + ": " + made.error()};
    GameObject& stage = *made.value();

    std::vector<std::string> lines;
    // Before the mesh, which is built from the floor the tracks laid.
    TrackRules(entry.label, stage, lines).Run();
    auto surfaces = stage.GetComponentsInChildren<br::NavMeshSurface>(true);
    if (surfaces.empty()) {
        lines.push_back(entry.label + ": the stage has no navigation surface");
        return lines;
    }
    br::NavMeshSurface& surface = *surfaces.front();
    // A build that fails says why in the log, as "<surface>: <reason>"; the line carries it.
    std::string why;
    const std::string prefix = surface.name() + ": ";
    const int listening = br::Log::AddListener([&](std::string_view line) {
        if (line.starts_with("Warning: ")) line.remove_prefix(std::string_view("Warning: ").size());
        if (why.empty() && line.starts_with(prefix)) why = line.substr(prefix.size());
    });
    if (!surface.navMeshData() && !surface.isBuilding()) {
        surface.BuildNavMesh();
        ++buildsStarted_;
    }
    // The mesh is built on a worker thread and put in use by the surface's Update.
    const auto start = std::chrono::steady_clock::now();
    while (surface.isBuilding() && std::chrono::steady_clock::now() - start < kBuildBound)
        engine_.Step();
    br::Log::RemoveListener(listening);
    if (surface.isBuilding() || !surface.navMeshData()) {
        lines.push_back(entry.label + (surface.isBuilding()
                                           ? ": the navigation mesh did not build in time"
                                           : ": the navigation mesh did not build: " + why));
        return lines;
    }
    Rules rules(entry.label, stage, lines);
    rules.Run();
    // The props first: a trap's run may break a pane or kill the enemies a barrel waits for.
    PropRules(entry.label, stage, rules.fights(), rules.FighterRun(fighterBody_), gunHeight_, lines)
        .Run();
    TrapRules(
        entry.label, stage, rules.fights(), gunHeight_, [this] { engine_.Step(); }, lines)
        .Run();
    return lines;
}

}  // namespace stagecheck
