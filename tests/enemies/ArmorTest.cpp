// Helmets and shields on an enemy of the game's own template: the beam wears them down, each hit
// flashing them, and the last one shatters them into fragments that fly, dissolve and go; the
// beam then reaches the body behind. A shield's hand lets go of it over half a second.
// The pieces are built here (a box model and a few fragment bodies); the real models come with
// the content.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/Equipmentizer.h"
#include "combat/IDamageable.h"
#include "combat/IKHand.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/Armor.h"
#include "enemies/BlobLogics.h"
#include "enemies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Piece spaces the fragments around the middle one, so the factor i - 1 there fits a count of
// three: the x offsets come out as -0.2, 0 and 0.2.
constexpr int kFragments = 3;

// gtest builds a fresh fixture for each test, so each one has its own world and its own pair of
// materials. Armoured dresses an enemy using Piece and Drawn, Beam hits it, and ArmorOf and Blend
// read the state that results.
class ArmorTest : public ::testing::Test {
protected:
    ArmorTest() {
        world.LoadScene("Game");
        world.Step(2);
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from its function and
        // cannot be used in a constructor. Beam later dereferences both pointers.
        EXPECT_TRUE(User::instance && User::instance->settings);
        // The value 2 marks the shared asset. The tests read it back to show that dissolving
        // changes a piece's own copy and leaves this one at 2.
        look->SetFloat("_Amount", 2);
    }

    // An enemy of the classic template wearing one piece of `kind` with `strength`, awake and
    // started.
    Enemy* Armoured(ArmorKind kind, int strength, glm::vec3 at = {0, 0, 40}) {
        // A template that fails to load is reported here and gives null, so callers must assert
        // the returned enemy before they use it.
        auto prefab = Assets::Get().Load<Prefab>("Resources/Enemies/Enemy Classic");
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        if (!prefab.ok()) return nullptr;
        GameObject* holder = GameObject::Create("Holder");
        // The holder is switched off before the enemy is made under it, so the enemy is not yet
        // active while the piece, flags, strength and bone names are filled in. Activating it
        // earlier would start it without its armour.
        holder->SetActive(false);
        GameObject* body =
            Instantiate(*prefab.value(), at, glm::quat(1, 0, 0, 0), holder->transform());
        auto* enemy = body->GetComponent<Enemy>();
        const bool helmet = kind == ArmorKind::Helmet;
        // The piece begins under the enemy's root. Once started, the enemy has tied it to the bone
        // named in `bones`, Head for a helmet or Chest for a shield.
        GameObject* piece = Piece(kind, *body->transform());
        (helmet ? enemy->helmet : enemy->shield) = piece;
        (helmet ? enemy->withHelmet : enemy->withShield) = true;
        (helmet ? enemy->helmetStrenght : enemy->shieldStrenght) = strength;
        (helmet ? enemy->bones.helmet : enemy->bones.shield) = helmet ? "Head" : "Chest";
        // Only a shield needs the arm chain: the right hand holds it through an IKHand, and these
        // names tell the animator which upper arm, forearm and hand bones to bend.
        if (!helmet) {
            enemy->anim->ikBones.upper[size_t(AvatarIKGoal::RightHand)] = "UpperArmR";
            enemy->anim->ikBones.lower[size_t(AvatarIKGoal::RightHand)] = "ForearmR";
            enemy->anim->ikBones.end[size_t(AvatarIKGoal::RightHand)] = "HandR";
        }
        holder->SetActive(true);
        world.Step(2);
        return enemy;
    }

