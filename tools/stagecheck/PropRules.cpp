// The rules of one stage's barrels, glass and armour; see PropRules.h for what they ask.

#include "PropRules.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "combat/ExplosionItem.h"
#include "enemies/Enemy.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/content/Prefab.h"
#include "platform/object/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "stages/Catalogue.h"
#include "traps/BreakObject.h"

namespace stagecheck {

using br::Collider;
using br::Enemy;
using br::ExplosionItem;

namespace {

// A barrel counts as on the floor when the floor is this close under its foot (it settles on
// the floor below it when it appears).
constexpr float kOnFloor = 0.1f;
// A barrel is by a fight when it stands within this of the fight's ground, as a button is.
constexpr float kBesideFight = 5;
// The least stretch of an enemy's walk a barrel's blast must cover to be worth its place: an
// enemy walking at its pace spends about a second in it.
constexpr float kCoveredStretch = 1;

// A pane crosses a walk when the walk's line passes through it: within half the spacing the walk
// is probed at, so a thin pane cannot slip between two probes. A body that only brushes a pane's
// edge with its side is not walking through it.
constexpr float kPaneCrossing = kPathStep / 2;

// How much of the walk passes within `radius` of `centre`: the blast kills what its sphere
// overlaps, so the body's middle counts, widened by the body's girth.
float CoveredLength(const EnemyPath& path, glm::vec3 centre, float radius) {
    const auto covered = [&](glm::vec3 feet) {
        const glm::vec3 body = feet + glm::vec3(0, (path.bottom + path.top) * 0.5f, 0);
        return glm::distance(body, centre) <= radius + path.radius;
    };
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        const int steps = std::max(1, int(std::ceil(glm::distance(a, b) / kPathStep)));
        const float step = glm::distance(a, b) / float(steps);
        for (int k = 1; k <= steps; ++k)
            if (covered(glm::mix(a, b, (float(k) - 0.5f) / float(steps)))) length += step;
    }
    return length;
}

}  // namespace

PropRules::PropRules(std::string label, br::GameObject& stage, const std::vector<Fight>& fights,
                     EnemyPath fighterRun, float gunHeight, std::vector<std::string>& lines)
    : label_(std::move(label)),
      root_(*stage.transform()),
      fights_(fights),
      fighterRun_(std::move(fighterRun)),
      gunHeight_(gunHeight),
      lines_(lines) {}

void PropRules::Run() {
    for (const ExplosionItem* barrel :
         root_.gameObject()->GetComponentsInChildren<ExplosionItem>(true))
        CheckBarrel(*barrel);
    CheckPanes();
    CheckArmour();
}

// On the floor, hit by the beam from a fight it stands by, and its blast across a walk of that
// fight. The line for a barrel out of every beam names what stops the beam from the nearest
// standing point.
void PropRules::CheckBarrel(const ExplosionItem& barrel) {
    const std::string name = Name(barrel.transform());
    const glm::vec3 foot = barrel.transform()->position();
    br::RaycastHit floor;
    br::Physics::SyncTransforms();
    if (!br::Physics::Raycast(foot + glm::vec3(0, kOnFloor, 0), glm::vec3(0, -1, 0), floor,
                              2 * kOnFloor, br::Layers::GetMask({"Floor"})))
        Fail("barrel \"{}\" does not stand on the floor at {}", name, Point(foot));

    Box body;
    for (const Collider* c : barrel.gameObject()->GetComponentsInChildren<Collider>())
        if (!c->isTrigger) body.Add(WorldBox(*c));
    if (body.empty()) {
        Fail("barrel \"{}\" has no collider the beam can hit", name);
        return;
    }
    std::vector<const Fight*> served;
    std::string nearestMiss;
    float nearest = std::numeric_limits<float>::max();
    bool beside = false;
    for (const Fight& fight : fights_) {
        if (FlatDistanceToStretch(foot, fight.stand->position(), fight.spawn) > kBesideFight)
            continue;
        beside = true;
        const glm::vec3 gun = fight.stand->position() + glm::vec3(0, gunHeight_, 0);
        const std::string miss = BeamMiss(barrel, gun, body.centre(), root_);
        if (miss.empty()) {
            served.push_back(&fight);
        } else if (const float d = glm::distance(gun, body.centre()); d < nearest) {
            nearest = d;
            nearestMiss = fmt::format("from \"{}\": {}", Name(fight.stand), miss);
        }
    }
    if (!beside) {
        Fail(
            "barrel \"{}\" is by no fight: it stands over {:.0f} m from where every fight's "
            "enemies walk",
            name, kBesideFight);
        return;
    }
    if (served.empty()) {
        Fail("barrel \"{}\" cannot be hit {}", name, nearestMiss);
        return;
    }
    for (const Fight* fight : served)
        for (const EnemyPath& path : fight->paths)
            if (CoveredLength(path, body.centre(), barrel.explosionRadius) >= kCoveredStretch)
                return;
    Fail("barrel \"{}\" blasts no stretch of an enemy's path within its radius of {:.1f} m", name,
         barrel.explosionRadius);
}

