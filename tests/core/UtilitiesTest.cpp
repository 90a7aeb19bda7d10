/*
 * Checks the stateless helpers in Utilities, the dealing of names by Names, and the mapping of
 * world points onto a canvas. The pure maths runs without a world, while the tests that need frame
 * time, a camera or loaded assets build a TestWorld first. Some helpers lean on shared state,
 * namely the Random seed, Time::deltaTime, the log listeners and UIManager's main camera, so those
 * tests set that state themselves before the call.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Names.h"
#include "core/Utilities.h"
#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// Angles are taken modulo 360, and one outside the range goes to the nearer limit. So 370 becomes
// 10, and 200 in 300..30 gives 300, which is 100 degrees away where 30 is 170 away. A minimum
// above the maximum means a range that runs through 0.
TEST(Utilities, ClampAngleKeepsACircularRange) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {370, 0, 90, 10}, {100, 0, 90, 90},    {350, 300, 30, 350},  // wraps through 0
        {-10, 0, 90, 0},  {200, 300, 30, 300}, {45, -30, 60, 45},   {20, 300, 30, 20},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Utilities::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in " << c.min << ".." << c.max;
}

TEST(Utilities, CentresShufflesAndCurves) {
    EXPECT_EQ(Utilities::CenterOfVectors({{0, 0, 0}, {2, 4, 6}}), glm::vec3(1, 2, 3));
    // An empty list gives the origin and not a division by zero.
    EXPECT_EQ(Utilities::CenterOfVectors({}), glm::vec3(0));

    std::vector<int> one{7};
    Utilities::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    // Seeds the generator on each call, so both shuffles start from the same state and must agree.
    auto shuffled = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
        Utilities::Shuffle(v);
        return v;
    };
    EXPECT_EQ(shuffled(5), shuffled(5)) << "the game's seed repeats a shuffle";

    glm::vec3 p0(0), p1(1, 0, 0), p2(2, 1, 0), p3(3, 1, 0);
    // The curve runs from the second point at 0 to the third at 1; the outer two only shape it.
    EXPECT_EQ(Utilities::GetCatmullRomPosition(0, p0, p1, p2, p3), p1);
    EXPECT_EQ(Utilities::GetCatmullRomPosition(1, p0, p1, p2, p3), p2);
}

TEST(Utilities, TimeStampsRoundTripInAnyDecimalMark) {
    const double minuteAgo = Utilities::GetTimestamp() - 60;
    std::string stamp = Utilities::FormatTimestamp(minuteAgo);
    EXPECT_EQ(stamp.find(','), std::string::npos);
    // The tolerance of a second covers the time that passes between making the stamp and reading
    // it.
    EXPECT_NEAR(Utilities::SecondsPassedFromTimestamp(stamp), 60, 1);
    std::string comma = stamp;
    comma[comma.find('.')] = ',';  // written where the comma is the decimal mark
    EXPECT_NEAR(Utilities::SecondsPassedFromTimestamp(comma), 60, 1);

    Log::SetEchoToStderr(false);
    std::vector<std::string> lines;
    // An unreadable stamp counts as 0 seconds passed and logs one line, hence two lines for the
    // two calls. The listener holds a reference to the local vector, so it is removed before the
    // test ends.
    int token = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(Utilities::SecondsPassedFromTimestamp("yesterday"), 0);
    EXPECT_EQ(Utilities::SecondsPassedFromTimestamp(""), 0);
    Log::RemoveListener(token);
    EXPECT_EQ(lines.size(), 2u);
}

TEST(Utilities, QuaternionSmoothDampSettlesOnTheTargetTheShortWay) {
    TestWorld world{{.boot = false}};
    // The damping takes its step from Time::deltaTime, so one frame has to pass before the loop.
    world.Step();
    glm::quat rot(1, 0, 0, 0);
    // Negating a quaternion leaves the rotation the same but makes its dot product with the start
    // negative, about -0.71. The damping has to allow for that sign to take the short way, and the
    // check below uses the absolute value because either sign is right.
    glm::quat target = -glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    glm::vec4 deriv(0);
    for (int i = 0; i < 300; ++i)
        rot = Utilities::QuaternionSmoothDamp(rot, target, deriv, 0.1f);
    EXPECT_NEAR(std::abs(glm::dot(rot, target)), 1, 1e-4);
    EXPECT_NEAR(glm::length(glm::vec4(rot.x, rot.y, rot.z, rot.w)), 1, 1e-5);

    // With no time passed the rotation comes back exactly as it was, even with a different target.
    Time::deltaTime = 0;
    EXPECT_EQ(Utilities::QuaternionSmoothDamp(rot, glm::quat(1, 0, 0, 0), deriv, 0.1f), rot);
}

// The camera stands at the origin and looks along +z, so only the first point, 10 units ahead, is
// in view.
TEST(Utilities, APointIsInTheViewOnlyInsideAllSixPlanes) {
    TestWorld world{{.boot = false}};
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    EXPECT_TRUE(Utilities::IsInFrustum({0, 0, 10}, *camera));
    EXPECT_FALSE(Utilities::IsInFrustum({0, 0, -10}, *camera)) << "behind";
    EXPECT_FALSE(Utilities::IsInFrustum({500, 0, 10}, *camera)) << "far to the side";
}

TEST(Names, NamesAreDealtWithoutRepeatsFromTheShippedLists) {
    TestWorld world;
    auto* names = GameObject::Create("Names")->AddComponent<Names>();
    names->femaleNamesAsset =
        Assets::Get().Load<TextAsset>("Resources/Names/FemaleNames.txt").value();
    names->lastNamesAsset = Assets::Get().Load<TextAsset>("Resources/Names/LastNames.txt").value();
    names->hobbies = Assets::Get().Load<TextAsset>("Resources/Names/Hobbies.txt").value();

    std::set<std::string> dealt;
    // An empty name means that the list is used up, which ends the loop. Each name dealt is gone
    // from the list, unlike the hobbies below; the count of 20 shows that the loop did not stop
    // early.
    for (std::string n = names->GetLastName(); !n.empty(); n = names->GetLastName())
        EXPECT_TRUE(dealt.insert(n).second) << n << " came twice";
    EXPECT_EQ(dealt.size(), 20u);
    EXPECT_FALSE(names->GetHobby().empty());
    EXPECT_FALSE(names->GetHobby().empty()) << "hobbies may repeat";

    // Drops names longer than 10 bytes; one of exactly 10 stays.
    names->RemoveOversize();
    for (const auto& n : names->femaleNames)
        EXPECT_LE(n.size(), 10u) << n;
    EXPECT_EQ(names->GetMaleName(), "") << "no list, no name";
}

}  // namespace
}  // namespace br

namespace br {

// A world point seen through the main camera lands on the same place of the canvas: the
// screen's centre on the canvas's centre, a point to the right of the view to its right.
TEST(UtilitiesCanvas, WorldPointsLandWhereTheCameraSeesThem) {
    // The camera has no MainCamera tag here; the helper gets it from the manager's mainCamera.
    // Results are in the canvas's local units with zero at its centre, so a point right of and
    // above the view's axis has both coordinates positive.
    TestWorld world{{.systems = true}};
    GameObject* cameraObject = GameObject::Create("Main Camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    UIManager* manager = GameObject::Create("UI")->AddComponent<UIManager>();
    manager->mainCamera = camera;
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", canvasObject->transform());
    RectTransform* rect = label->AddComponent<RectTransform>();
    world.Step();

    const glm::vec2 centre = Utilities::GetLocalPositionFromWorldPointOnCanvas(*rect, {0, 0, 10});
    EXPECT_NEAR(centre.x, 0, 0.5f);
    EXPECT_NEAR(centre.y, 0, 0.5f);
    const glm::vec2 right = Utilities::GetLocalPositionFromWorldPointOnCanvas(*rect, {2, 1, 10});
    EXPECT_GT(right.x, 10);
    EXPECT_GT(right.y, 5);
    // Writes the same position into the label, with a local z of 0.
    Utilities::AllignRectToWorldPointOnCanvas(*rect, {2, 1, 10});
    EXPECT_EQ(label->transform()->localPosition(), glm::vec3(right, 0));

    // Without a main camera the result is zero, which cannot be told apart from a point at the
    // canvas's centre.
    manager->mainCamera = nullptr;
    EXPECT_EQ(Utilities::GetLocalPositionFromWorldPointOnCanvas(*rect, {2, 1, 10}), glm::vec2(0));
}

}  // namespace br