    // The piece as the content will have it: inactive, a model whose collider stops the beam,
    // and an inactive broken object holding fragments that the beam never sees anyway.
    GameObject* Piece(ArmorKind kind, Transform& parent) {
        const bool helmet = kind == ArmorKind::Helmet;
        GameObject* piece = GameObject::Create(helmet ? "Helmet" : "Shield", &parent);
        piece->SetActive(false);
        piece->SetLayer(Layers::NameToLayer("Enemy"));
        // A helmet sits over the head's part collider; a shield stands before the chest.
        piece->transform()->SetLocalPosition(helmet ? glm::vec3(0, 0.2f, 0)
                                                    : glm::vec3(0, 0, 0.5f));
        GameObject* model = Drawn("Model", *piece->transform());
        model->SetLayer(Layers::NameToLayer("Enemy"));
        // The collider sits on the model, one level below the Armor. Beam therefore has to search
        // upwards from the collider for the component that takes the hit, and hiding the model
        // also takes the collider out of the beam's way.
        model->AddComponent<BoxCollider>()->size = helmet ? glm::vec3(0.9f) : glm::vec3(1, 1, 0.2f);
        GameObject* broken = GameObject::Create("Broken", piece->transform());
        broken->SetActive(false);
        auto* armor = piece->AddComponent<Armor>();
        for (int i = 0; i < kFragments; ++i) {
            GameObject* f = Drawn("Fragment " + std::to_string(i), *broken->transform());
            f->transform()->SetLocalPosition({0.2f * float(i - 1), 0.15f, 0.1f});
            auto* box = f->AddComponent<BoxCollider>();
            box->size = glm::vec3(0.2f);
            box->isTrigger = true;  // nothing but the blast moves them here
            auto* rb = f->AddComponent<Rigidbody>();
            // Without gravity a fragment keeps the speed the blast gave it, which lets a test
            // compare speeds many frames apart to within 0.001.
            rb->useGravity = false;
            armor->breakParts.emplace_back(rb);
        }
        armor->model = model;
        armor->breakObject = broken;
        armor->twinkMat = flash;
        armor->ArmorType = kind;
        return piece;
    }

    GameObject* Drawn(const std::string& name, Transform& parent) {
        GameObject* o = GameObject::Create(name, &parent);
        o->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        // The model and all the fragments start on the same shared material, so a write to the
        // asset instead of a copy would show up in `look`.
        o->AddComponent<MeshRenderer>()->materials = {look};
        return o;
    }

    // What the beam's cast from `from` along `dir` rests on, hit as the laser hits it.
    GameObject* Beam(glm::vec3 from, glm::vec3 dir = {0, 0, -1}) {
        RaycastHit hit;
        // A miss returns null and hits nobody. The mask is the game's own hitMask, so layers
        // outside it, such as Debris, do not stop the cast.
        if (!Physics::SphereCast(from, 0.1f, dir, hit, 50, User::instance->settings->hitMask))
            return nullptr;
        if (auto* target = hit.collider->gameObject()->GetComponentInParent<IDamageable>())
            target->TakeHit(hit.transform, nullptr, hit.point, hit.collider, 1);
        // Returns the object that owns the collider, not the one that took the hit: a blow on a
        // helmet returns its model, although the Armor above it answers.
        return hit.collider->gameObject();
    }
    glm::vec3 BeforeHead(const Enemy& enemy) const {
        // The bone is looked up on each call, so the start point follows the animated head. It
        // lies 3 units towards +z, and Beam's default direction of -z leads back to the head.
        const Transform* head = enemy.blobLogics->FindPart(std::string("Head"))->part.get();
        return head->position() + glm::vec3(0, 0.2f, 3);
    }

    static Armor& ArmorOf(const Enemy& enemy, ArmorKind kind) {
        return *(kind == ArmorKind::Helmet ? enemy.helmet : enemy.shield)->GetComponent<Armor>();
    }
    // Reads the material the renderer holds at this moment, which need not be `look`, so it sees
    // the flash where it is drawn.
    static float Blend(const Armor& armor) {
        return armor.model->GetComponent<MeshRenderer>()->materials.front()->GetFloat("_Blend");
    }

    // Declared before the materials, so it is built first and torn down last, and the constructor
    // body can already load a scene into it.
    TestWorld world{{.systems = true}};
    std::shared_ptr<Material> look = std::make_shared<Material>();
    std::shared_ptr<Material> flash = std::make_shared<Material>();
};

// One row of expectations. A piece flashes on each hit except the breaking one, so strength 3
// gives 2 flashes after two hits and still 2 after three, while strength 1 or 0 gives none.
struct HitsCase {
    int strength, hits, flashes;
    bool broken;
};