// A pane's model holds the colliders that stop bodies until it breaks.
void PropRules::CheckPanes() {
    for (const br::BreakObject* pane :
         root_.gameObject()->GetComponentsInChildren<br::BreakObject>(true)) {
        if (pane->isBreak || !pane->model) continue;
        const std::string name = Name(pane->transform());
        const auto colliders = pane->model->GetComponentsInChildren<Collider>();
        const auto crosses = [&](EnemyPath path) {
            path.radius = kPaneCrossing;
            return std::ranges::any_of(
                colliders, [&](const Collider* c) { return !c->isTrigger && Touches(*c, path); });
        };
        if (crosses(fighterRun_)) Fail("pane \"{}\" stands across the fighter's run", name);
        for (const Fight& fight : fights_)
            for (const EnemyPath& path : fight.paths)
                if (crosses(path)) {
                    Fail("pane \"{}\" stands across the path of enemy \"{}\"", name, path.enemy);
                    break;
                }
    }
}

// The enemies placed in the stage and those of every module its waves may bring, each module
// once.
void PropRules::CheckArmour() {
    for (const Enemy* enemy : root_.gameObject()->GetComponentsInChildren<Enemy>(true))
        CheckArmourOf(*enemy, Name(enemy->transform()));
    std::set<const br::Prefab*> modules;
    const auto checkModule = [&](const std::shared_ptr<br::Prefab>& module) {
        if (!module || !module->root() || !modules.insert(module.get()).second) return;
        const br::Transform* root = module->root()->transform();
        for (const Enemy* enemy : module->root()->GetComponentsInChildren<Enemy>(true))
            CheckArmourOf(*enemy, module->root()->name + "/" + PathBelow(root, enemy->transform()));
    };
    for (const br::WaypointsManager* route :
         root_.gameObject()->GetComponentsInChildren<br::WaypointsManager>(true)) {
        for (const auto* pool :
             {&route->easyEnemyModules, &route->mediumEnemyModules, &route->hardEnemyModules})
            for (const auto& module : *pool)
                checkModule(module);
        for (const br::Ref<br::Waypoint>& w : route->waypoints)
            if (w)
                for (const auto& wave : w->enemyWaves)
                    checkModule(wave.selectedModule);
    }
}

// The bounds are the generator's, so a stage it writes and one edited by hand are held to the
// same.
void PropRules::CheckArmourOf(const Enemy& enemy, const std::string& name) {
    const auto check = [&](bool worn, int strength, int most, const char* piece) {
        if (worn && (strength < stagegen::kLeastArmorStrength || strength > most))
            Fail("enemy \"{}\" wears a {} of strength {}, outside {} to {}", name, piece, strength,
                 stagegen::kLeastArmorStrength, most);
    };
    check(enemy.withHelmet, enemy.helmetStrenght, stagegen::kMostHelmetStrength, "helmet");
    check(enemy.withShield, enemy.shieldStrenght, stagegen::kMostShieldStrength, "shield");
}

}  // namespace stagecheck
