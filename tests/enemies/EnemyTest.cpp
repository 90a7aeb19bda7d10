// Enemies in the game scene, on the shipped stages and enemy templates: their presets and
// looks, the chase and the single strike, the ragdoll a swollen body becomes and the kill it
// reports, and the health bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/AI.h"
#include "enemies/BlobLogics.h"
#include "enemies/Enemy.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Runs enemies inside the loaded game scene, either ones the stage placed or ones instantiated
// from a template. StartGame has to come first: it brings up the singletons the tests read and
// points settings_ at the live settings, which TearDown later puts back. Tests then change
// settings, level or enemy fields, step the world so the enemies react, and compare their state
// with the presets and the level's counters.
class EnemyTest : public ::testing::Test {
protected:
    // settings_ stays null in a test that never got through StartGame, and then there is nothing
    // to restore. The fixture's members are destroyed after TearDown, so the world is still alive
    // for this write.
    void TearDown() override {
        if (settings_) *settings_ = saved_;
    }

    User& StartGame() {
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(User::instance);
        settings_ = User::instance->settings.get();
        // A copy by value, taken before the test can edit anything. The swollen-body test, for
        // one, overwrites inflationValue on the live object.
        saved_ = *settings_;
        return *User::instance;
    }

    // The enemies of the route's first enemy waypoint, as the stage placed them.
    Waypoint* FirstEnemyWaypoint() {
        // Takes the first match in list order and skips empty references. A stage without an enemy
        // waypoint gives nullptr, which callers assert on before use.
        for (const Ref<Waypoint>& w : WaypointsManager::instance->waypoints)
            if (w && w->waypointType == Waypoint::Type::Enemy) return w.get();
        return nullptr;
    }

    template <class Pred>
    bool StepUntil(Pred done, double seconds) {
        return world.StepUntil(done, seconds);
    }

    // Instantiates without stepping the world, so a caller can still change fields such as
    // enemyType before the first frame runs. A template that fails to load is reported here and
    // returns nullptr.
    Enemy* Spawn(const std::string& templ) {
        auto prefab = Assets::Get().Load<Prefab>("Resources/Enemies/" + templ);
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        // The fatal ASSERT macros need a void function, so the failure is recorded with EXPECT and
        // this return keeps value() from being called on a failed load.
        if (!prefab.ok()) return nullptr;
        // glm's quaternion constructor takes w first, so this is the identity rotation.
        GameObject* o = Instantiate(*prefab.value(), glm::vec3(0, 0, 40), glm::quat(1, 0, 0, 0));
        return o->GetComponent<Enemy>();
    }

    TestWorld world{{.systems = true}};
    Settings* settings_ = nullptr;
    Settings saved_;
};

// No frame is stepped after Spawn, so these checks cover what instantiation alone links together:
// pelvis, mesh, blob parts, hands and health slider.
TEST_F(EnemyTest, TheTemplatesBindTheirBodyToTheBlobModel) {
    StartGame();
    for (const char* templ : {"Enemy Classic", "Enemy Big", "Enemy Bonus"}) {
        Enemy* enemy = Spawn(templ);
        ASSERT_TRUE(enemy) << templ;
        ASSERT_TRUE(enemy->pelvis) << templ;
        EXPECT_TRUE(enemy->pelvis->isKinematic) << templ;
        EXPECT_EQ(enemy->pelvis->gameObject()->name, "Pelvis") << templ;
        ASSERT_TRUE(enemy->mesh) << templ;
        EXPECT_EQ(enemy->mesh->blendShapeCount(), 11) << templ;
        ASSERT_TRUE(enemy->blobLogics) << templ;
        for (const auto& part : enemy->blobLogics->blobParts) {
            ASSERT_TRUE(part.part) << templ << " " << part.Name;
            Collider* c = part.part->gameObject()->GetComponent<Collider>();
            ASSERT_TRUE(c) << templ << " " << part.Name;
            EXPECT_EQ(part.part->gameObject()->layer(), Layers::NameToLayer("Enemy"));
        }
        const auto* head = enemy->blobLogics->FindPart(std::string("Head"));
        ASSERT_TRUE(head);
        // Fatal, because the next line indexes the first parent; a head with no parent would
        // otherwise read past an empty list.
        ASSERT_EQ(head->connectedParentParts.size(), 1u) << templ;
        EXPECT_EQ(head->connectedParentParts[0]->gameObject()->name, "Chest") << templ;
        EXPECT_TRUE(enemy->rightHand && enemy->leftHand && enemy->healthSlider) << templ;
    }
}

// One enemy to build and the stage it appears on. The type is written over the template's own, so
// the two can differ, as in the last row, where a classic body is given notEnemy.
struct KindCase {
    const char* templ;
    EnemyType type;
    bool bonusStage;
    Settings::LocationType location;
};

