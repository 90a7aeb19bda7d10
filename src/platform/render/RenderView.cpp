/*
 * Turns what renderers submit into draw items, split into an opaque and a transparent list, and
 * hands out stretches of the frame's shared dynamic buffers. Built geometry goes through Allocate,
 * is filled through the spans, may be cut by Shrink and ends in DrawDynamic; DrawMesh needs no
 * allocation. The buffers are held by reference and must outlive the view.
 */
#include "platform/render/RenderView.h"

namespace br {

void RenderView::Add(DrawItem item) {
    // Depth along the view direction, not straight-line distance: a centre 3 to the right and 4
    // ahead sorts at 4, not 5. The camera fields must be set before anything is added.
    item.distance = glm::dot(item.bounds.center() - cameraPosition, cameraForward);
    if (item.queue >= Material::kTransparentQueue || item.shade.transparent())
        transparent.push_back(std::move(item));
    else
        opaque.push_back(std::move(item));
}

void RenderView::DrawMesh(const std::shared_ptr<const Mesh>& mesh, int subMesh,
                          const ShadeParams& shade, int queue, const glm::mat4& model,
                          const Bounds& worldBounds, int sortingOrder, int layer) {
    SubMesh s = mesh->GetSubMesh(subMesh);
    if (s.indexCount == 0) return;
    DrawItem item;
    item.mesh = mesh;
    item.firstIndex = s.firstIndex;
    item.indexCount = s.indexCount;
    item.shade = shade;
    item.model = model;
    item.bounds = worldBounds;
    item.queue = queue;
    item.sortingOrder = sortingOrder;
    item.layer = layer;
    Add(std::move(item));
}

// Growing the vectors may move them, which invalidates spans taken earlier; the range itself holds
// offsets and stays good.
DynamicRange RenderView::Allocate(size_t vertexCount, size_t indexCount) {
    DynamicRange r;
    r.firstVertex = uint32_t(vertices_.size());
    r.vertexCount = uint32_t(vertexCount);
    r.firstIndex = uint32_t(indices_.size());
    r.indexCount = uint32_t(indexCount);
    vertices_.resize(vertices_.size() + vertexCount);
    indices_.resize(indices_.size() + indexCount);
    return r;
}

void RenderView::Shrink(DynamicRange& r, size_t vertexCount, size_t indexCount) {
    BR_ASSERT(r.firstVertex + r.vertexCount == vertices_.size() &&
                  r.firstIndex + r.indexCount == indices_.size(),
              "only the last allocation shrinks");
    r.vertexCount = uint32_t(vertexCount);
    r.indexCount = uint32_t(indexCount);
    // A range starting at vertex 100 and cut from 40 to 25 leaves the buffer 125 long, where the
    // next allocation starts.
    vertices_.resize(r.firstVertex + vertexCount);
    indices_.resize(r.firstIndex + indexCount);
}

void RenderView::DrawDynamic(const DynamicRange& range, const ShadeParams& shade, int queue,
                             const Bounds& worldBounds, int sortingOrder, int layer) {
    if (range.indexCount == 0) return;
    // mesh stays null and model stays the identity, so the vertices must already be in world
    // space.
    DrawItem item;
    item.firstIndex = range.firstIndex;
    item.indexCount = range.indexCount;
    item.baseVertex = range.firstVertex;
    item.shade = shade;
    item.bounds = worldBounds;
    item.queue = queue;
    item.sortingOrder = sortingOrder;
    item.layer = layer;
    Add(std::move(item));
}

}  // namespace br
