#pragma once
// What the interface toolkit hands the renderer each frame: textured, coloured triangles in
// batches, each batch with its texture, its clip rectangle and the space it is drawn in. The
// toolkit fills it; the renderer's backend draws it after the 3D scene, in list order (later
// commands on top). Screen-space batches use pixel coordinates with (0, 0) at the top left of
// the window; world-space batches (canvases that hang over characters) carry the matrix that
// takes canvas units to world space and are drawn with the scene camera, depth-tested.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/util/Color.h"

namespace br {

class Texture;

struct Vertex2D {
    glm::vec2 position;  // pixels (screen space) or canvas units (world space)
    glm::vec2 uv;
    Color color;
};

struct DrawCommand2D {
    std::shared_ptr<const Texture> texture;  // null: plain colour (a white texel)
    bool alphaOnlyTexture = false;           // glyph atlases: the texture's alpha masks the colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    glm::ivec4 clip{0, 0, 0, 0};  // x, y, width, height in pixels; width 0 means no clipping
    bool worldSpace = false;
    glm::mat4 canvasToWorld{1};  // for world-space batches
};

class DrawList2D {
public:
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }

    // A quad of four corners in order (top left, top right, bottom right, bottom left) with
    // their uvs; it joins the last command when texture, clip and space match.
    void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], Color color,
                 const std::shared_ptr<const Texture>& texture, const DrawCommand2D& state) {
        DrawCommand2D* cmd = commands.empty() ? nullptr : &commands.back();
        if (!cmd || cmd->texture != texture || cmd->alphaOnlyTexture != state.alphaOnlyTexture ||
            cmd->clip != state.clip || cmd->worldSpace != state.worldSpace ||
            cmd->canvasToWorld != state.canvasToWorld) {
            DrawCommand2D next = state;
            next.texture = texture;
            next.firstIndex = uint32_t(indices.size());
            next.indexCount = 0;
            commands.push_back(next);
            cmd = &commands.back();
        }
        const uint32_t base = uint32_t(vertices.size());
        for (int i = 0; i < 4; ++i)
            vertices.push_back({corners[i], uvs[i], color});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
        cmd->indexCount += 6;
    }
};

}  // namespace br