TEST_F(ArmorTest, EachHitFlashesUntilTheLastBreaksThePieceOnce) {
    const HitsCase cases[] = {
        {3, 2, 2, false}, {3, 3, 2, true},
        {1, 1, 0, true},  {0, 1, 0, true},  // mis-authored: breaks on the first hit
        {1, 3, 0, true},                    // the hits after the break touch nothing
    };
    float x = 0;
    for (const HitsCase& c : cases) {
        const std::string name =
            "strength " + std::to_string(c.strength) + ", " + std::to_string(c.hits) + " hits";
        // Earlier enemies stay in the world, so each case stands 3 units further along x, at 3, 6,
        // 9, 12 and 15, away from the other cases' beams.
        Enemy* enemy = Armoured(ArmorKind::Helmet, c.strength, {x += 3, 0, 40});
        ASSERT_TRUE(enemy) << name;
        Armor& armor = ArmorOf(*enemy, ArmorKind::Helmet);
        EXPECT_EQ(armor.strength, c.strength) << name;
        int flashes = 0;
        float speed = -1;  // of the first fragment, once it flies
        for (int i = 0; i < c.hits; ++i) {
            Beam(BeforeHead(*enemy));
            world.Step(3);  // the flash peaks 0.05 s after the hit
            if (!armor.broken() && Blend(armor) > 0.3f) ++flashes;
            // Taken once, on the hit that breaks the piece and before the extra TakeHit below. A
            // second blast would then make the final speed differ from this one.
            if (armor.broken() && speed < 0) speed = glm::length(armor.breakParts[0]->velocity());
            // Hits on a broken piece come from where its model was; nothing must answer them.
            if (armor.broken()) armor.TakeHit(nullptr, nullptr, glm::vec3(0), nullptr, 1);
            // With the three frames above, hits are 18 frames apart, which gives a flash time to
            // fade before the next is looked for. Even three hits take only 54 frames, 0.9 s, so
            // the fragments still exist when they are checked below.
            world.Step(15);
        }
        EXPECT_EQ(flashes, c.flashes) << name;
        EXPECT_EQ(armor.broken(), c.broken) << name;
        EXPECT_EQ(enemy->withHelmet, !c.broken) << name;
        EXPECT_EQ(armor.model->activeSelf(), !c.broken) << name;
        EXPECT_EQ(armor.breakObject->activeSelf(), c.broken) << name;
        if (!c.broken) continue;
        for (const Ref<Rigidbody>& f : armor.breakParts) {
            ASSERT_TRUE(f) << name;
            // Fragments leave the hierarchy when the piece breaks, so switching off the enemy or
            // its armour does not switch them off too.
            EXPECT_EQ(f->transform()->parent(), nullptr) << name;
        }
        // If no break was ever measured, speed is still -1 and this check fails as well.
        EXPECT_GT(speed, 1) << name << ": the fragments fly";
        EXPECT_NEAR(glm::length(armor.breakParts[0]->velocity()), speed, 1e-3f)
            << name << ": blown once";
    }
}

TEST_F(ArmorTest, ABrokenHelmetLetsTheBeamThroughToTheHead) {
    Enemy* enemy = Armoured(ArmorKind::Helmet, 2);
    ASSERT_TRUE(enemy);
    Armor& armor = ArmorOf(*enemy, ArmorKind::Helmet);
    EXPECT_EQ(armor.transform()->parent()->gameObject()->name, "Head") << "tied to its bone";
    const int debris = Layers::NameToLayer("Debris");
    // Asserted before the shift below, since shifting by a negative layer number is undefined in
    // C++.
    ASSERT_GE(debris, 0);
    EXPECT_EQ((User::instance->settings->hitMask >> debris) & 1u, 0u);

    const float hp = enemy->currentHP;
    EXPECT_EQ(Beam(BeforeHead(*enemy)), armor.model.get());
    world.Step();
    // The second hit uses up strength 2. It still returns the model, because the cast found the
    // collider before TakeHit broke the piece.
    EXPECT_EQ(Beam(BeforeHead(*enemy)), armor.model.get());
    EXPECT_TRUE(armor.broken());
    EXPECT_FLOAT_EQ(enemy->currentHP, hp) << "the helmet took the hits";
    for (const Ref<Rigidbody>& f : armor.breakParts)
        EXPECT_EQ(f->gameObject()->layer(), debris);

    world.Step();
    // The same kind of shot as before, but with the model hidden and the fragments on a layer
    // outside the mask, the first thing in its way is the head's own collider.
    GameObject* behind = Beam(BeforeHead(*enemy));
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->name, "Head");
    EXPECT_LT(enemy->currentHP, hp);
}

