/*
 * Feeds pointer and key events to the input system, from parsed scripts or pushed directly, and
 * checks frame by frame what game code reads through Input. Each step of the world is one frame:
 * events wait in the system until a step applies them, and the state is read after it. A press and
 * its release are spread over separate frames so that neither is missed. The last test covers
 * scripts that must be refused.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// What one frame should show. down and up hold only in the frame of the change, while held lasts
// from the press until the frame of the release, where it is already false.
struct PointerFrame {
    bool down, held, up;
    glm::vec2 position;
    int touches = 0;
};

// The frame number only labels a failure; it does not select a frame.
void ExpectFrame(const PointerFrame& want, int frame) {
    EXPECT_EQ(Input::GetMouseButtonDown(0), want.down) << "frame " << frame;
    EXPECT_EQ(Input::GetMouseButton(0), want.held) << "frame " << frame;
    EXPECT_EQ(Input::GetMouseButtonUp(0), want.up) << "frame " << frame;
    EXPECT_EQ(Input::mousePosition(), want.position) << "frame " << frame;
    EXPECT_EQ(Input::touchCount(), want.touches) << "frame " << frame;
}

class InputTest : public ::testing::Test {
protected:
    TestWorld world{{.boot = false}};
    InputSystem& input = InputSystem::Install(world.engine());
};

TEST_F(InputTest, ScriptDrivesThePointerFrameByFrame) {
    auto script = InputScript::Parse(
        "# a drag, then a tap that lasts no time at all\n"
        "frame 2  press   100 200\n"
        "frame 3  move    150 250\n"
        "frame 5  release 160 260\n"
        "frame 7  tap     300 400\n",
        "drag.txt");
    ASSERT_TRUE(script.ok()) << script.error();
    input.PlayScript(std::move(script.value()));
    // Entry 0 is frame 1, so the press of frame 2 is the second entry. Frame 4 has no event and
    // keeps the pointer held in place; the tap presses in frame 7 and lifts in frame 8.
    const PointerFrame frames[] = {
        {false, false, false, {0, 0}},     {true, true, false, {100, 200}},
        {false, true, false, {150, 250}},  {false, true, false, {150, 250}},
        {false, false, true, {160, 260}},  {false, false, false, {160, 260}},
        {true, true, false, {300, 400}},   {false, false, true, {300, 400}},  // the tap's up
        {false, false, false, {300, 400}},
    };
    for (int f = 0; f < int(std::size(frames)); ++f) {
        world.Step();
        ExpectFrame(frames[f], f + 1);
    }
    EXPECT_TRUE(input.scriptFinished());
}

TEST_F(InputTest, SecondsAndScreenPercentagesPlaceEvents) {
    Screen::width = 540;
    Screen::height = 960;
    auto script = InputScript::Parse("at 0.05 press 50% 25%\nat 0.1 release\n", "timed.txt");
    ASSERT_TRUE(script.ok()) << script.error();
    input.PlayScript(std::move(script.value()));
    // A step is a sixtieth of a second: two make 0.033 s, just short of the press at 0.05 s, and
    // the third reaches it.
    world.Step(2);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "0.033 s in";
    world.Step();  // 0.05 s
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 50% of 540 is 270 and 25% of 960 is 240.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(270, 240));
    EXPECT_EQ(Input::viewportPosition(), glm::vec2(0.5f, 0.25f));
    world.Step(3);  // 0.1 s
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(270, 240)) << "released where it was";
}

TEST_F(InputTest, NoPressOrReleaseIsLostWithinOneFrame) {
    using Kind = PointerEvent::Kind;
    // The host reports two whole clicks and a key stroke between two frames.
    for (Kind k : {Kind::Down, Kind::Up, Kind::Down, Kind::Up})
        input.Push(PointerEvent{k, {10, 20}});
    input.Push(KeyEvent{"Escape", true});
    input.Push(KeyEvent{"Escape", false});
    // Four pointer events of one button take four frames, one change in each; the fifth entry
    // shows it at rest at the last position.
    const PointerFrame frames[] = {
        {true, true, false, {10, 20}},   {false, false, true, {10, 20}},
        {true, true, false, {10, 20}},   {false, false, true, {10, 20}},
        {false, false, false, {10, 20}},
    };
    std::vector<std::string> keys;
    for (int f = 0; f < int(std::size(frames)); ++f) {
        world.Step();
        ExpectFrame(frames[f], f + 1);
        if (Input::GetKeyDown("Escape")) keys.push_back("down@" + std::to_string(f + 1));
        if (Input::GetKeyUp("Escape")) keys.push_back("up@" + std::to_string(f + 1));
    }
    // The key waits behind the pointer events it came after, and gets two frames of its own.
    EXPECT_EQ(keys, (std::vector<std::string>{"down@4", "up@5"}));
}

TEST_F(InputTest, TheFirstFingerLeadsAndEveryFingerCounts) {
    using Kind = PointerEvent::Kind;
    // The `true` marks the event as a touch; the mouse events below leave it out.
    auto touch = [&](Kind kind, int finger, glm::vec2 at) {
        input.Push(PointerEvent{kind, at, true, finger});
    };
    touch(Kind::Down, 0, {50, 60});
    world.Step();
    ExpectFrame({true, true, false, {50, 60}, 1}, 1);
    // Raises the touch count to 2 but does not move the pointer, which stays with finger 0, the
    // one that came down first.
    touch(Kind::Down, 8, {300, 300});
    touch(Kind::Move, 8, {310, 310});
    // The mouse, meanwhile, is neither followed nor able to lift a finger.
    input.Push(PointerEvent{Kind::Move, {0, 0}});
    input.Push(PointerEvent{Kind::Up, {0, 0}});
    world.Step();
    ExpectFrame({false, true, false, {50, 60}, 2}, 2);
    touch(Kind::Up, 0, {55, 65});
    world.Step();
    // Finger 8 is still down, yet the pointer counts as released: the lead does not pass to a
    // remaining finger.
    ExpectFrame({false, false, true, {55, 65}, 1}, 3);
    touch(Kind::Up, 8, {310, 310});
    world.Step();
    ExpectFrame({false, false, false, {55, 65}, 0}, 4);  // the second finger never led

    // The window loses the focus with a finger and a key down: both are let go.
    touch(Kind::Down, 3, {20, 30});
    input.Push(KeyEvent{"A", true});
    world.Step();
    // The release shows after the next step, like any other event, and the pointer stays where the
    // finger last was. This is frame 6 because the step above was the fifth.
    input.ReleaseAll();
    world.Step();
    ExpectFrame({false, false, true, {20, 30}, 0}, 6);
    EXPECT_TRUE(Input::GetKeyUp("A"));
}

TEST_F(InputTest, BadScriptsAreRefusedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* where;  // file:line
        const char* reason;
    };
    const Case cases[] = {
        {"frame 2 press 1 2\nframe 1 release\n", ":2:", "times go forward"},
        {"at 1 press 1 2\nat 0.5 release\n", ":2:", "times go forward"},
        {"\n\nsoon press 1 2\n", ":3:", "a time"},
        {"frame 0 press 1 2\n", ":1:", "from 1 on"},
        {"at -1 press 1 2\n", ":1:", "seconds from 0 on"},
        {"frame 2 jump 1 2\n", ":1:", "an action"},
        {"frame 2 press 1\n", ":1:", "a position"},
        {"frame 2 press 1 two\n", ":1:", "a position"},
        {"frame 2 press 1 2 3\n", ":1:", "one event to a line"},
        {"frame 2 press 1 2 finger -1\n", ":1:", "a finger number"},
        {"frame 2 key\n", ":1:", "the name of a key"},
        {"frame 2\n", ":1:", "an action"},
    };
    const auto dir =
        std::filesystem::temp_directory_path() / ("br-input-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        const auto file = dir / "script.txt";
        // Rewrites the same file for each case; the temporary stream is closed before LoadScript
        // opens it.
        std::ofstream(file) << c.text;
        auto loaded = input.LoadScript(file);
        ASSERT_FALSE(loaded.ok()) << c.text;
        const std::string& e = loaded.error();
        // Searching backwards from position 0 matches only at the start, so the line must begin
        // with file and line number.
        EXPECT_EQ(e.rfind(file.string() + c.where, 0), 0u) << e;
        EXPECT_NE(e.find(c.reason), std::string::npos) << e;
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
    }
    EXPECT_FALSE(input.LoadScript(dir / "missing.txt").ok());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace br
