#pragma once
// A device-facing part of the engine (input, physics, rendering, audio) that joins the frame
// at fixed points. Each later subsystem implements the phases it needs.

namespace br {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* name() const = 0;
    virtual void BeginFrame() {}                    // read input before anything else runs
    virtual void FixedStep(float dt) { (void)dt; }  // after FixedUpdate: the physics step
    virtual void Render() {}                        // after destruction: draw the frame
    virtual void EndFrame() {}                      // present, after end-of-frame routines
    // Stops a run, e.g. the window was closed.
    virtual bool QuitRequested() const { return false; }
};

}  // namespace br