// The cases share one running level, so the stage flags are rewritten for each and the kill
// counters are compared with values read just before the death.
TEST_F(EnemyTest, EachKindTakesItsPresetLookAndKillCount) {
    using L = Settings::LocationType;
    const KindCase cases[] = {
        {"Enemy Classic", EnemyType::classic, false, L::Classic},
        {"Enemy Classic", EnemyType::classic, true, L::Desert},
        {"Enemy Big", EnemyType::big, false, L::Desert},
        {"Enemy Big", EnemyType::big, true, L::Classic},
        {"Enemy Bonus", EnemyType::bonus, false, L::BonusStage},
        {"Enemy Bonus", EnemyType::bonus, true, L::Creative},
        {"Enemy Classic", EnemyType::notEnemy, false, L::Classic},
    };
    StartGame();
    Level& level = *Level::instance;
    for (const KindCase& c : cases) {
        const std::string name = std::string(c.templ) + " as " +
                                 EnumNames<EnemyType>::names[size_t(c.type)] +
                                 (c.bonusStage ? " on a bonus stage" : "");
        // Both level fields are set before the enemy exists, so its setup sees this case's values
        // and not the previous row's.
        level.creativeLevelSettings.isBonusStage = c.bonusStage;
        level.locationType = c.location;
        Enemy* enemy = Spawn(c.templ);
        ASSERT_TRUE(enemy) << name;
        // Has to precede the step: the hit points and material expected after it belong to the
        // preset of this type, not to the one stored in the template.
        enemy->enemyType = c.type;
        world.Step();
        const auto* preset = settings_->FindEnemyPreset(c.type);
        ASSERT_TRUE(preset) << name;
        const float hp = c.bonusStage ? preset->HPBonusStage : preset->HP;
        EXPECT_FLOAT_EQ(enemy->maxHP, hp) << name;
        EXPECT_FLOAT_EQ(enemy->currentHP, hp) << name;
        const auto look = std::find_if(preset->enemyMaterials.begin(), preset->enemyMaterials.end(),
                                       [&](const auto& m) { return m.LocationType == c.location; });
        ASSERT_NE(look, preset->enemyMaterials.end()) << name;
        EXPECT_EQ(enemy->enemyMaterialSettings.particlesColor, look->particlesColor) << name;
        ASSERT_TRUE(enemy->mesh && !enemy->mesh->materials.empty()) << name;
        // The pointer must differ while the colour matches. An enemy sharing the preset's material
        // would pass any later tint on to other users of it.
        EXPECT_NE(enemy->mesh->materials.front(), look->enemyMaterial) << name << ": a copy";
        EXPECT_EQ(enemy->mesh->materials.front()->color, look->enemyMaterial->color) << name;

        // Kills pile up over the rows, so each row measures its own difference from here.
        const int kills = level.countKillEnemy, bonusKills = level.diedBonusEnemiesCount;
        enemy->Dead();
        // The second call must change nothing, since the counters below allow one kill per enemy.
        // A bonus enemy adds 0 to countKillEnemy and 1 to diedBonusEnemiesCount; the other types,
        // notEnemy included, do the reverse.
        enemy->Dead();
        const bool bonus = c.type == EnemyType::bonus;
        EXPECT_EQ(level.countKillEnemy, kills + (bonus ? 0 : 1)) << name;
        EXPECT_EQ(level.diedBonusEnemiesCount, bonusKills + (bonus ? 1 : 0)) << name;
        // Ten frames leave time for the body to be put away. It is switched off and not destroyed,
        // which is why the enemy pointer can still be read.
        world.Step(10);
        EXPECT_FALSE(enemy->gameObject()->activeSelf()) << name;
    }
}

TEST_F(EnemyTest, AnEarlyBonusEnemyWalksAndAnimatesSlower) {
    User& user = StartGame();
    // The stage number and the bonus flag are set before spawning, because the slowdown is decided
    // while the enemy sets itself up.
    user.currentStage = 3;
    Level::instance->creativeLevelSettings.isBonusStage = false;
    Enemy* enemy = Spawn("Enemy Bonus");
    ASSERT_TRUE(enemy);
    world.Step();
    // The slowdown is held in the two coefficients; moveSpeed itself stays at the full classic
    // figure checked below.
    EXPECT_FLOAT_EQ(enemy->moveSpeedCoeff, 0.7f);
    EXPECT_FLOAT_EQ(enemy->animSpeedCoeff, 0.7f);
    EXPECT_EQ(enemy->animationType, Enemy::AnimationType::Walk);
    // A bonus enemy of a default level moves like a classic one.
    EXPECT_FLOAT_EQ(enemy->moveSpeed, settings_->FindEnemyPreset(EnemyType::classic)->moveSpeed);
}

