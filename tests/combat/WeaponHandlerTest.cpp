// The weapon handler: what each weapon mode builds and tears down, the aim of the hands, the
// laser switch and its guards, and a thrown shell.

#include <gtest/gtest.h>

#include <string>

#include "combat/Fighter.h"
#include "combat/Laser.h"
#include "combat/Shell.h"
#include "combat/WeaponHandler.h"
#include "combat/WeaponRig.h"
#include "core/Utilities.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Find.h"
#include "platform/time/Time.h"

namespace br {
namespace {

using Mode = WeaponHandler::WeaponMode;

// Adds nothing to the rig but a suite name; gtest builds the fixture anew for each test, so no
// equipped weapon carries over from one to the next.
class WeaponHandlerTest : public WeaponRig {};

// One booster and the state it must leave. muzzle is the name of the object that weaponBulletStart
// points at, and ownHands means the weapon brings its own animator while the default hands are
// hidden.
struct ModeCase {
    const char* booster;
    Mode mode;
    bool shellShown;
    bool laser;
    bool weapon;
    const char* muzzle;
    bool ownHands;
};

// Every row goes through SetDefaultWeapon first, so it is judged from the same start and not from
// what the row before left. That reset also explains shellShown: Plain and Aimed expect the shell
// because the reset showed it and they leave it alone, while the other three hide it.
TEST_F(WeaponHandlerTest, EachModeBuildsItsWeapon) {
    const ModeCase cases[] = {
        {"Plain", Mode::default_throw, true, false, false, "Muzzle", false},
        {"Rifle", Mode::weapon_shot, false, true, true, "Bullet start (no rename)", false},
        {"Axe", Mode::weapon_throw, false, false, false, "Muzzle", false},
        {"Aimed", Mode::calculated_throw, true, false, false, "Muzzle", false},
        {"Claws", Mode::hands_shot, false, false, true, "shellSpawnPoint", true},
    };
    for (const ModeCase& c : cases) {
        weapons->SetDefaultWeapon(false, true);
        world.Step();
        Equip(c.booster);
        world.Step();
        EXPECT_EQ(weapons->currentWeaponMode, c.mode) << c.booster;
        EXPECT_EQ(shellHolder->gameObject()->activeSelf(), c.shellShown) << c.booster;
        EXPECT_EQ(bool(weapons->laser), c.laser) << c.booster;
        EXPECT_EQ(bool(weapons->currentWeapon), c.weapon) << c.booster;
        ASSERT_TRUE(weapons->weaponBulletStart) << c.booster;
        EXPECT_EQ(weapons->weaponBulletStart->gameObject()->name, c.muzzle) << c.booster;
        EXPECT_EQ(weapons->handAnim.get() != hands, c.ownHands) << c.booster;
        EXPECT_EQ(hands->gameObject()->activeSelf(), !c.ownHands) << c.booster;
        // Read from the animator in use, which for Claws is the weapon's own, so the speed has to
        // be right on replaced hands too.
        EXPECT_EQ(weapons->handAnim->GetFloat("Attack speed"),
                  c.mode == Mode::calculated_throw ? 2.5f : 1.0f)
            << c.booster;
    }
    // Relies on Claws being the last row: it is still equipped when the loop ends.
    EXPECT_EQ(weapons->currentBoosterShell, LoadBooster("Claws")->shellPrefab);
}

// The pose is applied to the hands' transform, not to the gun. The laser hangs from the bullet
// start, so it moves and turns with the muzzle.
TEST_F(WeaponHandlerTest, AGunSitsInTheHandAsItsBoosterSays) {
    Equip("Blaster");
    EXPECT_LT(glm::distance(hands->transform()->localPosition(), glm::vec3(0.2f, 0.1f, 0.3f)),
              1e-5f);
    EXPECT_NEAR(hands->transform()->localEulerAngles().y, 10, 1e-3);
    ASSERT_TRUE(weapons->laser);
    EXPECT_EQ(weapons->laser->transform()->parent(), weapons->weaponBulletStart.get());
}

TEST_F(WeaponHandlerTest, AimedThrowKeepsItsModeAndOnlyTheDefaultWeaponShowsTheShell) {
    Equip("Aimed");
    EXPECT_EQ(weapons->currentWeaponMode, Mode::calculated_throw);
    weapons->SetDefaultWeapon(false, true);
    EXPECT_EQ(weapons->currentWeaponMode, Mode::default_throw);

    Equip("Axe");
    EXPECT_FALSE(shellHolder->gameObject()->activeSelf());
    Equip("Plain");
    EXPECT_FALSE(shellHolder->gameObject()->activeSelf()) << "only SetDefaultWeapon shows it";
    // Both flags are the reverse of the earlier call, and the shell is shown all the same.
    weapons->SetDefaultWeapon(true, false);
    EXPECT_TRUE(shellHolder->gameObject()->activeSelf());
}

// The two boosters cover both kinds of swap: Rifle moves only the bullet start, while Claws
// replaces the animator and hides the default hands as well.
TEST_F(WeaponHandlerTest, TearingAWeaponDownPutsTheMuzzleBackOnTheHands) {
    for (const char* booster : {"Rifle", "Claws"}) {
        Equip(booster);
        world.Step();
        // Without this the check after the teardown would also pass for a weapon that had never
        // moved the bullet start.
        ASSERT_NE(weapons->weaponBulletStart.get(), muzzle) << booster;
        // A Ref reads as false once its object is destroyed, so this copy can still be asked after
        // the handler has dropped its own.
        Ref<GameObject> gun = weapons->currentWeapon;
        weapons->SetDefaultWeapon(false, true);
        world.Step();
        EXPECT_FALSE(gun) << booster;
        EXPECT_EQ(weapons->weaponBulletStart.get(), muzzle) << booster;
        EXPECT_EQ(weapons->handAnim.get(), hands) << booster;
        EXPECT_TRUE(hands->gameObject()->activeSelf()) << booster;
    }
}

// LaserStart(false) is not called before the change, so the change itself has to end the beam. The
// flare is held apart because it can't be reached through the handler once the laser is gone.
TEST_F(WeaponHandlerTest, ChangingWeaponWhileFiringLeavesNoBeamBehind) {
    Equip("Rifle");
    weapons->LaserStart(true, glm::vec3(0));
    world.Step();
    Ref<GameObject> flare = weapons->laser->beamEnd;
    ASSERT_TRUE(flare);
    Equip("Plain");
    world.Step();
    EXPECT_FALSE(weapons->laser);
    EXPECT_FALSE(flare);
}

struct Guard {
    const char* name;
    bool canThrow;
    bool cutscene;
};

// Each pass starts the beam with both guards open, then raises one: switching off must still work,
// and switching on again must not. A guard that also blocked the off call would leave the beam
// burning through a cutscene.
TEST_F(WeaponHandlerTest, TheGuardsBlockSwitchingTheLaserOnButNeverOff) {
    const Guard guards[] = {{"canThrow cleared", false, false}, {"cutscene", true, true}};
    Equip("Rifle");
    GameObject* body = GameObject::Create("Fighter body");
    body->SetActive(false);  // a fighter that never starts: only its pause flag is wanted
    weapons->player = body->AddComponent<Fighter>();
    for (const Guard& g : guards) {
        // Opens both guards again, since the pass before left one closed and the start below would
        // be refused.
        weapons->canThrow = true;
        weapons->player->Cutscene = false;
        weapons->LaserStart(true, glm::vec3(0));
        ASSERT_TRUE(weapons->laser->enableLaser) << g.name;

        weapons->canThrow = g.canThrow;
        weapons->player->Cutscene = g.cutscene;
        weapons->LaserStart(false, glm::vec3(0));
        EXPECT_FALSE(weapons->laser->enableLaser) << g.name << ": the beam must stop";
        weapons->LaserStart(true, glm::vec3(0));
        EXPECT_FALSE(weapons->laser->enableLaser) << g.name << ": and not start again";
    }
}

// With no laser, LaserStart has nothing to switch and must cope with that. One drag of 0.1 to the
// right gives 10 degrees of yaw, so a full viewport width is worth 100.
TEST_F(WeaponHandlerTest, WithoutAGunHoldingTheFingerOnlyAimsTheHands) {
    Equip("Axe");
    weapons->LaserStart(true, glm::vec3(0));
    weapons->LocalRotateHands(true, {0.1f, 0, 0});
    EXPECT_FALSE(weapons->laser);
    EXPECT_NEAR(weapons->lookPoint.y, 10, 1e-4);
}

// look.x is pitch and look.y is yaw, so the axes cross over and an upward drag gives a negative
// pitch. At 100 degrees a unit, 0.01 over 20 frames makes -20, while 0.2 a frame runs 20, 40 and
// then stops at 45.
struct AimCase {
    const char* drag;
    glm::vec2 delta;  // viewport units a frame, held for 20 frames
    glm::vec2 look;   // the aim it ends at
};

TEST_F(WeaponHandlerTest, TheDragAimsTheHandsWithinTheirLimitsAndTheyReturnToRest) {
    const AimCase cases[] = {
        {"up pitches down", {0, 0.01f}, {-20, 0}},
        {"far up stops at -45", {0, 0.2f}, {-45, 0}},
        {"far down stops at 45", {0, -0.2f}, {45, 0}},
        {"far right stops at 35", {0.2f, 0}, {0, 35}},
        {"far left stops at -35", {-0.2f, 0}, {0, -35}},
    };
    for (const AimCase& c : cases) {
        weapons->ResetHands();
        for (int i = 0; i < 20; ++i) {
            weapons->LocalRotateHands(true, glm::vec3(c.delta, 0));
            world.Step();
            // Checked in each frame, so an overshoot that is pulled back later still fails.
            ASSERT_GE(weapons->lookPoint.x, -45) << c.drag;
            ASSERT_LE(weapons->lookPoint.x, 45) << c.drag;
            ASSERT_GE(weapons->lookPoint.y, -35) << c.drag;
            ASSERT_LE(weapons->lookPoint.y, 35) << c.drag;
        }
        EXPECT_NEAR(weapons->lookPoint.x, c.look.x, 1e-3) << c.drag;
        EXPECT_NEAR(weapons->lookPoint.y, c.look.y, 1e-3) << c.drag;
    }
    // The anchor follows, and the hands go back to rest a second after the finger is lifted.
    for (int i = 0; i < 30; ++i) {
        // A still finger keeps the aim of the last row, 35 to the left, while the anchor turns
        // towards it.
        weapons->LocalRotateHands(true, glm::vec3(0));
        world.Step();
    }
    // Euler angles read from 0 to 360, so a yaw of -35 appears as 325, and ClampAngle is expected
    // to keep that form.
    EXPECT_NEAR(Utilities::ClampAngle(anchor->localEulerAngles().y, -35, 35), 360 - 35, 0.5);
    for (int i = 0; i < 50; ++i) {
        weapons->LocalRotateHands(false, glm::vec3(0));
        world.Step();
    }
    EXPECT_EQ(weapons->lookPoint.y, -35) << "still held after under a second";
    // The first 50 steps stay inside the one-second hold; these 60 carry on past it and leave time
    // for the turn back.
    for (int i = 0; i < 60; ++i) {
        weapons->LocalRotateHands(false, glm::vec3(0));
        world.Step();
    }
    EXPECT_EQ(weapons->lookPoint, glm::vec2(0));
    // Near rest the yaw may read just above 0 or just below 360; 359.5 gives min(359.5, 0.5) =
    // 0.5.
    const float yaw = anchor->localEulerAngles().y;
    EXPECT_LT(std::min(yaw, 360 - yaw), 1) << "the anchor is back at rest";
}

TEST_F(WeaponHandlerTest, AThrownShellFliesToItsTargetPoint) {
    Equip("Axe");
    ASSERT_TRUE(weapons->currentShellBooster) << "the axe is held";
    GameObject* target = Box("Target", {4, 1, 12}, {1, 1, 1}, 9);
    target->GetComponent<BoxCollider>()->isTrigger = true;
    world.StepSeconds(0.5);  // throws are spaced from the start of the run

    weapons->StartShoot(target->transform()->position());
    world.Step(2);
    Shell* shell = nullptr;
    for (int i = 0; i < 60 && !shell; ++i) {
        // The held axe can turn up in this search too, so it is skipped; the thrown shell need not
        // exist straight after StartShoot, hence the wait of up to 60 steps.
        for (Shell* s : FindObjectsOfType<Shell>(true))
            if (s->gameObject() != weapons->currentShellBooster.get()) shell = s;
        if (!shell) world.Step();
    }
    ASSERT_NE(shell, nullptr) << "a shell left the hands";
    const Ref<Shell> flying = shell;
    EXPECT_LT(
        glm::distance(shell->shellDirection,
                      glm::normalize(glm::vec3(4, 1, 12) - weapons->weaponBulletStart->position())),
        1e-3f);
    // Asks for another throw while the first shell is in the air; the checks below follow the
    // first one through its Ref.
    weapons->StartShoot(target->transform()->position());
    world.Step(60);
    ASSERT_TRUE(flying);
    EXPECT_TRUE(flying->isCollision) << "it met the target";
    EXPECT_FALSE(flying->gameObject()->activeSelf());
    ASSERT_FALSE(flying->positionPoints.empty());
    // The shell stops at the box's surface, not its centre. A face is 0.5 from the centre and a
    // corner about 0.87, so the last point can't be expected to match exactly.
    EXPECT_LT(glm::distance(flying->positionPoints.back(), glm::vec3(4, 1, 12)), 0.8f);
    world.StepSeconds(7.2);
    EXPECT_FALSE(flying) << "a shell goes 7 s after its throw";
}

// The booster fails while loading, before a handler could be given it, and the error has to name
// both the file and the absent field.
TEST_F(WeaponHandlerTest, AGunBoosterWithoutItsModelIsRefused) {
    auto loaded = Assets::Get().Load<Booster>("boosters/GunWithoutModel.json");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("boosters/GunWithoutModel.json"), std::string::npos)
        << loaded.error();
    EXPECT_NE(loaded.error().find("weaponPrefab"), std::string::npos) << loaded.error();
}

}  // namespace
}  // namespace br
