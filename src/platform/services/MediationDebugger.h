#pragma once
// The mediation debugger: a panel over everything that lists the SDK's state and each kind of
// ad with its state, and a "Close Debugger" button. It shows states only: never a unit id or
// the SDK key.

#include <functional>
#include <string>
#include <vector>

#include "platform/object/Ref.h"

namespace br {

class GameObject;
class Text;

class MediationDebugger final {
public:
    explicit MediationDebugger(std::function<void()> onClose);
    ~MediationDebugger();
    MediationDebugger(const MediationDebugger&) = delete;
    MediationDebugger& operator=(const MediationDebugger&) = delete;

    bool alive() const;
    bool shown() const;
    void Show();
    void Hide();
    // "Interstitial: Ready" and the like, one to a row.
    void SetRows(const std::vector<std::string>& rows);
    std::string text() const;

private:
    Ref<GameObject> root_;
    Ref<Text> rows_;
};

}  // namespace br
