#pragma once
// Lays a stage's pieces along a spline: each slot names a distance along it, an offset and the
// candidate templates, one of which is drawn at random. The level designers' content step
// runs GenerateStage and writes what it laid into the stage file; play never calls it.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class FieldTable;
class GameObject;
class Prefab;
class Spline;

class DynamicTrack final : public Component {
    BR_TYPE(DynamicTrack)
public:
    struct StageSpawn {
        std::string spawnName;  // a label for the designers
        float placement = 0;    // distance along the spline
        glm::vec3 offset{0};    // added in the track's local space
        std::vector<std::shared_ptr<Prefab>>
            prefabs;  // the candidates; an empty entry lays nothing
        bool disabled = false;
        static const FieldTable& Fields();
    };

    Ref<Spline> spline;
    std::vector<StageSpawn> stageSpawns;
    std::string bannedSpawns;  // the last list given to GenerateStage
    std::vector<Ref<GameObject>> stageObjects;
    float stageLenght = 0;  // authored, for the designers; the generation does not read it

    // Starts a generation; `bannedList` names templates, separated by commas, whose slots are
    // left out.
    void GenerateStage(const std::string& bannedList);
    void ClearStage();

private:
    Routine Generate(std::string bannedList);
    bool IsBanned(const StageSpawn& slot, const std::vector<std::string>& banned) const;
    void Lay(const StageSpawn& slot);
};

}  // namespace br
