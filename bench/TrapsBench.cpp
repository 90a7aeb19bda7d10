// One frame of a trap stage at its busiest: 10 buttons with 2 traps each, built from the trap
// prefabs of Resources/Traps/ (the kinds in turn), every trap in motion, and 30 classic enemies
// walking back and forth through them. Each lane is an arena: its button at the side, an edge
// trap turned to strike across it and a floor trap in its middle, and three enemies walking
// its length. A trap that comes back to rest is fired again at once, so all 20 keep moving.
// The volumes stay live and the physics pairs them with the enemies every step, but they hand
// nothing on (an empty layerTrigger), so the thirty walk for the whole run; an enemy's death
// is measured in EnemiesBench. Logic, tweens and physics of the game scene, no drawing.
// Budget: 2.5 ms.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "FrameBudget.h"
#include "GameEngine.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/Stage.h"
#include "level/StageManager.h"
#include "platform/content/Assets.h"
#include "platform/content/ObjectLoader.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Log.h"
#include "traps/Trap.h"
#include "traps/TrapActivator.h"
#include "traps/TrapTrigger.h"

namespace br {

// Walks an enemy from one end of its lane to the other and back.
class BenchPacer final : public Component {
    BR_TYPE(BenchPacer)
public:
    Ref<Enemy> enemy;
    Ref<GameObject> ends[2];
    int heading = 0;
    int turns = 0;  // how often it reached an end and turned back
    void Update() override {
        if (!enemy || !ends[heading]) return;
        const glm::vec3 at = enemy->transform()->position();
        const glm::vec3 to = ends[heading]->transform()->position();
        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(to.x, to.z)) > 2.5f) return;
        heading = 1 - heading;
        ++turns;
        enemy->SetTarget(ends[heading]);
    }
};
BR_REGISTER_COMPONENT(BenchPacer)

namespace {

using Json = nlohmann::json;

constexpr int kLanes = 10;
constexpr int kEnemiesPerLane = 3;
constexpr float kLaneSpacing = 12;
constexpr float kLaneLength = 16;

struct Kind {
    const char* prefab;  // under Resources/Traps/
    const char* component;
    bool edge;  // stands at the arena's edge, turned to strike across it
};
const Kind kKinds[] = {
    {"Axe", "AxeTrap", true},
    {"Knife", "KnifeTrap", false},
    {"Hammer", "HammerTrap", true},
    {"Spike", "SpikeTrap", false},
    {"Japan Press", "JapanPressTrap", true},
    {"Cannon", "CannonTrap", true},
    {"Fan", "FanTrap", true},
};

Json Placed(const std::string& prefab, const std::string& name, glm::vec3 at, float yaw) {
    return {{"prefab", "Resources/Traps/" + prefab},
            {"name", name},
            {"transform", {{"position", {at.x, at.y, at.z}}, {"rotation", {0, yaw, 0}}}}};
}

// The bench's stage as a template, the way the stage generator writes trap sets: each button
// pointed at its lane's traps by the set's overrides.
Json BenchStage() {
    Json children = Json::array();
    children.push_back(
        {{"name", "Floor"},
         {"layer", "Floor"},
         {"transform", {{"position", {0, -0.5, kLaneLength / 2}}}},
         {"components",
          {{{"type", "BoxCollider"},
            {"fields", {{"size", {kLanes * kLaneSpacing + 10, 1, kLaneLength + 10}}}}}}}});
    for (int lane = 0; lane < kLanes; ++lane) {
        const float x = (float(lane) - (kLanes - 1) * 0.5f) * kLaneSpacing;
        const int id = 100 + lane;
        Json button = Placed("Button", "Button", {x - 2.5f, 0, 2}, 0);
        button["set"] = {{"TrapActivator", {{"parentTraps", {{"id", id}}}}}};
        Json traps = Json::array();
        for (int j = 0; j < 2; ++j) {
            const Kind& kind = kKinds[size_t(2 * lane + j) % std::size(kKinds)];
            const float z = 5 + 4 * float(j);
            traps.push_back(kind.edge ? Placed(kind.prefab, kind.prefab, {x + 3.5f, 0, z}, -90)
                                      : Placed(kind.prefab, kind.prefab, {x, 0, z}, 0));
        }
        children.push_back(
            {{"name", "Lane " + std::to_string(lane)},
             {"children", {button, {{"name", "Traps"}, {"id", id}, {"children", traps}}}}});
    }
    return {{"prefab", {{"name", "Trap Bench"}, {"children", children}}}};
}

void BM_TrapsFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    auto engine = bench::StartGameScene({.seed = 7});
    if (!engine || !User::instance) return state.SkipWithError("the game scene did not start");
    // The stage the game chose makes way for the bench's own.
    if (StageManager* stages = User::instance->stageManager.get(); stages && stages->currentStage)
        DestroyImmediate(stages->currentStage->gameObject());
    auto stage = ObjectLoader::BuildPrefab(BenchStage(), "bench/Trap Bench");
    if (!stage) return state.SkipWithError(stage.error().c_str());
    auto enemyPrefab = Assets::Get().Load<Prefab>("Resources/Enemies/Enemy Classic.json");
    if (!enemyPrefab) return state.SkipWithError(enemyPrefab.error().c_str());
    GameObject* root = Instantiate(*stage.value());
    for (TrapTrigger* volume : root->GetComponentsInChildren<TrapTrigger>(true))
        volume->layerTrigger = 0;

