/*
 * Feeds HostEvents straight into a WindowSystem and checks what reaches the game: pause calls on
 * components, pointer and key callbacks, the quit flag and a PNG on disk. The fixture builds a
 * RenderWorld, then adds the WindowSystem to its engine and keeps a raw pointer for the tests to
 * call. Pausing, input and quitting are checked straight after Handle; the screenshot also needs a
 * step.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "RenderWorld.h"
#include "platform/app/Application.h"
#include "platform/app/WindowSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"

namespace br {

// Counts the pause and resume calls the game's components receive.
class PauseWatcher final : public Component {
    BR_TYPE(PauseWatcher)
public:
    // One entry per call, true for pause and false for resume, so a repeated call shows as well as
    // a wrong order.
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};
BR_REGISTER_COMPONENT(PauseWatcher)

namespace {

HostEvent Event(HostEvent::Kind kind) {
    HostEvent e;
    e.kind = kind;
    return e;
}

HostEvent Key(const char* name) {
    HostEvent e = Event(HostEvent::Kind::Key);
    e.key = {name, true};
    return e;
}

class WindowHostTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path shots =
        std::filesystem::temp_directory_path() / ("br-window-test-" + std::to_string(getpid()));
    RenderWorld r;
    WindowSystem* host = nullptr;

    void SetUp() override {
        // Stops here when the context failed, as window() and world() dereference pointers that
        // may then be null.
        ASSERT_TRUE(r.ready());
        std::filesystem::remove_all(shots);
        auto system = std::make_unique<WindowSystem>(r.window(), shots);
        // Taken before the move, which leaves `system` empty.
        host = system.get();
        r.world().engine().AddSystem(std::move(system));
    }
    void TearDown() override { std::filesystem::remove_all(shots); }
};

// Two causes of pausing overlap here: restoring ends one, focus ends the other, and the component
// hears a single pair of calls.
TEST_F(WindowHostTest, LosingFocusOrMinimisingPausesOnceAndComingBackResumes) {
    auto* watcher = GameObject::Create("Game")->AddComponent<PauseWatcher>();
    r.world().Step();
    host->Handle(Event(HostEvent::Kind::FocusLost));
    host->Handle(Event(HostEvent::Kind::Minimized));
    EXPECT_TRUE(host->paused());
    host->Handle(Event(HostEvent::Kind::Restored));
    EXPECT_TRUE(host->paused()) << "still without focus";
    host->Handle(Event(HostEvent::Kind::FocusGained));
    EXPECT_FALSE(host->paused());
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowHostTest, ClosingTheWindowQuitsAndPointerAndKeysGoToTheInputSystem) {
    std::vector<PointerEvent> pointers;
    std::vector<std::string> keys;
    host->SetInputSinks([&](const PointerEvent& e) { pointers.push_back(e); },
                        [&](const KeyEvent& e) { keys.push_back(e.key); });
    HostEvent down = Event(HostEvent::Kind::Pointer);
    down.pointer = {PointerEvent::Kind::Down, {12, 300}, false};
    host->Handle(down);
    host->Handle(Key("Space"));
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].position, glm::vec2(12, 300));
    EXPECT_EQ(keys, (std::vector<std::string>{"Space"}));

    EXPECT_FALSE(Application::quitRequested);
    host->Handle(Event(HostEvent::Kind::Quit));
    EXPECT_TRUE(Application::quitRequested);
}

TEST_F(WindowHostTest, F12WritesTheNextFrameToTheScreenshotFolder) {
    host->Handle(Key("F12"));
    // The key press alone is not enough; the file is looked for after the frame that follows it.
    r.world().Step();
    ASSERT_TRUE(std::filesystem::exists(shots));
    int pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        pngs += entry.path().extension() == ".png";
    EXPECT_EQ(pngs, 1);
}

}  // namespace
}  // namespace br
