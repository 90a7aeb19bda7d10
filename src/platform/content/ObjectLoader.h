#pragma once
// Builds game objects from content JSON into a dormant scene: a scene file's list of root
// objects, or a prefab's one root. All or nothing: on a broken file every object built so far
// is freed and the error names the file, the JSON pointer and what was expected there.
//
// An object:
//   {"name": "Route", "id": 3, "tag": "Untagged", "layer": "Floor" | 8, "active": true,
//    "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z]},
//    "components": [{"type": "Waypoint", "id": 9, "enabled": true, "fields": {...}}],
//    "children": [object, ...]}
// or an instance of a prefab, with the same keys laid over the copy:
//   {"prefab": "Resources/Enemies/Enemy", "name": ..., "transform": ...,
//    "set": {"Enemy": {"type": "big"}}}   (fields of the root's first component of a type)

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/util/Result.h"

namespace br {

class Prefab;
class Scene;

class ObjectLoader final {
public:
    // {"objects": [object, ...]} into `scene`, which must not be live yet.
    static Result<void> BuildScene(const nlohmann::json& doc, const std::string& file,
                                   Scene& scene);
    // {"prefab": object} into the prefab's own storage.
    static Result<std::shared_ptr<Prefab>> BuildPrefab(const nlohmann::json& doc,
                                                       const std::string& file);
};

}  // namespace br
