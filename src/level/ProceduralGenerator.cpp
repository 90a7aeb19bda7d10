/*
 * Builds a row of tiles along z while the player moves forward. Start lays tile 0 and the end
 * wall; Update then adds the rest in list order, at most one a frame, and Lay creates each of
 * them. totalDistance both places the next tile and sets the mark the player has to reach, while
 * lastTileIndex tells which tile was laid last.
 */
#include "level/ProceduralGenerator.h"

#include "combat/Player.h"
#include "core/User.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"

namespace br {

const FieldTable& ProceduralGenerator::Tile::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Tile>().Add("prefab", &Tile::prefab).Add("offset", &Tile::offset);
    return *table;
}

BR_REGISTER_COMPONENT(ProceduralGenerator,
                      .fields = FieldTable::Of<ProceduralGenerator>()
                                    .Add("space", &ProceduralGenerator::space)
                                    .Add("tiles", &ProceduralGenerator::tiles)
                                    .Add("wall", &ProceduralGenerator::wall)
                                    .Add("finalDistance", &ProceduralGenerator::finalDistance)
                                    .Add("lastTileIndex", &ProceduralGenerator::lastTileIndex)
                                    .Add("totalDistance", &ProceduralGenerator::totalDistance))

void ProceduralGenerator::Start() {
    // 1. The first tile.
    if (!tiles.empty()) {
        Lay(tiles[0], tiles[0].offset);
        totalDistance += tiles[0].offset;
    }
    // 2. The end wall, on its own at the root.
    if (wall)
        generatedWalls.emplace_back(
            Instantiate(*wall, glm::vec3(0, 0, finalDistance), glm::quat(1, 0, 0, 0)));
}

void ProceduralGenerator::Update() {
    // 1. Every tile laid: nothing left to do.
    if (lastTileIndex + 1 >= int(tiles.size())) return;
    // 2. At most one tile a frame, once the fighter is near enough the end.
    const User* user = User::instance;
    if (!user || !user->player) return;
    if (user->player->transform()->position().z < totalDistance - space + kLayAhead) return;
    const Tile& next = tiles[size_t(lastTileIndex + 1)];
    // With totalDistance 10, space 5 and an offset of 20, the tile lands at z 35 and totalDistance
    // becomes 35 as well.
    Lay(next, totalDistance + space + next.offset);
    totalDistance += next.offset + space;
    ++lastTileIndex;
}

void ProceduralGenerator::Lay(const Tile& tile, float z) {
    // The caller still moves on, so an entry without a prefab leaves a gap and does not block the
    // row.
    if (!tile.prefab) return;
    // Tiles become children of this node, unlike the wall.
    GameObject* laid =
        Instantiate(*tile.prefab, glm::vec3(0, 0, z), glm::quat(1, 0, 0, 0), transform());
    generatedTiles.emplace_back(laid);
}

}  // namespace br
