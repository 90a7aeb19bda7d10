/*
 * Turns the scene's cameras, renderers, projectors and render settings into one FramePacket. Build
 * fills the environment, then makes a view per camera: the renderers it sees add their draw items,
 * projectors cut decals out of the opaque ones, and the lists are sorted last. MarkVisible does
 * only the visibility part, with no packet. Both advance the same frame counter, whose number
 * marks the renderers that were seen.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GeometryUtility.h"
#include "platform/render/Light.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"

namespace br {
namespace {

// The transparent list sorts by queue first, so decals draw ahead of transparent items with a
// higher queue, whatever their distance.
constexpr int kDecalQueue = 2500;

// A corner of a polygon being clipped: where it is in the projector's box and in the world.
struct ClipPoint {
    // The same point in both spaces. The map between them is affine, so one blend factor along an
    // edge is right for both.
    glm::vec3 box;
    glm::vec3 world;
};

// Sutherland–Hodgman against the six faces of the box -1..1.
void ClipToBox(std::vector<ClipPoint>& poly, std::vector<ClipPoint>& scratch) {
    // Each pass cuts the polygon by one face and feeds the next, leaving the result in poly.
    // Points exactly on a face stay. A cut adds at most one corner to a convex polygon, so a
    // triangle ends with at most nine.
    for (int axis = 0; axis < 3 && !poly.empty(); ++axis)
        for (float side : {-1.0f, 1.0f}) {
            scratch.clear();
            auto inside = [&](const ClipPoint& p) { return side * p.box[axis] <= 1.0f; };
            for (size_t i = 0; i < poly.size(); ++i) {
                const ClipPoint& a = poly[i];
                const ClipPoint& b = poly[(i + 1) % poly.size()];
                const bool ina = inside(a), inb = inside(b);
                if (ina) scratch.push_back(a);
                if (ina != inb) {
                    // Signed distances past the face. One end is inside and the other outside, so
                    // da - db cannot be zero. From 0.5 to 1.5 against the face at 1, da is -0.5,
                    // db is 0.5 and t is 0.5, which lands on 1.
                    float da = side * a.box[axis] - 1, db = side * b.box[axis] - 1;
                    float t = da / (da - db);
                    scratch.push_back({glm::mix(a.box, b.box, t), glm::mix(a.world, b.world, t)});
                }
            }
            poly.swap(scratch);
            if (poly.empty()) return;
        }
}

// A cheap rejection before clipping. False does not prove an overlap: a triangle can pass by a
// corner of the box with no single face separating it, and ClipToBox then leaves nothing.
bool AllBeyond(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    for (int axis = 0; axis < 3; ++axis) {
        if (a[axis] > 1 && b[axis] > 1 && c[axis] > 1) return true;
        if (a[axis] < -1 && b[axis] < -1 && c[axis] < -1) return true;
    }
    return false;
}

}  // namespace

void FrameBuilder::Environment(EnvironmentPacket& env) const {
    if (Light* sun = Light::sun()) {
        env.hasLight = true;
        env.lightDirection = sun->transform()->forward();
        env.lightColor = sun->color * sun->intensity;
        // Intensity is meant for the colour channels only, so alpha is set back to 1 after the
        // product.
        env.lightColor.a = 1;
    } else {
        env.hasLight = false;
        env.lightColor = Color::black();
    }
    const float k = RenderSettings::ambientIntensity;
    env.ambientSky = RenderSettings::ambientSkyColor * k;
    env.ambientEquator = RenderSettings::ambientEquatorColor * k;
    env.ambientGround = RenderSettings::ambientGroundColor * k;
    env.fog = RenderSettings::fog;
    env.fogMode = RenderSettings::fogMode;
    env.fogColor = RenderSettings::fogColor;
    env.fogDensity = RenderSettings::fogDensity;
    env.fogStart = RenderSettings::fogStartDistance;
    // Holds the end past the start: a start of 10 with an end of 5 gives 10.001.
    env.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 1e-3f);
    env.skyTop = RenderSettings::skyTopColor;
    env.skyHorizon = RenderSettings::skyHorizonColor;
    env.skyBottom = RenderSettings::skyBottomColor;
    // Cleared first, so without a skybox the packet keeps none and the three plain sky colours
    // stand. A skybox replaces those colours with its own.
    env.skybox.reset();
    if (const auto& sky = RenderSettings::skybox) {
        env.skybox = sky->Shade();
        env.skyTop = sky->topColor;
        env.skyHorizon = sky->horizonColor;
        env.skyBottom = sky->bottomColor;
    }
}

template <class Seen>
void FrameBuilder::ForEachSeen(const Camera& camera, const FrustumPlanes& planes, Seen seen) {
    for (Renderer* r : Renderer::all()) {
        // The layer test is a shift and a mask, so it goes before the box test against the planes.
        if (!camera.SeesLayer(r->gameObject()->layer())) continue;
        if (!GeometryUtility::TestPlanesAABB(planes, r->bounds())) continue;
        seen(*r);
    }
}

// Takes a frame number of its own, just as Build does, so calling both counts as two frames. A
// renderer seen by several cameras is marked with the same number each time.
void FrameBuilder::MarkVisible() {
    ++frame_;
    for (Camera* camera : Camera::allCameras()) {
        const glm::vec4 viewport = camera->pixelRect();
        if (viewport.z < 1 || viewport.w < 1) continue;
        ForEachSeen(*camera, GeometryUtility::CalculateFrustumPlanes(camera->worldToClipMatrix()),
                    [this](Renderer& r) { r.MarkVisible(frame_); });
    }
    Renderer::MarkFrameDrawn(frame_);
}

void FrameBuilder::Build(FramePacket& frame, int width, int height) {
    frame.Clear();
    frame.frame = ++frame_;
    frame.width = width;
    frame.height = height;
    Environment(frame.environment);
    // The window's views first, then those drawn into textures: the interface that follows
    // shows each texture's frame of this same frame.
    const std::vector<Camera*> cameras = Camera::allCameras();
    for (Camera* camera : cameras)
        if (!camera->targetTexture) BuildView(frame, *camera);
    for (Camera* camera : cameras)
        if (camera->targetTexture) BuildView(frame, *camera);
    // Comes after the last view, when the renderers seen by any camera of this frame have been
    // marked.
    Renderer::MarkFrameDrawn(frame_);
    if (Camera* main = Camera::main()) {
        frame.uiHasCamera = true;
        frame.uiWorldToClip = main->worldToClipMatrix();
        frame.uiViewport = main->pixelRect();
    }
}

void FrameBuilder::BuildView(FramePacket& frame, Camera& camera) {
    ViewPacket packet;
    packet.target = camera.targetTexture;
    packet.viewport = camera.pixelRect();
    // Less than a pixel wide or high: no view is added, and this camera marks no renderer as
    // visible.
    if (packet.viewport.z < 1 || packet.viewport.w < 1) return;
    packet.worldToClip = camera.worldToClipMatrix();
    packet.clear = camera.clearFlags;
    packet.background = camera.backgroundColor;

    // The view works on the frame's own vertex and index buffers, so geometry made for one view
    // shares them with the other views.
    RenderView view(frame.vertices, frame.indices);
    const Transform* t = camera.transform();
    view.cameraPosition = packet.cameraPosition = t->position();
    view.cameraRight = t->right();
    view.cameraUp = t->up();
    view.cameraForward = t->forward();
    view.worldToClip = packet.worldToClip;
    view.frame = frame_;

    const FrustumPlanes planes = GeometryUtility::CalculateFrustumPlanes(packet.worldToClip);
    ForEachSeen(camera, planes, [&](Renderer& r) {
        r.MarkVisible(frame_);
        r.Collect(view);
    });
    // Must follow the collection above, since decals are cut from the items in view.opaque. They
    // therefore fall only on surfaces this camera collected.
    for (Projector* p : Projector::all())
        if (GeometryUtility::TestPlanesAABB(planes, p->bounds())) AddDecals(*p, view);

    // Nearest first within a queue, so surfaces in front fill the depth buffer early and hidden
    // pixels can be rejected.
    std::stable_sort(view.opaque.begin(), view.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance;
                     });
    // Farthest first, because blending needs what lies behind to be drawn already. Queue and
    // sortingOrder come before distance, and full ties keep the order of collection.
    std::stable_sort(view.transparent.begin(), view.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.queue != b.queue) return a.queue < b.queue;
                         if (a.sortingOrder != b.sortingOrder)
                             return a.sortingOrder < b.sortingOrder;
                         return a.distance > b.distance;
                     });
    packet.opaque = std::move(view.opaque);
    packet.transparent = std::move(view.transparent);
    frame.views.push_back(std::move(packet));
}

// Copies the parts of opaque meshes inside the projector's box as world-space triangles and draws
// them as one dynamic item. Work narrows from item to triangle to clipped polygon, with the
// cheaper tests first.
void FrameBuilder::AddDecals(const Projector& projector, RenderView& view) {
    const Bounds box = projector.bounds();
    const glm::mat4 toBox = projector.worldToProjector();
    const glm::vec3 towards = -projector.transform()->forward();
    // Stopping at 0.999 keeps the fade's divisor, 1 - fadeStart, above zero.
    const float fadeStart = std::clamp(projector.fadeStart, 0.0f, 0.999f);
    std::vector<RenderVertex> out;
    std::vector<uint32_t> tris;
    std::vector<ClipPoint> poly, scratch;
    std::vector<glm::vec3> inBox;

    for (const DrawItem& item : view.opaque) {
        if (!item.mesh || ((projector.ignoreLayers >> item.layer) & 1u)) continue;
        if (!box.Intersects(item.bounds)) continue;
        const Mesh& m = *item.mesh;
        const glm::mat4 meshToBox = toBox * item.model;
        // Each vertex goes into the box once; the world positions are only worked out for
        // the few triangles that reach into it.
        inBox.resize(m.vertices.size());
        for (size_t k = 0; k < m.vertices.size(); ++k)
            inBox[k] = glm::vec3(meshToBox * glm::vec4(m.vertices[k], 1));
        // Limits the item's range to the indices the mesh has; the loop below also drops an
        // incomplete last triangle.
        const uint32_t end =
            std::min<uint32_t>(item.firstIndex + item.indexCount, uint32_t(m.indices.size()));
        for (uint32_t i = item.firstIndex; i + 2 < end; i += 3) {
            const uint32_t corner[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
            // An index beyond the vertex list would read outside inBox, so its triangle is left
            // out.
            if (corner[0] >= inBox.size() || corner[1] >= inBox.size() || corner[2] >= inBox.size())
                continue;
            const glm::vec3 b[3] = {inBox[corner[0]], inBox[corner[1]], inBox[corner[2]]};
            if (AllBeyond(b[0], b[1], b[2])) continue;
            glm::vec3 w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = glm::vec3(item.model * glm::vec4(m.vertices[corner[k]], 1));
            glm::vec3 normal = glm::cross(w[1] - w[0], w[2] - w[0]);
            // The cross product's length is twice the triangle's area. Slivers near zero are
            // skipped because the normal is divided by it next.
            float area = glm::length(normal);
            if (area < 1e-12f) continue;
            // The cosine between the surface normal and the way back to the projector. At 0.05 or
            // less, about 87 degrees and beyond, the surface is edge-on or turned away and takes
            // no decal.
            const float facing = glm::dot(normal / area, towards);
            if (facing <= 0.05f) continue;
            poly = {{b[0], w[0]}, {b[1], w[1]}, {b[2], w[2]}};
            ClipToBox(poly, scratch);
            if (poly.size() < 3) continue;
            const uint32_t first = uint32_t(out.size());
            for (const ClipPoint& p : poly) {
                // Depth runs from 0 to 1 through the box, and the fade falls to 0 at its far face.
                // With fadeStart 0.5, box z 0.5 gives depth 0.75 and fade 0.5; a facing of 0.5
                // scales that by 0.75, so alpha is 0.375.
                float depth = p.box.z * 0.5f + 0.5f;
                float fade =
                    depth <= fadeStart ? 1.0f : 1.0f - (depth - fadeStart) / (1 - fadeStart);
                float alpha = glm::clamp(fade * std::min(1.0f, facing * 1.5f), 0.0f, 1.0f);
                // The box's x and y become the texture coordinates, -1..1 to 0..1, and the normal
                // is the flat one of the triangle.
                out.push_back({p.world, normal / area, glm::vec2(p.box) * 0.5f + 0.5f,
                               PackColor(Color(1, 1, 1, alpha))});
            }
            // A fan from the first corner, valid because clipping a triangle leaves it convex:
            // five corners give three triangles.
            for (uint32_t k = 1; k + 1 < poly.size(); ++k)
                tris.insert(tris.end(), {first, first + k, first + k + 1});
        }
    }
    if (tris.empty()) return;
    // Allocated once the totals are known. The indices are copied as counted from this projector's
    // first vertex, not from the start of the shared buffer.
    DynamicRange r = view.Allocate(out.size(), tris.size());
    std::copy(out.begin(), out.end(), view.Vertices(r).begin());
    std::copy(tris.begin(), tris.end(), view.Indices(r).begin());
    const Material& m = projector.material ? *projector.material : Projector::DefaultShadow();
    ShadeParams shade = m.Shade();
    shade.doubleSided = true;
    // The fade lives in the vertices' alpha, so an opaque shader is swapped for one that blends.
    // Only the local shade changes, not the projector's material.
    if (!shade.transparent()) shade.shader = ShaderKind::Transparent;
    view.DrawDynamic(r, shade, kDecalQueue, box, 0, projector.gameObject()->layer());
    // Has to follow DrawDynamic directly: it marks the last transparent item, the one just added.
    view.transparent.back().decal = true;
}

}  // namespace br