// Follows one placed enemy through its phases in order: activation, approach, stop, strike. Each
// wait is fatal on timeout, since the later checks mean nothing if an earlier phase was not
// reached.
TEST_F(EnemyTest, AChaserTurnsToTheFighterWalksUpAndStrikesOnce) {
    User& user = StartGame();
    Waypoint* waypoint = FirstEnemyWaypoint();
    ASSERT_TRUE(waypoint);
    ASSERT_FALSE(waypoint->enemiesList.empty());
    Enemy* enemy = waypoint->enemiesList.front().get();
    ASSERT_TRUE(enemy);
    Fighter& fighter = *user.fighter;
    const glm::vec3 startAt = enemy->transform()->position();

    user.RunGame();
    ASSERT_TRUE(StepUntil([&] { return enemy->canMove; }, 60)) << "activates near the fighter";
    EXPECT_EQ(enemy->target.get(), fighter.gameObject());
    ASSERT_TRUE(StepUntil([&] { return enemy->isAttacking; }, 30)) << "reaches the fighter";
    EXPECT_GT(glm::distance(enemy->transform()->position(), startAt), 0.5f) << "it walked";
    glm::vec3 to = fighter.transform()->position() - enemy->transform()->position();
    // Height is dropped so that a difference in pivot height does not count as facing away. A dot
    // product above 0.9 then means the enemy looks within about 26 degrees of the fighter.
    to.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(to), enemy->transform()->forward()), 0.9f) << "faces it";
    EXPECT_LE(enemy->GetDistanceToTarget(), enemy->distanceNearTarget + 0.1f);

    // The strike lands after its wind-up and opens the revive offer, which freezes everyone.
    ASSERT_TRUE(StepUntil([&] { return !user.gameIsRunning; }, 2));
    // The game has stopped running but has not ended, which tells a pending revive offer from a
    // finished game.
    EXPECT_FALSE(user.gameHasEnded);
    EXPECT_TRUE(enemy->Cutscene);
}

TEST_F(EnemyTest, AHostageHunterWithNoHostageHuntsTheFighter) {
    User& user = StartGame();
    Waypoint* waypoint = FirstEnemyWaypoint();
    ASSERT_TRUE(waypoint && !waypoint->enemiesList.empty());
    Enemy* enemy = waypoint->enemiesList.front().get();
    // The hostage list is emptied, the hunting flag set and the old target dropped before the run
    // starts, so the fighter can be the target below only if the enemy fell back to it by itself.
    Level::instance->hostages.clear();
    enemy->aiScript->findHostage = true;
    enemy->target = nullptr;
    user.RunGame();
    ASSERT_TRUE(StepUntil([&] { return enemy->canMove; }, 60));
    EXPECT_EQ(enemy->target.get(), user.fighter->gameObject());
    EXPECT_FLOAT_EQ(enemy->distanceNearTarget, AI::kFighterStopDistance);
}

TEST_F(EnemyTest, ASwollenBodyFloatsAwayAndItsKillEndsTheWave) {
    User& user = StartGame();
    settings_->inflationValue = 150;  // three points of swelling per hit
    Waypoint* waypoint = FirstEnemyWaypoint();
    ASSERT_TRUE(waypoint && !waypoint->enemiesList.empty());
    Enemy* enemy = waypoint->enemiesList.back().get();
    // Walks a copy of the list, because a death takes the enemy out of enemiesList and would upset
    // a loop over the original. With the others gone, the last enemy's kill is the one that ends
    // the wave.
    for (const Ref<Enemy>& other : std::vector<Ref<Enemy>>(waypoint->enemiesList))
        if (other && other.get() != enemy) other->Dead();
    user.RunGame();
    world.Step();

    BlobLogics& blob = *enemy->blobLogics;
    Transform* pelvis = enemy->pelvis->transform();
    int hits = 0;
    // The cap of 1000 keeps a body that never swells from hanging the test. Death also ends the
    // loop, and the assertion after it then fails with the hit count.
    while (!blob.ragdollEnabled && !enemy->dead && hits < 1000) {
        // The hit goes in at the pelvis and is handled by the nearest damageable at or above it.
        if (auto* damageable = pelvis->gameObject()->GetComponentInParent<IDamageable>())
            damageable->TakeHit(pelvis, nullptr, pelvis->position(), nullptr, 1);
        ++hits;
        world.Step();
    }
    ASSERT_TRUE(blob.ragdollEnabled) << "after " << hits << " hits";
    // Becoming a ragdoll is not yet the kill. The body goes loose, loses its main rigidbody and
    // starts being watched for leaving view; the death is reported later.
    EXPECT_FALSE(enemy->dead);
    EXPECT_GT(blob.TotalSwelling(), Enemy::kRagdollInflation);
    EXPECT_FALSE(enemy->rg);
    EXPECT_FALSE(enemy->canMove);
    EXPECT_TRUE(enemy->checkIfEnemyInvisible);
    EXPECT_FALSE(enemy->pelvis->isKinematic);

    // Read after the other enemies were killed, so the increase of one belongs to the floating
    // body alone.
    const int kills = Level::instance->countKillEnemy;
    const float y = pelvis->position().y;
    world.StepSeconds(0.5);
    EXPECT_GT(pelvis->position().y, y + 0.05f) << "it rises";
    ASSERT_TRUE(StepUntil([&] { return enemy->dead; }, 10)) << "leaves its zone or the view";
    EXPECT_EQ(Level::instance->countKillEnemy, kills + 1);
    EXPECT_GT(Level::instance->currentLevelProgress, 0.f);
    EXPECT_TRUE(std::none_of(waypoint->enemiesList.begin(), waypoint->enemiesList.end(),
                             [&](const Ref<Enemy>& e) { return e.get() == enemy; }));
    // Any of three signs will do: the waves are over, the wave number has moved on, or the next
    // spawn is under way. Which one shows depends on the stage's waves and on the moment of the
    // check.
    EXPECT_TRUE(waypoint->endWaves || waypoint->numberWave > 0 ||
                waypoint->waveSpawning.IsActive());
}