    User::instance->gameIsRunning = true;
    std::vector<Ref<Enemy>> enemies;
    for (int lane = 0; lane < kLanes; ++lane) {
        const float x = (float(lane) - (kLanes - 1) * 0.5f) * kLaneSpacing;
        GameObject* near = GameObject::Create("Lane Near");
        GameObject* far = GameObject::Create("Lane Far");
        near->transform()->SetPosition({x, 0, 0});
        far->transform()->SetPosition({x, 0, kLaneLength});
        for (int i = 0; i < kEnemiesPerLane; ++i) {
            const glm::vec3 at{x + float(i - 1), 0, kLaneLength - 2.5f * float(i)};
            GameObject* e = Instantiate(*enemyPrefab.value(), at, glm::quat(1, 0, 0, 0));
            auto* pacer = e->AddComponent<BenchPacer>();
            pacer->enemy = e->GetComponent<Enemy>();
            pacer->ends[0] = near;
            pacer->ends[1] = far;
            enemies.push_back(pacer->enemy);
        }
    }
    engine->Step();
    for (const Ref<Enemy>& enemy : enemies) {
        if (!enemy) continue;
        enemy->SetTarget(Ref<GameObject>(enemy->GetComponent<BenchPacer>()->ends[0]));
        enemy->canMove = true;
    }
    const auto buttons = root->GetComponentsInChildren<TrapActivator>();
    const auto traps = root->GetComponentsInChildren<Trap>();
    const auto pressAll = [&] {
        for (TrapActivator* button : buttons)
            button->isPressed ? button->ActivateTraps() : button->EnableButton();
    };
    const auto moving = [&] {
        return std::ranges::count_if(traps, [](const Trap* t) { return !t->isReady; });
    };
    for (int i = 0; i < 60; ++i) {  // a second for every trap to be on its way
        pressAll();
        engine->Step();
    }
    const auto turns = [&] {
        int sum = 0;
        for (const Ref<Enemy>& e : enemies)
            if (e) sum += e->GetComponent<BenchPacer>()->turns;
        return sum;
    };
    const int turnsBefore = turns();
    double movingSum = 0;
    for (auto _ : state) {
        pressAll();
        engine->Step();
        movingSum += double(moving());
    }
    ReportFrameShare(state);
    state.counters["buttons"] = double(buttons.size());
    state.counters["traps"] = double(traps.size());
    state.counters["moving"] = movingSum / double(state.iterations());
    state.counters["turns"] = double(turns() - turnsBefore);  // the enemies do walk
    state.counters["walking"] = double(std::ranges::count_if(
        enemies, [](const Ref<Enemy>& e) { return e && e->canMove && !e->dead; }));
    state.SetLabel("budget 2.5 ms");
}
BENCHMARK(BM_TrapsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace br
