// The built-in player on every stage of every pack, once each, headless: a table of the stage,
// the result, whether the fighter was struck and revived, the game seconds from Play to the
// finish or fail screen, the enemies beaten and how close the nearest enemy came to the fighter
// (a stage where nobody gets near is a walk-over). Goal: every stage won, none a walk-over.
//
// Each stage is played in a fresh engine with its progress preset so that the game itself
// chooses the stage: the campaign's counter for a bonus stage (position 6 of a league), a
// counter past the campaign with the stored choice for an ordinary one, and the override for
// the fifth pack. The table checks that the game loaded the stage that was asked for.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "autoplay/AutoPlayer.h"
#include "combat/Fighter.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/StageManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Haptics.h"
#include "platform/services/Reachability.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "platform/util/Log.h"

namespace br {
namespace {

constexpr int kLeaguePacks = 3;
constexpr int kStagesPerLeaguePack = 22;
constexpr int kOverrideStages = 5;
constexpr int kLeagueSize = 11;
constexpr int kCampaign = 44;  // stage counters of the campaign; later ones choose freely
constexpr double kWalkOverMetres = 4.5;
constexpr double kPatience =
    900;  // game seconds before a level counts as stuck (the stress stage is long)

struct Choice {
    int pack = 0;
    int index = 0;  // in the pack
    bool bonus = false;
};

// The progress that makes the game choose `choice`: see User::InitLevels.
void PresetProgress(const Choice& choice) {
    if (choice.pack == kLeaguePacks) {
        Prefs::SetInt("overrideStage", choice.index + 1);
        return;
    }
    const auto league = [](int counter) { return counter / kLeagueSize % kLeaguePacks; };
    const auto half = [](int counter) { return counter / (2 * kLeagueSize) % 2; };
    if (choice.bonus) {
        // Position 6 of a league of the right pack and the right half of the pack.
        const int wantedHalf = choice.index / kLeagueSize;
        for (int counter = 5;; counter += kLeagueSize) {
            if (league(counter) == choice.pack && half(counter) == wantedHalf) {
                Prefs::SetInt("Stage", counter);
                return;
            }
        }
    }
    // Past the campaign any ordinary stage of the league's pack may come; the stored choice is
    // a position in the list of ordinary stages (the pack without its two bonus stages).
    int counter = kCampaign;  // the first position of a league
    while (league(counter) != choice.pack)
        counter += kLeagueSize;
    Prefs::SetInt("Stage", counter);
    const int position = choice.index - (choice.index > 5) - (choice.index > 16);
    Prefs::SetInt("lastLevelNumber", position);
}

void ForgetSessionCounters() {
    User::temporalGameStartedCount = 0;
    User::temporalGameFinishedCount = 0;
    StageManager::savedLastLevelPassed = -1;
    StageManager::temporalLastLevelPassed = -1;
    StageManager::temporalLastStagePath.clear();
}

struct Row {
    std::string stage;
    std::string result;  // "win", "lose", "stuck", or what went wrong
    bool revived = false;
    double seconds = 0;
    int kills = 0;
    float closest = std::numeric_limits<float>::infinity();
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

Row Play(const Choice& choice) {
    ForgetSessionCounters();
    EngineOptions options;
    options.seed = 7;
    Engine engine(options);
    RegisterRenderLoaders(engine.assets());
    AudioClip::RegisterLoader(engine.assets());
    if (auto booted = engine.Boot(); !booted) return {.result = "no boot: " + booted.error()};
    InputSystem::Install(engine);
    UISystem::Install(engine);
    PhysicsWorld::Install(engine);
    AudioSystem::Install(engine, {.kind = AudioOutput::Kind::Auto});
    Haptics::Install(engine);
    PresetProgress(choice);
    if (!engine.scenes().LoadNow(SceneManager::BuildIndexOf("Game")))
        return {.result = "the game scene did not load"};
    engine.Step();
    User* user = User::instance;
    if (!user || !user->stageManager) return {.result = "no game manager"};

    Row row;
    const StageManager& stages = *user->stageManager;
    row.stage = StageManager::ResourceName(stages.currentStageData.path);
    if (stages.currentPackID != choice.pack ||
        stages.currentStageData.stageNumber != choice.index + 1)
        return {.stage = row.stage, .result = "a different stage loaded"};

    AutoPlayer& player =
        AutoPlayer::Install(engine, {.stuckSeconds = float(kPatience), .printLevels = false});
    while (player.levelsEnded == 0 && !player.stuck) {
        engine.Step();
        if (user->gameIsRunning) row.closest = std::min(row.closest, NearestEnemy(*user));
    }
    row.result = player.stuck ? "stuck" : player.wins ? "win" : "lose";
    row.revived = player.lastRevived;
    row.seconds = player.lastSeconds;
    row.kills = player.lastKills;
    return row;
}

void BM_BuiltInPlayerOnEveryStage(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    std::vector<Choice> choices;
    for (int pack = 0; pack < kLeaguePacks; ++pack)
        for (int index = 0; index < kStagesPerLeaguePack; ++index)
            choices.push_back({pack, index, index == 5 || index == 16});
    for (int index = 0; index < kOverrideStages; ++index)
        choices.push_back({kLeaguePacks, index, false});

    int wins = 0, losses = 0, revived = 0, walkOvers = 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        fmt::print("\n{:<26} {:<6} {:<7} {:>7} {:>6} {:>9}\n", "stage", "result", "revived",
                   "game s", "kills", "closest m");
        for (const Choice& choice : choices) {
            const Row row = Play(choice);
            // Enemies start some ten metres off and strike from two: a stage where none came
            // half way never threatened the fighter.
            const bool walkOver = row.result == "win" && row.closest > kWalkOverMetres;
            fmt::print("{:<26} {:<6} {:<7} {:>7.1f} {:>6} {:>9.1f}{}\n", row.stage, row.result,
                       row.revived ? "yes" : "", row.seconds, row.kills, row.closest,
                       walkOver ? "  walk-over" : "");
            std::fflush(stdout);
            wins += row.result == "win";
            losses += row.result != "win";
            revived += row.revived;
            walkOvers += walkOver;
            gameSeconds += row.seconds;
        }
    }
    Reachability::SetOverride(std::nullopt);
    state.counters["stages"] = double(choices.size());
    state.counters["wins"] = wins;
    state.counters["losses"] = losses;
    state.counters["revived"] = revived;
    state.counters["walk_overs"] = walkOvers;
    state.counters["game_s"] = gameSeconds;
    state.SetLabel("goal: every stage won, none a walk-over");
}
BENCHMARK(BM_BuiltInPlayerOnEveryStage)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace br