TEST_F(EnemyTest, HitsOffTheBodyAreIgnoredAndNoHitPointsDieAtOnce) {
    User& user = StartGame();
    Enemy* enemy = Spawn("Enemy Classic");
    world.Step();
    user.gameIsRunning = true;
    const float hp = enemy->currentHP;
    // The health bar belongs to the enemy but is not one of its body parts, so a hit on it must
    // cost nothing.
    enemy->TakeHit(enemy->healthBar->transform(), nullptr, glm::vec3(0), nullptr, 1);
    EXPECT_FLOAT_EQ(enemy->currentHP, hp);
    Transform* head = enemy->blobLogics->FindPart(std::string("Head"))->part.get();
    enemy->TakeHit(head, nullptr, glm::vec3(0), nullptr, 50);
    EXPECT_FLOAT_EQ(enemy->currentHP, hp - Enemy::kHitDamage) << "the beam's damage is not used";
    EXPECT_FALSE(enemy->dead);

    // Clears the maximum alone and leaves currentHP as the last hit left it, so the death comes
    // from having no hit points to speak of.
    enemy->maxHP = 0;
    enemy->TakeHit(head, nullptr, glm::vec3(0), nullptr, 1);
    EXPECT_TRUE(enemy->dead);
}

TEST_F(EnemyTest, TheHealthBarShowsTheShareLeftAndItsColour) {
    struct Case {
        float current, max, value;
        int colour;  // 0 full, 1 half, 2 low
    };
    // The pairs sit close on either side of the colour changes: 5.7/8 = 0.7125 is still full and
    // 5.5/8 = 0.6875 is half; 3.3/8 = 0.4125 is half and 3.1/8 = 0.3875 is low. With a maximum of
    // 0 the bar must read 0, not the result of a division by zero.
    const Case cases[] = {
        {8, 8, 1, 0},          {5.7f, 8, 0.7125f, 0}, {5.5f, 8, 0.6875f, 1},
        {3.3f, 8, 0.4125f, 1}, {3.1f, 8, 0.3875f, 2}, {0, 8, 0, 2},
        {0, 0, 0, 2},          {3, 0, 0, 2},  // no max HP
    };
    StartGame();
    Enemy* enemy = Spawn("Enemy Classic");
    world.Step();
    // Three clearly different colours, so a wrong choice cannot match by chance.
    enemy->fullHpColor = Color(0, 1, 0, 1);
    enemy->halfHpColor = Color(1, 1, 0, 1);
    enemy->lowHpColor = Color(1, 0, 0, 1);
    const Color colours[] = {enemy->fullHpColor, enemy->halfHpColor, enemy->lowHpColor};
    for (const Case& c : cases) {
        enemy->currentHP = c.current;
        enemy->maxHP = c.max;
        // Called by hand because the fields were written directly and no frame runs between the
        // cases.
        enemy->UpdateHealthBarSlider();
        EXPECT_NEAR(enemy->healthSlider->value(), c.value, 1e-4f) << c.current << "/" << c.max;
        EXPECT_EQ(enemy->backgroundColor->color(), colours[c.colour]) << c.current << "/" << c.max;
    }
}

}  // namespace
}  // namespace br
