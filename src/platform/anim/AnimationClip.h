#pragma once
// One animation of a model file, kept apart from the file's node indices: each curve names its
// node, so a clip plays on any hierarchy whose objects carry those names (the tree a
// ModelInstance builds, or another rig with the same bone names). Blend-shape curves also keep
// the names of the shapes they drive, so they bind to a SkinnedMeshRenderer by shape name.
//
// Controllers refer to clips as "<model path>#<animation name>" ("models/hands.glb#Fire"); the
// model comes through the asset store, and clips of the same reference are shared.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Model.h"
#include "platform/util/Result.h"

namespace br {

class AnimationClip final {
public:
    using Path = Model::Channel::Path;
    using Interpolation = Model::Channel::Interpolation;

    struct Curve {
        std::string node;  // the name of the animated node
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        int width = 3;  // floats of one value: 3, 4 (x, y, z, w) or the number of blend shapes
        std::vector<float> times;
        std::vector<float> values;            // cubic keys: in-tangent, value, out-tangent
        std::vector<std::string> shapeNames;  // weights curves: the shape of each value
    };

    std::string name;
    float length = 0;  // seconds: the last key of any curve
    std::vector<Curve> curves;

    static std::shared_ptr<AnimationClip> FromModel(const Model& model,
                                                    const Model::Animation& animation);
    // "models/x.glb#Name" through the asset store; the error says what was expected.
    static Result<std::shared_ptr<AnimationClip>> Load(std::string_view reference);

    // The value of `curve` at `time` seconds (clamped to its keys) into out[0..width).
    static void Sample(const Curve& curve, float time, float* out);
    static glm::vec3 SampleVec3(const Curve& curve, float time);
    static glm::quat SampleQuat(const Curve& curve, float time);
};

}  // namespace br
