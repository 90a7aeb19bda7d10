#pragma once
// The CPU side of drawing a frame: for every camera in order (the window's cameras, then those
// that draw into a texture), the renderers it sees (by layer and view volume), their draws,
// the decals of projectors, and the sorting; then the interface's list. Everything the backend
// needs ends up in a FramePacket.

#include "platform/render/FramePacket.h"
#include "platform/render/GeometryUtility.h"

namespace br {

class Camera;
class Projector;

class FrameBuilder {
public:
    void Build(FramePacket& frame, int width, int height);
    // A frame that is stepped but not drawn (before a screenshot) still counts, and still
    // finds what each camera sees: what waits to be seen (waves that roll only in view) is
    // then at the next drawn frame as it would be had every frame been drawn.
    void MarkVisible();

private:
    template <class Seen>
    static void ForEachSeen(const Camera& camera, const FrustumPlanes& planes, Seen seen);
    void Environment(EnvironmentPacket& env) const;
    void BuildView(FramePacket& frame, Camera& camera);
    void AddDecals(const Projector& projector, RenderView& view);

    uint64_t frame_ = 0;
};

}  // namespace br
