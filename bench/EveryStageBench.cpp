// The built-in player on every stage of every pack, once each, headless: a table of the stage,
// the result, whether the fighter was struck and revived, the game seconds from Play to the
// finish or fail screen, the enemies beaten, the traps its button sweeps fired, the barrels it
// blew up and how close the
// nearest enemy came to the fighter (a stage where nobody gets near is a walk-over). Goal: every
// stage won, none a walk-over.
//
// Each stage is played in a fresh engine with its progress preset so that the game itself
// chooses it (StageChoice.h); a row says so when the game loaded another stage.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "GameEngine.h"
#include "StageChoice.h"
#include "autoplay/AutoPlayer.h"
#include "combat/ExplosionItem.h"
#include "combat/Fighter.h"
#include "core/GameStatics.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Find.h"
#include "platform/services/Reachability.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "traps/TrapsManager.h"

namespace br {
namespace {

constexpr double kWalkOverMetres = 4.5;
// Game seconds before a level counts as stuck (the stress stage is long).
constexpr double kPatience = 900;

using bench::StageChoice;

struct Row {
    std::string stage;
    std::string result;  // "win", "lose", "stuck", or what went wrong
    bool revived = false;
    double seconds = 0;
    int kills = 0;
    int trapsFired = 0;  // trap motions started (each trap of a press counts)
    int barrelsBlown = 0;
    float closest = std::numeric_limits<float>::infinity();
};

// Every barrel seen during the level; one that is gone before its end was blown up (a barrel
// leaves the scene only that way).
class BarrelWatch {
public:
    void Look() {
        for (ExplosionItem* barrel : FindObjectsOfType<ExplosionItem>())
            if (std::ranges::none_of(seen_,
                                     [&](const Ref<ExplosionItem>& b) { return b == barrel; }))
                seen_.emplace_back(barrel);
    }
    int blown() const {
        return int(std::ranges::count_if(seen_, [](const Ref<ExplosionItem>& b) { return !b; }));
    }

private:
    std::vector<Ref<ExplosionItem>> seen_;
};

float NearestEnemy(const User& user) {
    if (!user.fighter) return std::numeric_limits<float>::infinity();
    const glm::vec3 at = user.fighter->transform()->position();
    float nearest = std::numeric_limits<float>::infinity();
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        if (enemy->canMove && !enemy->dead)
            nearest = std::min(nearest, glm::distance(enemy->transform()->position(), at));
    return nearest;
}

Row Play(const StageChoice& choice) {
    ResetGameStatics();  // as a fresh start of the game
    auto started = bench::StartGameScene({.seed = 7}, [&](Engine&) {
        bench::PresetProgress(choice);
        return true;
    });
    if (!started) return {.stage = choice.label, .result = "the game scene did not start"};
    Engine& engine = *started;
    User* user = User::instance;
    if (!user || !user->stageManager) return {.result = "no game manager"};

    Row row;
    row.stage = choice.label;
    if (!bench::LoadedAsChosen(choice)) return {.stage = row.stage, .result = "another stage"};

    Ref<TrapsManager> hub(TrapsManager::instance);
    const SubscriptionToken fired =
        hub ? hub->onActivateTrap.Subscribe([&row](Trap*) { ++row.trapsFired; }) : 0;
    AutoPlayer& player =
        AutoPlayer::Install(engine, {.stuckSeconds = float(kPatience), .printLevels = false});
    BarrelWatch barrels;
    while (player.levelsEnded == 0 && !player.stuck) {
        barrels.Look();
        engine.Step();
        if (user->gameIsRunning) row.closest = std::min(row.closest, NearestEnemy(*user));
    }
    row.barrelsBlown = barrels.blown();
    if (hub) hub->onActivateTrap.Unsubscribe(fired);
    row.result = player.stuck ? "stuck" : player.wins ? "win" : "lose";
    row.revived = player.lastRevived;
    row.seconds = player.lastSeconds;
    row.kills = player.lastKills;
    return row;
}

void BM_BuiltInPlayerOnEveryStage(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    const std::vector<StageChoice> choices = bench::EveryStage();
    if (choices.empty()) return state.SkipWithError("the stage catalogue did not load");

    int wins = 0, losses = 0, revived = 0, walkOvers = 0, trapsFired = 0, barrelsBlown = 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        fmt::print("\n{:<20} {:<6} {:<7} {:>7} {:>6} {:>6} {:>7} {:>9}\n", "stage", "result",
                   "revived", "game s", "kills", "traps", "barrels", "closest m");
        for (const StageChoice& choice : choices) {
            const Row row = Play(choice);
            // Enemies start some ten metres off and strike from two: a stage where none came
            // half way never threatened the fighter.
            const bool walkOver = row.result == "win" && row.closest > kWalkOverMetres;
            fmt::print("{:<20} {:<6} {:<7} {:>7.1f} {:>6} {:>6} {:>7} {:>9.1f}{}\n", row.stage,
                       row.result, row.revived ? "yes" : "", row.seconds, row.kills, row.trapsFired,
                       row.barrelsBlown, row.closest, walkOver ? "  walk-over" : "");
            std::fflush(stdout);
            wins += row.result == "win";
            losses += row.result != "win";
            revived += row.revived;
            walkOvers += walkOver;
            gameSeconds += row.seconds;
            trapsFired += row.trapsFired;
            barrelsBlown += row.barrelsBlown;
        }
    }
    Reachability::SetOverride(std::nullopt);
    state.counters["stages"] = double(choices.size());
    state.counters["wins"] = wins;
    state.counters["losses"] = losses;
    state.counters["revived"] = revived;
    state.counters["walk_overs"] = walkOvers;
    state.counters["game_s"] = gameSeconds;
    state.counters["traps_fired"] = trapsFired;
    state.counters["barrels_blown"] = barrelsBlown;
    state.SetLabel("goal: every stage won, none a walk-over");
}
BENCHMARK(BM_BuiltInPlayerOnEveryStage)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace br
