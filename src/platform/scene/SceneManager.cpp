/*
 * Keeps one active scene and one persistent scene, and holds at most one requested load. The
 * static load calls reach the single instance through g_scenes and only record a request.
 * ProcessPendingLoad later collects the worker's document or reads the file itself, stops there
 * while activation is held back, then lets Activate swap the scenes and Complete report the
 * outcome. LoadNow does the same read and swap at once, without the queue.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include "platform/content/Assets.h"
#include "platform/content/Json.h"
#include "platform/content/ObjectLoader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {

// The last two members tell how far a load is: a valid `parsed` means the worker's result is still
// to be collected, a filled `read` means it has been, and neither means the file is read when the
// load is processed.
struct SceneManager::PendingLoad {
    int buildIndex;
    std::shared_ptr<AsyncOperation> operation;
    std::future<Result<nlohmann::json>> parsed;  // empty for a load in the foreground
    std::optional<Result<nlohmann::json>> read;  // the worker's result, once collected
};

namespace {
SceneManager* g_scenes = nullptr;

// "scenes/Loading.json" becomes "Loading"; folder and extension play no part in a scene's name.
std::string SceneName(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}
}  // namespace

SceneManager::SceneManager(Assets& assets, std::vector<std::string> buildList)
    : assets_(assets), buildList_(std::move(buildList)) {
    BR_ASSERT(g_scenes == nullptr, "one scene manager at a time");
    g_scenes = this;
    // Until the first load there is an empty scene, so objects can be made at any time.
    active_ = std::make_unique<Scene>("Untitled", -1, true);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
}

SceneManager::~SceneManager() {
    DestroyAllScenes();
    if (g_scenes == this) g_scenes = nullptr;
}

void SceneManager::DestroyAllScenes() {
    // The worker calls ReadScene through `this`, so it has to finish before anything it reads can
    // go away.
    if (pending_ && pending_->parsed.valid()) pending_->parsed.wait();
    pending_.reset();
    if (active_) active_->DestroyAll();
    if (persistent_) persistent_->DestroyAll();
}

SceneManager& SceneManager::Get() {
    BR_REQUIRE(g_scenes != nullptr, "scenes need a running engine");
    return *g_scenes;
}

Scene& SceneManager::GetActiveScene() {
    return *Get().active_;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    SceneManager& s = Get();
    return {s.active_.get(), s.persistent_.get()};
}

int SceneManager::sceneCountInBuildSettings() {
    return int(Get().buildList_.size());
}

std::string SceneManager::NameOfBuildIndex(int index) {
    auto& list = Get().buildList_;
    return index >= 0 && size_t(index) < list.size() ? SceneName(list[size_t(index)]) : "";
}

// Of two files with the same stem in different folders, the one earlier in the list is found.
int SceneManager::BuildIndexOf(std::string_view name) {
    auto& list = Get().buildList_;
    for (size_t i = 0; i < list.size(); ++i)
        if (SceneName(list[i]) == name) return int(i);
    return -1;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Line("cannot load scene \"{}\": it is not in the build list", name);
        return;
    }
    Get().Request(index, false);
}

void SceneManager::LoadScene(int buildIndex) {
    Get().Request(buildIndex, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Line("cannot load scene \"{}\": it is not in the build list", name);
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    SceneManager& s = Get();
    s.Request(buildIndex, true);
    return s.pending_ ? s.pending_->operation : nullptr;
}

void SceneManager::Request(int buildIndex, bool background) {
    if (buildIndex < 0 || size_t(buildIndex) >= buildList_.size()) {
        Log::Line("cannot load scene {}: the build list has {} scenes", buildIndex,
                  buildList_.size());
        return;
    }
    if (pending_) {
        Log::Line("scene load of \"{}\" replaces the pending load of \"{}\"",
                  NameOfBuildIndex(buildIndex), NameOfBuildIndex(pending_->buildIndex));
        if (pending_->parsed.valid()) pending_->parsed.wait();
    }
    pending_ = std::make_unique<PendingLoad>();
    pending_->buildIndex = buildIndex;
    pending_->operation = std::make_shared<AsyncOperation>();
    if (background) {
        // Only file reading and parsing happen off the main thread; objects are made on it.
        pending_->parsed = std::async(std::launch::async, [this, buildIndex, delay = readDelay_] {
            if (delay.count() > 0) std::this_thread::sleep_for(delay);
            return ReadScene(buildIndex);
        });
    }
}

// Runs on the worker for a background load and on the caller's thread otherwise, so it only reads
// members and hands failures back instead of logging them.
Result<nlohmann::json> SceneManager::ReadScene(int buildIndex) const {
    const std::string& path = buildList_[size_t(buildIndex)];
    auto text = assets_.ReadText(path);
    if (!text) return Error{text.error()};
    return ParseJson(text.value(), "assets/" + path);
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_) return;
    PendingLoad& p = *pending_;
    // Once collected, `parsed` is no longer valid, so a load that is held back passes this line on
    // later frames and keeps its stored result.
    if (p.parsed.valid() && !CollectBackgroundRead(p)) return;
    // A broken file is refused as soon as it is known: holding it back would only show a bar.
    const bool readFailed = p.read && !*p.read;
    if (!readFailed && !p.operation->allowSceneActivation) return;  // held at 90%
    // Taken out of `pending_` before activation, so that a load requested by a waking object or an
    // event handler stays queued for the next step instead of being cleared here.
    std::unique_ptr<PendingLoad> load = std::move(pending_);
    Result<nlohmann::json> doc = load->read ? std::move(*load->read) : ReadScene(load->buildIndex);
    Complete(*load,
             doc ? Activate(load->buildIndex, doc.value()) : Result<void>(Error{doc.error()}));
}

// The worker's result reaches the game here and only here. On the manual clock it is waited
// for, so it lands at the first such step after the request on any machine.
bool SceneManager::CollectBackgroundRead(PendingLoad& load) {
    if (!waitForReads_ &&
        load.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    load.read = load.parsed.get();
    load.operation->progress_ = 0.9f;
    return true;
}

// A failed load also ends at progress 1 and done, so whoever waits on it is released either way.
// Both are set before the event, for its handlers to see the finished state.
void SceneManager::Complete(PendingLoad& load, const Result<void>& outcome) {
    if (!outcome) {
        lastError_ = outcome.error();
        Log::Line(outcome.error());
    }
    load.operation->progress_ = 1;
    load.operation->done_ = true;
    load.operation->completed.Raise();
}

void SceneManager::ReportContentError(const std::string& error) {
    Get().lastError_ = error;
    Log::Line(error);
}

// Hands its error to the caller; only queued loads and ReportContentError write `lastError_`.
Result<void> SceneManager::LoadNow(int buildIndex) {
    if (buildIndex < 0 || size_t(buildIndex) >= buildList_.size())
        return Error{"no scene at build index " + std::to_string(buildIndex)};
    auto doc = ReadScene(buildIndex);
    if (!doc) return Error{doc.error()};
    return Activate(buildIndex, doc.value());
}

Result<void> SceneManager::Activate(int buildIndex, const nlohmann::json& doc) {
    const std::string& path = buildList_[size_t(buildIndex)];
    auto next = std::make_unique<Scene>(SceneName(path), buildIndex, false);
    // A failed build returns before the active scene is touched, and the partly built one dies
    // with `next`.
    auto built = ObjectLoader::BuildScene(doc, "assets/" + path, *next);
    if (!built) return built;

    std::unique_ptr<Scene> old = std::move(active_);
    std::string oldName = old->name();
    old->DestroyAll();
    active_ = std::move(next);
    active_->live_ = true;
    Lifecycle& life = Lifecycle::Get();
    life.BeginBatch();
    // Walks a copy of the list, because waking objects may add or reparent roots during the loop.
    for (Transform* root : std::vector<Transform*>(active_->roots()))
        life.Activate(*root->gameObject());
    life.EndBatch();
    Time::timeSinceLevelLoad = 0;
    activeSceneChanged.Raise(oldName, active_->name());
    // The old scene is freed before the sweep for unused assets, so that nothing it still held can
    // count as in use.
    old.reset();
    assets_.UnloadUnused();
    return Ok();
}

// Moves the whole hierarchy from its root down, even when a child was passed in.
void SceneManager::DontDestroyOnLoad(GameObject& object) {
    SceneManager& s = Get();
    Transform* root = object.transform()->root();
    Scene* from = root->gameObject()->scene();
    if (from == s.persistent_.get()) return;
    auto& roots = from->roots_;
    // Relies on the root being listed in its scene's roots. Ownership then moves object by object,
    // and the root joins the persistent list once all have moved.
    roots.erase(std::find(roots.begin(), roots.end(), root));
    root->gameObject()->VisitHierarchy([&](GameObject* o) {
        s.persistent_->Adopt(from->Release(*o));
        return true;
    });
    s.persistent_->roots_.push_back(root);
}

}  // namespace br
