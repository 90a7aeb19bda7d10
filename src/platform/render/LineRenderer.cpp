/*
 * Builds a camera-facing ribbon anew for each view. Collect turns the points into world space,
 * measures the distance along them, places a pair of vertices at each point and joins the pairs
 * with quads. WidthAt serves both Collect and bounds, so the culling box follows the drawn width.
 */
#include "platform/render/LineRenderer.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/RenderView.h"

namespace br {

BR_REGISTER_COMPONENT(LineRenderer,
                      .fields = FieldTable::Of<LineRenderer>()
                                    .Inherit<Renderer>()
                                    .Add("positions", &LineRenderer::positions)
                                    .Add("useWorldSpace", &LineRenderer::useWorldSpace)
                                    .Add("loop", &LineRenderer::loop)
                                    .Add("startWidth", &LineRenderer::startWidth)
                                    .Add("endWidth", &LineRenderer::endWidth)
                                    .Add("widthCurve", &LineRenderer::widthCurve)
                                    .Add("widthMultiplier", &LineRenderer::widthMultiplier)
                                    .Add("colorGradient", &LineRenderer::colorGradient)
                                    .Add("textureMode", &LineRenderer::textureMode))

void LineRenderer::SetPosition(int index, glm::vec3 p) {
    // A bad index leaves the points unchanged.
    if (!BR_ASSERT(index >= 0 && index < positionCount(), "line point index out of range")) return;
    positions[size_t(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (!BR_ASSERT(index >= 0 && index < positionCount(), "line point index out of range"))
        return glm::vec3(0);
    return positions[size_t(index)];
}

float LineRenderer::WidthAt(float t) const {
    // A curve with keys replaces the start and end widths altogether. Without one, widths 0.3 and
    // 0.1 at t = 0.5 give 0.2, which a multiplier of 2 makes 0.4.
    float w =
        widthCurve.empty() ? startWidth + (endWidth - startWidth) * t : widthCurve.Evaluate(t);
    return std::max(0.0f, w * widthMultiplier);
}

glm::vec3 LineRenderer::WorldPoint(size_t i) const {
    return useWorldSpace ? positions[i] : transform()->TransformPoint(positions[i]);
}

Bounds LineRenderer::bounds() const {
    Bounds b;
    // The box stays empty, so the view test skips the line.
    if (positions.size() < 2) return b;
    float widest = 0;
    for (size_t i = 0; i < positions.size(); ++i)
        b.Encapsulate(WorldPoint(i));
    for (float t : {0.0f, 0.5f, 1.0f})
        widest = std::max(widest, WidthAt(t));
    for (const Keyframe& k : widthCurve.keys)
        widest = std::max(widest, k.value * widthMultiplier);
    b.Expand(widest);
    return b;
}

void LineRenderer::Collect(RenderView& view) {
    if (positions.size() < 2) return;
    std::vector<glm::vec3> points;
    points.reserve(positions.size() + 1);
    for (size_t i = 0; i < positions.size(); ++i)
        points.push_back(WorldPoint(i));
    // The closing point is a real extra point with its own vertex pair, so width, colour and
    // texture reach their end values there instead of at the start pair.
    if (loop) points.push_back(points.front());

    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
    // The floor avoids dividing by zero when all points coincide.
    const float total = std::max(along.back(), 1e-6f);

    const size_t n = points.size();
    // Two vertices per point and six indices per segment: four points take 8 and 18.
    DynamicRange r = view.Allocate(n * 2, (n - 1) * 6);
    auto v = view.Vertices(r);
    auto idx = view.Indices(r);
    glm::vec3 lastSide = view.cameraRight;
    for (size_t i = 0; i < n; ++i) {
        // Inner points use the direction from the previous to the next point, which splits the
        // turn at a corner; the ends use their only segment.
        glm::vec3 ahead = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        glm::vec3 toCamera = view.cameraPosition - points[i];
        glm::vec3 side = glm::cross(ahead, toCamera);
        // Seen end-on the ribbon has no good side; keep the last one rather than flip.
        side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : lastSide;
        lastSide = side;
        const float t = along[i] / total;
        const float half = WidthAt(t) * 0.5f;
        // For points 0, 3 and 8 units along, stretching gives u = 0, 0.375 and 1, while tiling
        // gives 0, 3 and 8.
        const float u = textureMode == LineTextureMode::Stretch ? t : along[i];
        const uint32_t color = PackColor(colorGradient.Evaluate(t));
        // The tiny offset keeps the vector from being zero when the camera sits exactly on the
        // point.
        const glm::vec3 normal = glm::normalize(toCamera + glm::vec3(0, 1e-6f, 0));
        v[i * 2] = {points[i] - side * half, normal, {u, 0}, color};
        v[i * 2 + 1] = {points[i] + side * half, normal, {u, 1}, color};
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // a and b are the pair at this point, c and d the pair at the next; the two triangles
        // share the diagonal from a to d.
        uint32_t a = uint32_t(i * 2), b = a + 1, c = a + 2, d = a + 3;
        const uint32_t quad[6] = {a, c, d, a, d, b};
        std::copy(std::begin(quad), std::end(quad), idx.begin() + long(i * 6));
    }
    const Material& m = MaterialOf(0, DefaultMaterials::Line());
    ShadeParams shade = m.Shade(&propertyBlock());
    shade.doubleSided = true;
    view.DrawDynamic(r, shade, m.queue(), bounds(), sortingOrder, gameObject()->layer());
}

}  // namespace br
