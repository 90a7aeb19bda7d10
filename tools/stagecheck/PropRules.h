#pragma once
// The rules a stage's barrels, glass and armour keep, checked on the instantiated stage after
// its route and its enemies:
//
//   - each barrel (`ExplosionItem`) stands on the floor, is the first thing the beam meets from
//     where the fighter stands for a fight it stands by, and its `explosionRadius` covers a
//     stretch of the walk of an enemy of such a fight;
//   - no intact pane (`BreakObject`) crosses an enemy's walk or the fighter's run between two
//     waypoints (the line of the walk passes through it): both would pass through it;
//   - every helmet and shield an enemy wears has a strength within the bounds the stage
//     generator keeps (stages/Catalogue.h).
//
// Lines name the stage and the object, as the stage's other rules do, e.g.
//   Classic/Stage 9: barrel "Props/Barrel 1" cannot be hit from "Waypoints/Waypoint 3":
//   "Decor/Rock 2" is in the way

#include <string>
#include <vector>

#include "Fight.h"

namespace br {
class Enemy;
class ExplosionItem;
class WaypointsManager;
}  // namespace br

namespace stagecheck {

class PropRules {
public:
    // `fighterRun` is the fighter's run along the route, with its body.
    PropRules(std::string label, br::GameObject& stage, const std::vector<Fight>& fights,
              EnemyPath fighterRun, float gunHeight, std::vector<std::string>& lines);

    void Run();

private:
    void CheckBarrel(const br::ExplosionItem& barrel);
    void CheckPanes();
    void CheckArmour();
    void CheckArmourOf(const br::Enemy& enemy, const std::string& name);

    template <class... A>
    void Fail(fmt::format_string<A...> f, A&&... args) {
        lines_.push_back(label_ + ": " + fmt::format(f, std::forward<A>(args)...));
    }
    std::string Name(const br::Transform* t) const { return PathBelow(&root_, t); }

    std::string label_;
    const br::Transform& root_;
    const std::vector<Fight>& fights_;
    EnemyPath fighterRun_;
    float gunHeight_;
    std::vector<std::string>& lines_;
};

}  // namespace stagecheck