TEST_F(ArmorTest, FragmentsDissolveAndGoFourSecondsAfterTheBreakEvenWhenTheEnemyDiesAtOnce) {
    for (const bool killed : {false, true}) {
        const std::string name = killed ? "killed right after" : "left alive";
        Enemy* enemy = Armoured(ArmorKind::Helmet, 1);
        ASSERT_TRUE(enemy);
        Armor& armor = ArmorOf(*enemy, ArmorKind::Helmet);
        // Copied so the test keeps its own references to the fragments. A Ref tests false once its
        // object is destroyed, which is how the last loop sees them go.
        const std::vector<Ref<Rigidbody>> fragments = armor.breakParts;
        world.StepSeconds(2.1);  // dissolved in
        EXPECT_NEAR(armor.mainMat->GetFloat("_Amount"), 0, 1e-3f) << name;
        EXPECT_FLOAT_EQ(look->GetFloat("_Amount"), 2) << name << ": the shared asset is untouched";
        Beam(BeforeHead(*enemy));
        if (killed) enemy->Dead();  // a trap: the enemy and its armour go off 0.12 s later
        // Three seconds after the break the fragments are partly dissolved. The further 1.1 s
        // below makes 4.1 s, just past the four seconds they last.
        world.StepSeconds(3);
        if (killed) {
            EXPECT_FALSE(enemy->gameObject()->activeInHierarchy()) << name;
        }
        for (const Ref<Rigidbody>& f : fragments) {
            ASSERT_TRUE(f) << name;
            const float amount =
                f->gameObject()->GetComponent<MeshRenderer>()->materials.front()->GetFloat(
                    "_Amount");
            EXPECT_GT(amount, 0.5f) << name << ": dissolving";
            EXPECT_LT(amount, 1.8f) << name << ": dissolving";
        }
        world.StepSeconds(1.1);
        for (const Ref<Rigidbody>& f : fragments)
            EXPECT_FALSE(f) << name << ": gone";
    }
}

TEST_F(ArmorTest, TheShieldHandLetsGoOverHalfASecondWhenTheShieldBreaks) {
    Enemy* enemy = Armoured(ArmorKind::Shield, 1);
    ASSERT_TRUE(enemy);
    Armor& armor = ArmorOf(*enemy, ArmorKind::Shield);
    auto* hand = enemy->anim->GetComponent<IKHand>();
    ASSERT_TRUE(hand) << "a shielded enemy holds its shield";
    EXPECT_EQ(hand->shield.get(), armor.gameObject());
    Transform* palm = enemy->rightHand.get();
    ASSERT_TRUE(palm);
    // The distance from palm to shield shows whether the hand is really on it, apart from what
    // handWeight says. It can still be measured after the break, because the piece's own object
    // stays and only its model is hidden.
    auto reach = [&] { return glm::distance(palm->position(), armor.transform()->position()); };
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(hand->handWeight, 1);
    const float held = reach();

    // From the side the shield stands on.
    glm::vec3 out = armor.transform()->position() - armor.transform()->parent()->position();
    // Flattened to the horizontal, so the beam comes in level from 3 units outside the shield and
    // does not slope up or down from the chest bone.
    out = glm::normalize(glm::vec3(out.x, 0, out.z));
    GameObject* hit = Beam(armor.transform()->position() + 3.f * out, -out);
    ASSERT_TRUE(armor.broken()) << (hit ? hit->name : "nothing");
    EXPECT_FALSE(enemy->withShield);
    float last = hand->handWeight, halfway = 0;
    int falling = 0;
    for (int frame = 0; frame <= 30; ++frame) {  // 0.5 s from the frame after the hit
        world.Step();
        EXPECT_LE(hand->handWeight, last);
        // Counts the frames in which the weight really drops. A hand let go at once would count 1,
        // while an even release over half a second counts about 30.
        if (hand->handWeight < last) ++falling;
        last = hand->handWeight;
        if (frame == 10) halfway = reach();
    }
    EXPECT_GE(falling, 25) << "eased, not dropped";
    EXPECT_FLOAT_EQ(hand->handWeight, 0);
    world.Step(5);
    const float free = reach();
    EXPECT_GT(free, held + 0.1f) << "the hand is back in its animation";
    // Partway through, the palm must be at least 5% of the way from both ends. With held at 0.1
    // and free at 0.5, for example, the reach must lie between 0.12 and 0.48.
    EXPECT_GT(halfway, held + 0.05f * (free - held)) << "on its way";
    EXPECT_LT(halfway, free - 0.05f * (free - held)) << "still easing, not snapped back";
}

