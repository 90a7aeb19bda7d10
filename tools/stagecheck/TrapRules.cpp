// The trap rules of one stage; see TrapRules.h for what they ask.
//
// Sections:
//   Content   the traps under a button, the volumes of a trap
//   Rules     buttons, volumes, traps without a button, the sweeps

#include "TrapRules.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "combat/IDamageable.h"
#include "combat/Laser.h"
#include "core/Settings.h"
#include "level/Waypoint.h"
#include "platform/object/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"
#include "traps/Trap.h"
#include "traps/TrapActivator.h"
#include "traps/TrapTrigger.h"

namespace stagecheck {

using br::Collider;
using br::GameObject;
using br::Transform;
using br::Trap;
using br::TrapActivator;
using br::TrapTrigger;

namespace {

// A button is by a fight when it stands within this of the fight's ground, the stretch from
// its standing point to its spawn point: the half width of the widest arena.
constexpr float kBesideFight = 5;
// How long a pressed button's traps are given, in real seconds, to come back to rest. The
// slowest kind (a swing in slow motion, after its delay) takes well under this; a spent spike
// or cannon never comes back and is watched for all of it.
constexpr double kSweepBound = 12;
// A slow motion a kill started is let run out before the next button, so that every button
// is watched at the game's own speed.
constexpr double kSlowMotionBound = 4;

// ---- Content --------------------------------------------------------------------------------

// The traps a button fires: the active direct children of its parentTraps that carry a trap.
std::vector<Trap*> TrapsUnder(const TrapActivator& button) {
    std::vector<Trap*> traps;
    if (!button.parentTraps) return traps;
    for (Transform* child : button.parentTraps->children())
        if (Trap* trap = child->gameObject()->GetComponent<Trap>();
            trap && child->gameObject()->activeSelf())
            traps.push_back(trap);
    return traps;
}

// The trap a volume belongs to: the nearest one on its object or above it.
Trap* TrapOf(const TrapTrigger& volume) {
    return volume.gameObject()->GetComponentInParent<Trap>(true);
}

bool Live(const Collider* collider) {
    return collider && collider->isActiveAndEnabled();
}

}  // namespace

TrapRules::TrapRules(std::string label, GameObject& stage, const std::vector<Fight>& fights,
                     float gunHeight, std::function<void()> step, std::vector<std::string>& lines)
    : label_(std::move(label)),
      root_(*stage.transform()),
      fights_(fights),
      gunHeight_(gunHeight),
      step_(std::move(step)),
      lines_(lines) {}

void TrapRules::Run() {
    buttons_ = root_.gameObject()->GetComponentsInChildren<TrapActivator>(true);
    volumes_ = root_.gameObject()->GetComponentsInChildren<TrapTrigger>(true);
    if (buttons_.empty() && volumes_.empty() &&
        root_.gameObject()->GetComponentsInChildren<Trap>(true).empty())
        return;
    CheckButtons();
    CheckVolumes();
    CheckTrapsHaveButtons();
    CheckSweeps();
}

// ---- Rules ----------------------------------------------------------------------------------

// "\"Waypoints/Waypoint Enemy 1\"", or several of them joined by commas.
std::string TrapRules::FightNames(const std::vector<const Fight*>& fights) const {
    std::string names;
    for (const Fight* fight : fights)
        names += (names.empty() ? "\"" : ", \"") + Name(fight->waypoint->transform()) + "\"";
    return names;
}

void TrapRules::CheckButtons() {
    const int trapLayer = br::Layers::NameToLayer("Trap");
    for (const TrapActivator* button : buttons_) {
        const std::string name = Name(button->transform());
        if (button->gameObject()->layer() != trapLayer)
            Fail("button \"{}\" is not on the \"Trap\" layer", name);
        if (!button->button) Fail("button \"{}\" has no button to press", name);
        if (!button->parentTraps)
            Fail("button \"{}\" has no parentTraps", name);
        else if (TrapsUnder(*button).empty())
            Fail("button \"{}\" has no trap under its parentTraps \"{}\"", name,
                 Name(button->parentTraps.get()));
        CheckBeam(*button);
    }
}

// The laser hands its hit to the first damageable at or above what its sphere meets, so the
// button must be what a beam aimed at it meets first. The button serves the fights it stands
// by (two where one fight's enemy waypoint is the next one's standing point) from whose
// standing point it can be hit that way; when there is none, the line says what stops the
// beam from the nearest one.
void TrapRules::CheckBeam(const TrapActivator& button) {
    const std::string name = Name(button.transform());
    Box face;
    for (const Collider* c : button.gameObject()->GetComponentsInChildren<Collider>())
        if (!c->isTrigger) face.Add(WorldBox(*c));
    if (face.empty()) {
        Fail("button \"{}\" has no collider the beam can hit", name);
        return;
    }
    std::vector<const Fight*>& served = fightsOf_[&button];
    std::string nearestMiss;
    float nearest = std::numeric_limits<float>::max();
    bool beside = false;
    for (const Fight& fight : fights_) {
        if (FlatDistanceToStretch(button.transform()->position(), fight.stand->position(),
                                  fight.spawn) > kBesideFight)
            continue;
        beside = true;
        const glm::vec3 gun = fight.stand->position() + glm::vec3(0, gunHeight_, 0);
        const std::string miss = BeamMiss(button, gun, face.centre(), root_);
        if (miss.empty()) {
            served.push_back(&fight);
        } else if (const float d = glm::distance(gun, face.centre()); d < nearest) {
            nearest = d;
            nearestMiss = fmt::format("from \"{}\": {}", Name(fight.stand), miss);
        }
    }
    if (!beside)
        Fail(
            "button \"{}\" is by no fight: it stands over {:.0f} m from where every fight's "
            "enemies walk",
            name, kBesideFight);
    else if (served.empty())
        Fail("button \"{}\" cannot be hit {}", name, nearestMiss);
}

void TrapRules::CheckVolumes() {
    const uint32_t enemies = 1u << br::Layers::NameToLayer("Enemy");
    for (const TrapTrigger* volume : volumes_) {
        const std::string name = Name(volume->transform());
        if (!volume->gameObject()->GetComponent<Collider>())
            Fail("volume \"{}\" has no collider", name);
        if (!TrapOf(*volume)) Fail("volume \"{}\" has no trap above it", name);
        if ((volume->layerTrigger & enemies) == 0)
            Fail("volume \"{}\" does not take \"Enemy\" in its layerTrigger", name);
    }
}

void TrapRules::CheckTrapsHaveButtons() {
    std::vector<const Trap*> fired;
    for (const TrapActivator* button : buttons_)
        for (const Trap* trap : TrapsUnder(*button))
            fired.push_back(trap);
    for (const Trap* trap : root_.gameObject()->GetComponentsInChildren<Trap>(true))
        if (std::ranges::find(fired, trap) == fired.end())
            Fail("trap \"{}\" is under no button", Name(trap->transform()));
}

// Each button is pressed as the beam presses it, one at a time, and the engine runs its traps
// through their motion. While a volume is live it is tested at every frame against the walk of
// every enemy of the fights the button serves.
void TrapRules::CheckSweeps() {
    std::map<const Trap*, std::vector<const Collider*>> volumesOf;
    for (const TrapTrigger* volume : volumes_)
        if (const Trap* trap = TrapOf(*volume))
            volumesOf[trap].push_back(volume->gameObject()->GetComponent<Collider>());

    for (TrapActivator* button : buttons_) {
        const std::vector<const Fight*>& fights = fightsOf_[button];
        const std::vector<Trap*> traps = TrapsUnder(*button);
        // What the runtime would refuse to fire, or the beam cannot press, is said above.
        if (fights.empty() || !button->button || traps.empty()) continue;
        for (const Trap* trap : traps)
            if (volumesOf[trap].empty())
                Fail("trap \"{}\" has no volume to kill with", Name(trap->transform()));

        std::vector<bool> fired(traps.size()), crossed(traps.size());
        button->EnableButton();
        const double end = br::Time::unscaledTime + kSweepBound;
        while (br::Time::unscaledTime < end) {
            step_();
            bool moving = false;
            for (size_t i = 0; i < traps.size(); ++i) {
                if (!traps[i]->isReady) fired[i] = moving = true;
                if (crossed[i]) continue;
                for (const Collider* volume : volumesOf[traps[i]]) {
                    if (!Live(volume)) continue;
                    for (const Fight* fight : fights)
                        for (const EnemyPath& path : fight->paths)
                            if (!crossed[i] && Touches(*volume, path)) crossed[i] = true;
                }
            }
            if (!moving) break;
        }
        for (size_t i = 0; i < traps.size(); ++i) {
            const std::string trap = Name(traps[i]->transform());
            if (!fired[i])
                Fail("trap \"{}\" did not fire when \"{}\" was pressed", trap,
                     Name(button->transform()));
            else if (!crossed[i] && !volumesOf[traps[i]].empty())
                Fail("trap \"{}\" sweeps no enemy's path of the {} at {}", trap,
                     fights.size() == 1 ? "fight" : "fights", FightNames(fights));
        }
        const double calm = br::Time::unscaledTime + kSlowMotionBound;
        while (br::Time::timeScale < 1 && br::Time::unscaledTime < calm)
            step_();
    }
}

}  // namespace stagecheck
