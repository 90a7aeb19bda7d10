/*
 * Models a start-up that finishes on a frame step: Init only queues a completion, and Step, called
 * at the start of a frame, marks the service initialised and runs what is queued. Activations are
 * merely counted and do not depend on initialisation.
 */
#include "platform/services/AppEventsService.h"

#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/EngineSystem.h"
#include "platform/util/Log.h"

namespace br {
namespace {

AppEventsService* g_current = nullptr;

}  // namespace

// Owns the engine's app-events service and completes its initialisation from the frame loop.
class AppEventsSystem final : public EngineSystem {
public:
    explicit AppEventsSystem(Engine& engine) : service(engine) {}
    const char* name() const override { return "app events"; }
    void BeginFrame() override { service.Step(); }
    AppEventsService service;
};

struct AppEventsService::State {
    bool initialized = false;
    int activations = 0;
    std::vector<std::function<void()>> waiting;  // completions for the next frame
};

AppEventsService::AppEventsService(Engine& engine) : state_(std::make_unique<State>()) {
    (void)engine;
}

AppEventsService::~AppEventsService() {
    if (g_current == this) g_current = nullptr;
}

AppEventsService& AppEventsService::Install(Engine& engine) {
    if (auto* running = engine.FindSystem<AppEventsSystem>()) {
        g_current = &running->service;
        return running->service;
    }
    auto system = std::make_unique<AppEventsSystem>(engine);
    AppEventsService& service = system->service;
    engine.AddSystem(std::move(system));
    g_current = &service;
    return service;
}

AppEventsService* AppEventsService::current() {
    return g_current;
}

void AppEventsService::Init(std::function<void()> onInitComplete) {
    Log::Verbose("app events: initialising");
    // An empty function is replaced by one that does nothing: calling it would throw, and Step
    // needs an entry in the queue to mark the service initialised. Each Init call gets its own
    // completion, even after an earlier one has finished.
    state_->waiting.push_back(onInitComplete ? std::move(onInitComplete) : [] {});
}

bool AppEventsService::IsInitialized() const {
    return state_->initialized;
}

void AppEventsService::ActivateApp() {
    ++state_->activations;
    Log::Verbose("app events: activation {}", state_->activations);
}

int AppEventsService::activations() const {
    return state_->activations;
}

void AppEventsService::Step() {
    if (state_->waiting.empty()) return;
    // Completions given while these run wait for the next frame, as a network would answer.
    auto completing = std::move(state_->waiting);
    // A moved-from vector is only promised to be in some valid state; clearing it makes it surely
    // empty for new entries.
    state_->waiting.clear();
    if (!state_->initialized) Log::Verbose("app events: initialised");
    // Set before the completions run, so they see IsInitialized() return true.
    state_->initialized = true;
    for (auto& complete : completing)
        complete();
}

}  // namespace br
