#pragma once
// Lays tiles one after another along world z as the fighter nears the end of what is built,
// and puts an end wall at a fixed distance. Tiles are backdrop: the navigation mesh is built
// when the stage appears, so nothing walks on what comes later.

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class FieldTable;
class GameObject;
class Prefab;

class ProceduralGenerator final : public Component {
    BR_TYPE(ProceduralGenerator)
public:
    struct Tile {
        std::shared_ptr<Prefab> prefab;
        float offset = 0;  // its length along z
        static const FieldTable& Fields();
    };

    // How far ahead of the fighter the next tile appears, beyond the gap.
    static constexpr float kLayAhead = 150;

    float space = 0;  // the gap between tiles
    std::vector<Tile> tiles;
    std::shared_ptr<Prefab> wall;
    float finalDistance = 0;  // z of the end wall
    int lastTileIndex = 0;
    float totalDistance = 0;  // z reached so far
    std::vector<Ref<GameObject>> generatedTiles;
    std::vector<Ref<GameObject>> generatedWalls;

    void Start() override;
    void Update() override;

private:
    void Lay(const Tile& tile, float z);
};

}  // namespace br
