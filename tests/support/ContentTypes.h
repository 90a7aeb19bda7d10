#pragma once
// Component and data-asset types with one field of every supported kind, for the content
// tests and the loader's fuzz target.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/Prefab.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/util/Color.h"

namespace br {

enum class Mood { calm, angry, sleepy };
template <>
struct EnumNames<Mood> {
    static constexpr std::array names{"calm", "angry", "sleepy"};
};

class Tuning final : public DataAsset {
    BR_TYPE(Tuning)
public:
    float speed = 1;
    std::vector<int> levels;
    std::shared_ptr<TextAsset> names;
    AnimationCurve slowdown;
};

struct Wave {
    int count = 0;
    float delay = 0;
    static const FieldTable& Fields();
};

class Holder final : public Component {
    BR_TYPE(Holder)
public:
    int hp = 0;
    float scale = 1;
    std::string label;
    bool flag = false;
    glm::vec3 offset{0};
    Color tint = Color::white();
    Mood mood = Mood::calm;
    std::vector<Ref<GameObject>> targets;
    std::map<std::string, int> prices;
    Ref<Holder> partner;
    Ref<Transform> anchor;
    std::vector<Wave> waves;
    std::shared_ptr<Tuning> tuning;
    std::shared_ptr<Prefab> spawn;

    int awakeHp = -1;  // what hp was when Awake ran
    void Awake() override { awakeHp = hp; }
};

// A component that cannot work without its hinge and can without its bell.
class Door final : public Component {
    BR_TYPE(Door)
public:
    Ref<Transform> hinge;  // required
    Ref<Holder> bell;      // optional
};

}  // namespace br
