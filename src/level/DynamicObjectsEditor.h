#pragma once
// Fills groups of authored points with a group's template as the fighter comes within the
// group's load distance: scenery beside the route appears as it is needed, not all when the
// stage loads. Groups with load distance 0 are filled only by Respawn, a designers' step.

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/util/Color.h"

namespace br {

class FieldTable;
class Prefab;

class DynamicObjectsEditor final : public Component {
    BR_TYPE(DynamicObjectsEditor)
public:
    // The designers' editing mode; play does not read it.
    enum class SelectMode { None = 0, SpawnEnemy = 1, SetCheckPoint = 2 };

    struct DynamicPoint {
        glm::vec3 point{0};  // world position
        glm::vec3 rot{0};    // local Euler angles of what fills it
        bool isChekPoint = false;
        int typeChekPoint = 0;
        bool done = false;  // already filled
        static const FieldTable& Fields();
    };
    struct DynamicObjectGroup {
        std::vector<DynamicPoint> dynamicPoints;
        std::shared_ptr<Prefab> prefab;
        Color pointColor{1, 1, 1, 1};
        float dynamicLoadDistance = 0;  // 0: filled by Respawn only
        static const FieldTable& Fields();
    };

    SelectMode selectMode = SelectMode::None;
    int numberZone = 0;
    int EditGroup = 0;
    std::vector<DynamicObjectGroup> groups;

    void Update() override;
    void Respawn();

private:
    void FillNear(DynamicObjectGroup& group, glm::vec3 fighter);
};

template <>
struct EnumNames<DynamicObjectsEditor::SelectMode> {
    static constexpr std::array names{"None", "SpawnEnemy", "SetCheckPoint"};
};

}  // namespace br