TEST_F(ArmorTest, AGlassShieldDissolvesInAndFadesItsPaneInOnItsOwnCopies) {
    auto pane = std::make_shared<Material>();
    // An alpha of 1 differs from the 0.8 at which the armour's own pane ends, so a fade written to
    // the shared material would be noticed.
    pane->color = Color(0.6f, 0.8f, 1, 1);
    Enemy* enemy = nullptr;
    {
        // Built by hand because Armoured activates the enemy before it returns, and the glass flag
        // and the second material have to be in place before that.
        auto prefab = Assets::Get().Load<Prefab>("Resources/Enemies/Enemy Classic");
        ASSERT_TRUE(prefab.ok());
        GameObject* holder = GameObject::Create("Holder");
        holder->SetActive(false);
        GameObject* body = Instantiate(*prefab.value(), glm::vec3(0, 0, 40), glm::quat(1, 0, 0, 0),
                                       holder->transform());
        enemy = body->GetComponent<Enemy>();
        GameObject* piece = Piece(ArmorKind::Shield, *body->transform());
        piece->GetComponent<Armor>()->withGlass = true;
        piece->GetComponent<Armor>()->model->GetComponent<MeshRenderer>()->materials = {look, pane};
        enemy->shield = piece;
        enemy->withShield = true;
        enemy->shieldStrenght = 2;
        holder->SetActive(true);
    }
    world.Step(2);
    Armor& armor = ArmorOf(*enemy, ArmorKind::Shield);
    ASSERT_TRUE(armor.glass);
    EXPECT_NE(armor.glass.get(), pane.get());
    world.StepSeconds(1);
    // About halfway through the two-second fade the alpha must be between its ends. The wide
    // limits leave the shape of the curve open.
    EXPECT_GT(armor.glass->color.a, 0.1f);
    EXPECT_LT(armor.glass->color.a, 0.7f);
    EXPECT_NEAR(armor.mainMat->GetFloat("_Amount"), 1, 0.6f) << "dissolving in";
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(armor.glass->color.a, 0.8f);
    EXPECT_NEAR(armor.mainMat->GetFloat("_Amount"), 0, 1e-3f);
    EXPECT_FLOAT_EQ(pane->color.a, 1) << "the shared pane is untouched";
    EXPECT_FLOAT_EQ(look->GetFloat("_Amount"), 2) << "the shared look is untouched";
}

TEST_F(ArmorTest, AShieldWithNoHandOnItStillBreaks) {
    Enemy* enemy = Armoured(ArmorKind::Shield, 1);
    ASSERT_TRUE(enemy);
    Armor& armor = ArmorOf(*enemy, ArmorKind::Shield);
    // Removed immediately and not at the end of the frame, so the hit on the next line already
    // finds no hand to release.
    DestroyImmediate(enemy->anim->GetComponent<IKHand>());
    // Called directly with no source, transform or collider, so the break has to work without any
    // of them.
    armor.TakeHit(nullptr, nullptr, glm::vec3(0), nullptr, 1);
    world.Step();
    EXPECT_TRUE(armor.broken());
    EXPECT_FALSE(enemy->withShield);
    EXPECT_GT(glm::length(armor.breakParts[0]->velocity()), 1);
}

