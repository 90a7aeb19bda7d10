#pragma once
// The rules a stage's traps keep, checked on the instantiated stage after its route and its
// enemies:
//
//   - each button (`TrapActivator`) lies on "Trap", has something to press (`button`) and a
//     trap under its `parentTraps`, and is the first thing a beam-wide sphere cast meets from
//     where the fighter stands for a fight, at the gun's height, within the beam's range (it
//     serves each fight it can be hit from that way);
//   - each kill volume (`TrapTrigger`) has a collider, a `Trap` on it or above it, and "Enemy"
//     in its `layerTrigger`; each trap sits under a button;
//   - each button is pressed once in place, the engine runs its traps to the end of their
//     motion, and the volumes of each trap, while live, must cross the walk of at least one
//     enemy of a fight the button serves.
//
// Lines name the stage and the object, as the stage's other rules do, e.g.
//   Classic/Stage 9: button "Traps/Button 1" cannot be hit from "Waypoints/Waypoint 3":
//   "Decor/Rock 2" is in the way

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Fight.h"

namespace br {
class TrapActivator;
class TrapTrigger;
}  // namespace br

namespace stagecheck {

class TrapRules {
public:
    // `step` runs one frame of the engine; `gunHeight` is how far above the fighter's feet
    // its gun fires from.
    TrapRules(std::string label, br::GameObject& stage, const std::vector<Fight>& fights,
              float gunHeight, std::function<void()> step, std::vector<std::string>& lines);

    void Run();

private:
    void CheckButtons();
    void CheckBeam(const br::TrapActivator& button);
    std::string FightNames(const std::vector<const Fight*>& fights) const;
    void CheckVolumes();
    void CheckTrapsHaveButtons();
    void CheckSweeps();

    template <class... A>
    void Fail(fmt::format_string<A...> f, A&&... args) {
        lines_.push_back(label_ + ": " + fmt::format(f, std::forward<A>(args)...));
    }
    std::string Name(const br::Transform* t) const { return PathBelow(&root_, t); }

    std::string label_;
    const br::Transform& root_;
    const std::vector<Fight>& fights_;
    float gunHeight_;
    std::function<void()> step_;
    std::vector<std::string>& lines_;
    std::vector<br::TrapActivator*> buttons_;
    std::vector<br::TrapTrigger*> volumes_;
    // The fights each button can be pressed in: those from whose standing point it is hit.
    std::map<const br::TrapActivator*, std::vector<const Fight*>> fightsOf_;
};

}  // namespace stagecheck
