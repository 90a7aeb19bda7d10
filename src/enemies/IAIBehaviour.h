#pragma once
// What an enemy's AI asks of the piece that steers it: get ready before the first frame.

namespace br {

class IAIBehaviour {
public:
    virtual ~IAIBehaviour() = default;
    virtual void InitializeAI() = 0;
};

}  // namespace br
