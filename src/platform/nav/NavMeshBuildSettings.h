#pragma once
// How a navigation mesh is built: the agent it is built for and the size of the cells Recast
// samples the geometry in. The walkable area keeps agentRadius away from walls and ledges,
// leaves agentHeight of head room, steps up agentClimb and walks slopes up to agentSlope.
//
// Read from content as a record, e.g. "settings": {"agentRadius": 0.4, "cellSize": 0.1}; a
// value outside its range is refused at load with the pointer of the field.

#include <optional>
#include <string>

#include "platform/content/FieldCodec.h"

namespace br {

class FieldTable;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // the highest step walked up
    float agentSlope = 45.0f;  // the steepest walkable slope, degrees
    float cellSize = 0;        // 0: a third of the radius
    float cellHeight = 0;      // 0: a quarter of the cell size
    float minRegionArea = 2;   // square units; walkable islands smaller than this are dropped

    float EffectiveCellSize() const;
    float EffectiveCellHeight() const;

    struct Problem {
        const char* field;
        std::string expected;
    };
    // The first rule these settings break.
    std::optional<Problem> Check() const;

    static const FieldTable& Fields();
};

// The record's own fields, then its ranges.
template <>
struct FieldCodec<NavMeshBuildSettings> {
    static void Read(const json& j, NavMeshBuildSettings& out, LoadContext& ctx);
    static void Write(const NavMeshBuildSettings& v, json& out);
    static void Copy(const NavMeshBuildSettings& from, NavMeshBuildSettings& to, CloneContext& ctx);
};

}  // namespace br
