#pragma once
// The scenes of the build list and the switch between them. Loading a scene replaces the
// current one at the start of the next frame; a background load reads and parses its file on
// a worker thread and, when asked to hold back, waits at 90% until activation is allowed.
// Objects marked DontDestroyOnLoad live in a scene of their own that no load replaces.
//
// The worker's progress reaches the game only at the frame's pending-load step. On the manual
// clock that step waits for the worker the frame after the load was asked for, so a run is
// the same frame for frame however busy the machine is; on the real clock it only looks, and
// the game plays on while the file is read.
//
// A load never leaves half a scene: the new scene is built dormant and goes live only when its
// whole file has loaded; a broken file keeps the current scene running and logs why. The game
// cannot go on without a scene it asked for, so the frame loop ends the run on lastError().

#include <chrono>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"
#include "platform/util/Result.h"

namespace br {

class Assets;
class GameObject;
class Scene;

// The progress of a background load, shared by the loader and whoever shows it.
class AsyncOperation final {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<> completed;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager final {
public:
    // `buildList` holds the scene files ("scenes/Loading.json"), index 0 first.
    SceneManager(Assets& assets, std::vector<std::string> buildList);
    ~SceneManager();
    static SceneManager& Get();

    static Scene& GetActiveScene();
    static std::vector<Scene*> LoadedScenes();
    static int sceneCountInBuildSettings();
    static std::string NameOfBuildIndex(int index);
    static int BuildIndexOf(std::string_view name);  // -1 when not in the build list

    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static void DontDestroyOnLoad(GameObject& object);

    // Raised after a load with the names of the scene before and after.
    static inline Event<const std::string&, const std::string&> activeSceneChanged;

    // Loads a build-list scene now; the program's start and tests use it.
    Result<void> LoadNow(int buildIndex);
    // The frame's "pending scene load" step.
    void ProcessPendingLoad();
    // True on the manual clock: the pending-load step waits for a background read to finish.
    void SetWaitForBackgroundReads(bool wait) { waitForReads_ = wait; }
    // For tests: every background read takes at least this long, as on a busy machine.
    void SlowBackgroundReadsBy(std::chrono::milliseconds delay) { readDelay_ = delay; }
    bool loadPending() const { return pending_ != nullptr; }
    // The error of the last load that failed, for the command line to report.
    const std::string& lastError() const { return lastError_; }
    // Content that the scene coming in needs and that turns out broken as it wakes (a template
    // it instantiates) fails the load as a broken scene file does.
    static void ReportContentError(const std::string& error);
    void DestroyAllScenes();

private:
    struct PendingLoad;  // holds the parsed document, so it lives beside the parser

    void Request(int buildIndex, bool background);
    Result<nlohmann::json> ReadScene(int buildIndex) const;
    Result<void> Activate(int buildIndex, const nlohmann::json& doc);
    bool CollectBackgroundRead(PendingLoad& load);
    void Complete(PendingLoad& load, const Result<void>& outcome);

    Assets& assets_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<PendingLoad> pending_;
    std::string lastError_;
    bool waitForReads_ = false;
    std::chrono::milliseconds readDelay_{0};
};

}  // namespace br
