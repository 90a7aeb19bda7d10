#pragma once
// A ribbon through a list of points that always turns its face to the camera: the laser beam,
// aim guides, trails. Width and colour run along it from start (0) to end (1); its texture is
// stretched once along the whole line or tiled once per world unit, and the material's main
// texture scale and offset move it (a beam scrolls by changing the offset every frame).
//     {"type": "LineRenderer", "fields": {"positions": [[0,1,0], [0,1,8]], "startWidth": 0.3,
//      "colorGradient": {...}, "textureMode": "tile", "materials": ["materials/beam.json"]}}

#include <array>
#include <span>
#include <vector>

#include "platform/content/FieldCodec.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"
#include "platform/tween/AnimationCurve.h"

namespace br {

enum class LineTextureMode { Stretch, Tile };
template <>
struct EnumNames<LineTextureMode> {
    static constexpr std::array names{"stretch", "tile"};
};

class LineRenderer final : public Renderer {
    BR_TYPE(LineRenderer)

public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;  // false: positions are in the object's own space
    bool loop = false;          // join the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    AnimationCurve widthCurve;  // over 0..1 along the line; empty: start to end width
    float widthMultiplier = 1;
    Gradient colorGradient;  // empty: white
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return int(positions.size()); }
    void SetPositionCount(int count) { positions.resize(size_t(std::max(0, count))); }
    void SetPosition(int index, glm::vec3 p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> points) {
        positions.assign(points.begin(), points.end());
    }
    void SetColors(Color start, Color end) { colorGradient = Gradient::Between(start, end); }
    float WidthAt(float t) const;

    Bounds bounds() const override;
    void Collect(RenderView& view) override;

private:
    glm::vec3 WorldPoint(size_t i) const;
};

}  // namespace br