// The armoured template wears a chest plate skinned to the blob's own bone names. Bound at
// start, the plate's bones are the body's, so it bends with the body's pose; and the enemy's
// own look-ups (its pelvis, hands, parts) find the body's bones, not the plate's namesakes.
TEST_F(ArmorTest, TheChestPlateIsWornOnTheBlobsOwnBones) {
    auto prefab = Assets::Get().Load<Prefab>("Resources/Enemies/Enemy Armored");
    ASSERT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
    GameObject* body =
        Instantiate(*prefab.value(), glm::vec3(0, 0, 40), glm::quat(1, 0, 0, 0), nullptr);
    world.Step(2);
    auto* enemy = body->GetComponent<Enemy>();
    ASSERT_TRUE(enemy && enemy->mesh);
    ASSERT_EQ(enemy->equipment.size(), 1u);
    Transform* plateObject = enemy->equipment[0]->transform();
    auto* plate = plateObject->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_TRUE(plate);
    ASSERT_EQ(plate->bones.size(), 3u);
    // Compares bones by identity and not by name, since the plate's own skeleton repeats the
    // body's names and a name match would prove nothing. A null bone counts as not of the body.
    auto ofBody = [&](const Transform* t) {
        return t && std::find_if(enemy->mesh->bones.begin(), enemy->mesh->bones.end(),
                                 [&](const Ref<Transform>& b) { return b.get() == t; }) !=
                        enemy->mesh->bones.end();
    };
    for (const Ref<Transform>& bone : plate->bones)
        EXPECT_TRUE(ofBody(bone.get())) << "a plate bone left on the plate's own skeleton";

    // Walks up the parents starting with the object itself, so `top` counts as being under itself.
    auto under = [](const Transform* t, const Transform* top) {
        for (; t; t = t->parent())
            if (t == top) return true;
        return false;
    };
    ASSERT_TRUE(enemy->pelvis && enemy->rightHand && enemy->leftHand);
    EXPECT_TRUE(ofBody(enemy->pelvis->transform()));
    EXPECT_TRUE(ofBody(enemy->rightHand.get()));
    for (const auto& part : enemy->blobLogics->blobParts) {
        EXPECT_TRUE(ofBody(part.part.get())) << part.Name;
        EXPECT_FALSE(under(part.part.get(), plateObject)) << part.Name;
    }
    EXPECT_FALSE(under(enemy->helmet->transform(), plateObject));
    EXPECT_FALSE(under(enemy->shield->transform(), plateObject));

    // A copy of the awake enemy carries the plate's built skeleton ahead of the body's: its
    // shield is still tied to the body's chest, which the animation moves.
    GameObject* copy = Instantiate(*body, glm::vec3(3, 0, 40), glm::quat(1, 0, 0, 0));
    world.Step(2);
    auto* twin = copy->GetComponent<Enemy>();
    ASSERT_TRUE(twin && twin->mesh && twin->shield);
    EXPECT_TRUE(std::any_of(
        twin->mesh->bones.begin(), twin->mesh->bones.end(),
        [&](const Ref<Transform>& b) { return b.get() == twin->shield->transform()->parent(); }))
        << "the copy's shield hangs from "
        << twin->shield->transform()->parent()->gameObject()->name
        << " outside the body's skeleton";

    // Bend the body's spine: the plate bends with it.
    std::vector<glm::vec3> before, after;
    plate->BakeMesh(before);
    // With the animator off, the turn below is the only change of pose between the two bakes.
    if (enemy->anim) enemy->anim->SetEnabled(false);
    // Taken from the plate's list, but the checks above showed that its bones belong to the body,
    // so turning this one bends the body itself.
    Transform* chest = plate->bones[2].get();
    chest->SetLocalRotation(chest->localRotation() *
                            glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
    plate->BakeMesh(after);
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(before.size(), after.size());
    float moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved = std::max(moved, glm::length(after[i] - before[i]));
    EXPECT_GT(moved, 0.05f) << "the plate's vertices follow the body's chest";
}

}  // namespace
}  // namespace br
