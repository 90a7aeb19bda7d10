#include "platform/nav/NavMeshBuildSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/content/FieldTable.h"

namespace br {

float NavMeshBuildSettings::EffectiveCellSize() const {
    // A third of the radius keeps the eroded border within a cell of where it should be; the
    // floor keeps a zero radius from asking for cells of no size.
    return cellSize > 0 ? cellSize : std::max(agentRadius / 3.0f, 0.05f);
}

float NavMeshBuildSettings::EffectiveCellHeight() const {
    // The mesh lies up to one cell height above the floor it was sampled from, so a quarter of
    // the cell size keeps agents within a few centimetres of it; it costs the build nothing.
    return cellHeight > 0 ? cellHeight : EffectiveCellSize() * 0.25f;
}

std::optional<NavMeshBuildSettings::Problem> NavMeshBuildSettings::Check() const {
    auto bad = [](float v) { return !std::isfinite(v); };
    if (bad(agentRadius) || agentRadius < 0) return Problem{"agentRadius", "a radius of 0 or more"};
    if (bad(agentHeight) || agentHeight <= 0) return Problem{"agentHeight", "a height above 0"};
    if (bad(agentClimb) || agentClimb < 0) return Problem{"agentClimb", "a climb of 0 or more"};
    if (bad(agentSlope) || agentSlope < 0 || agentSlope >= 90)
        return Problem{"agentSlope", "a slope from 0 up to (not including) 90 degrees"};
    if (bad(cellSize) || cellSize < 0)
        return Problem{"cellSize", "a cell size above 0 (or 0 for a third of the radius)"};
    if (bad(cellHeight) || cellHeight < 0)
        return Problem{"cellHeight", "a cell height above 0 (or 0 for a quarter of the cell size)"};
    if (bad(minRegionArea) || minRegionArea < 0)
        return Problem{"minRegionArea", "an area of 0 or more"};
    return std::nullopt;
}

const FieldTable& NavMeshBuildSettings::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<NavMeshBuildSettings>()
            .Add("agentRadius", &NavMeshBuildSettings::agentRadius)
            .Add("agentHeight", &NavMeshBuildSettings::agentHeight)
            .Add("agentClimb", &NavMeshBuildSettings::agentClimb)
            .Add("agentSlope", &NavMeshBuildSettings::agentSlope)
            .Add("cellSize", &NavMeshBuildSettings::cellSize)
            .Add("cellHeight", &NavMeshBuildSettings::cellHeight)
            .Add("minRegionArea", &NavMeshBuildSettings::minRegionArea);
    return *table;
}

void FieldCodec<NavMeshBuildSettings>::Read(const json& j, NavMeshBuildSettings& out,
                                            LoadContext& ctx) {
    NavMeshBuildSettings::Fields().Read(&out, j, ctx, "NavMeshBuildSettings");
    if (auto problem = out.Check()) {
        LoadContext::Scope at(ctx, problem->field);
        ctx.Fail(problem->expected);
    }
}

void FieldCodec<NavMeshBuildSettings>::Write(const NavMeshBuildSettings& v, json& out) {
    NavMeshBuildSettings::Fields().Write(&v, out);
}

void FieldCodec<NavMeshBuildSettings>::Copy(const NavMeshBuildSettings& from,
                                            NavMeshBuildSettings& to, CloneContext& ctx) {
    NavMeshBuildSettings::Fields().Copy(&from, &to, ctx);
}

}  // namespace br
