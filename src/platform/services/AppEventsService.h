#pragma once
// The social network's app-events service: initialised once with a completion callback, then
// told of every app activation. The local service completes its initialisation on the next
// frame and counts activations (printed with --verbose), so a run shows when the network would
// have heard from the app.

#include <functional>
#include <memory>

namespace br {

class Engine;

class AppEventsService final {
public:
    static AppEventsService& Install(Engine& engine);
    static AppEventsService* current();

    void Init(std::function<void()> onInitComplete);
    bool IsInitialized() const;
    void ActivateApp();
    int activations() const;

    explicit AppEventsService(Engine& engine);
    ~AppEventsService();
    AppEventsService(const AppEventsService&) = delete;
    AppEventsService& operator=(const AppEventsService&) = delete;

private:
    friend class AppEventsSystem;
    struct State;
    // The frame loop's step: completes the initialisations asked for before it.
    void Step();

    std::unique_ptr<State> state_;
};

}  // namespace br
