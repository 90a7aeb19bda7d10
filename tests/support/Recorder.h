#pragma once
// Components that write every lifecycle call they receive into one shared journal, so a test
// can compare the order of calls across objects with a list.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace br {

struct Journal {
    static inline std::vector<std::string> lines;
    static void Clear() { lines.clear(); }
    static void Add(const Component& c, const char* call) {
        lines.push_back(c.gameObject()->name + ":" + call);
    }
};

class Recorder : public Component {
    BR_TYPE(Recorder)
public:
    int updates = 0;
    int fixedUpdates = 0;
    void Awake() override { Journal::Add(*this, "Awake"); }
    void OnEnable() override { Journal::Add(*this, "OnEnable"); }
    void Start() override { Journal::Add(*this, "Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        Journal::Add(*this, "Update");
    }
    void LateUpdate() override { Journal::Add(*this, "LateUpdate"); }
    void OnDisable() override { Journal::Add(*this, "OnDisable"); }
    void OnDestroy() override { Journal::Add(*this, "OnDestroy"); }
};

// The same, declared to run before every type of order 0.
class EarlyRecorder final : public Recorder {
    BR_TYPE(EarlyRecorder)
};

}  // namespace br
