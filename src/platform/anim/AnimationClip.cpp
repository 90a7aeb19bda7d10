/*
 * Turns a loaded model's animations into clips of curves and reads a curve's value at a given
 * time. Load splits a reference into model and animation, reuses a cached clip if it still fits,
 * and otherwise has FromModel copy the channels. Sample picks the key pair with FindKeys and
 * blends it by the curve's interpolation; SampleVec3 and SampleQuat wrap it for fixed widths.
 * Sample does no bounds checks and relies on the sizes FromModel has verified.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <map>

#include "platform/content/Assets.h"

namespace br {
namespace {

// Clips shared by reference while anything holds them. An entry counts only while the model it
// came from is the one the asset store gives now, so a reloaded or replaced file is read again.
struct CachedClip {
    // Weak on both sides, so the cache itself keeps neither model nor clip alive.
    std::weak_ptr<Model> model;
    std::weak_ptr<AnimationClip> clip;
};
// The transparent std::less<> lets Load search by string_view without building a string.
std::map<std::string, CachedClip, std::less<>>& ClipCache() {
    static std::map<std::string, CachedClip, std::less<>> cache;
    return cache;
}

// The key pair around `time`: keys i and i + 1 and how far between them (0..1).
struct KeySpan {
    size_t i = 0;
    float u = 0;
    // Seconds between the two keys; 0 tells Sample to hold key i without blending.
    float dt = 0;
};
// For times 0, 1, 3 and time 2 this gives key 1, dt 2 and u 0.5. Times outside the range hold the
// first or last key, so `hi` below is neither the first index nor past the end.
KeySpan FindKeys(const std::vector<float>& times, float time) {
    if (times.size() < 2 || time <= times.front()) return {};
    if (time >= times.back()) return {times.size() - 1, 0, 0};
    size_t hi = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    size_t lo = hi - 1;
    float dt = times[hi] - times[lo];
    return {lo, dt > 0 ? (time - times[lo]) / dt : 0, dt};
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromModel(const Model& model,
                                                        const Model::Animation& animation) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = animation.name;
    clip->length = animation.duration;
    for (const Model::Channel& ch : animation.channels) {
        // Skipping channels without keys also prevents a division by zero when keyFloats is worked
        // out.
        if (ch.node < 0 || size_t(ch.node) >= model.nodes.size() || ch.times.empty()) continue;
        const Model::Node& node = model.nodes[size_t(ch.node)];
        Curve c;
        c.node = node.name;
        c.path = ch.path;
        c.interpolation = ch.interpolation;
        c.times = ch.times;
        c.values = ch.values;
        const size_t keyFloats = ch.values.size() / ch.times.size();
        // A cubic key stores three sets of values. Weights with 24 floats over 4 keys have 6 per
        // key, so the width is 2 for cubic curves and 6 otherwise.
        const size_t parts = ch.interpolation == Interpolation::CubicSpline ? 3 : 1;
        switch (ch.path) {
            case Path::Translation:
            case Path::Scale:
                c.width = 3;
                break;
            case Path::Rotation:
                c.width = 4;
                break;
            case Path::Weights:
                c.width = int(keyFloats / parts);
                break;
        }
        // Catches what the integer divisions hide: 10 weights over 4 keys give width 2, but 2 * 4
        // is not 10, so the curve is dropped.
        if (c.width <= 0 || size_t(c.width) * parts * c.times.size() != c.values.size()) continue;
        if (ch.path == Path::Weights) {
            const Mesh* mesh = node.mesh >= 0 && size_t(node.mesh) < model.meshes.size()
                                   ? model.meshes[size_t(node.mesh)].get()
                                   : nullptr;
            // One name per weight, empty where the mesh has no such shape, so names and values
            // share an index.
            for (int k = 0; k < c.width; ++k)
                c.shapeNames.push_back(mesh && size_t(k) < mesh->blendShapes.size()
                                           ? mesh->blendShapes[size_t(k)].name
                                           : std::string());
        }
        clip->curves.push_back(std::move(c));
    }
    return clip;
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::Load(std::string_view reference) {
    const size_t hash = reference.find('#');
    // Both sides of the first '#' must be non-empty.
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == reference.size())
        return Error{"a clip \"<model>.glb#<animation>\" (\"" + std::string(reference) +
                     "\" is not one)"};
    const std::string modelPath(reference.substr(0, hash));
    const std::string_view animationName = reference.substr(hash + 1);
    // The model is fetched even when the clip is cached, since the cache entry is judged against
    // the current model.
    auto model = Assets::Get().Load<Model>(modelPath);
    if (!model) return Error{"a clip of a model that loads (" + model.error() + ")"};
    const Model::Animation* animation = model.value()->FindAnimation(animationName);
    if (!animation) {
        std::string names;
        for (const auto& a : model.value()->animations)
            names += (names.empty() ? "" : ", ") + a.name;
        return Error{"an animation of " + modelPath + " (it has " +
                     (names.empty() ? std::string("none") : names) + "; no \"" +
                     std::string(animationName) + "\")"};
    }
    auto& cache = ClipCache();
    if (auto it = cache.find(reference); it != cache.end()) {
        if (it->second.model.lock() == model.value())
            if (auto clip = it->second.clip.lock()) return clip;
    }
    auto clip = FromModel(*model.value(), *animation);
    // Replaces a stale entry. The caller must hold the returned clip, or the next Load builds it
    // again.
    cache[std::string(reference)] = CachedClip{model.value(), clip};
    return clip;
}

// `out` needs room for curve.width floats, and the curve at least one key.
void AnimationClip::Sample(const Curve& curve, float time, float* out) {
    const size_t w = size_t(curve.width);
    const KeySpan k = FindKeys(curve.times, time);
    if (curve.interpolation == Interpolation::CubicSpline) {
        // Keys are [in-tangent, value, out-tangent]; tangents are per second, so they scale
        // by the span of the pair (the glTF Hermite form).
        const float* a = &curve.values[k.i * 3 * w];
        // No span to blend over: copy the value, the middle of the key's three parts.
        if (k.dt <= 0) {
            std::copy(a + w, a + 2 * w, out);
            return;
        }
        const float* b = a + 3 * w;
        const float u = k.u, u2 = u * u, u3 = u2 * u;
        // At u = 0 only h00 is 1, which gives key a exactly; at u = 0.5 the values weigh 0.5 each
        // and the tangents 0.125 and -0.125.
        const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
                    h11 = u3 - u2;
        for (size_t j = 0; j < w; ++j)
            out[j] =
                h00 * a[w + j] + h10 * k.dt * a[2 * w + j] + h01 * b[w + j] + h11 * k.dt * b[j];
        return;
    }
    const float* a = &curve.values[k.i * w];
    if (k.dt <= 0 || curve.interpolation == Interpolation::Step) {
        std::copy(a, a + w, out);
        return;
    }
    const float* b = a + w;
    if (curve.path == Path::Rotation) {
        // Keys store x, y, z, w, while glm's constructor takes w first.
        glm::quat qa(a[3], a[0], a[1], a[2]), qb(b[3], b[0], b[1], b[2]);
        glm::quat q = glm::slerp(qa, qb, k.u);  // takes the short way round
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    for (size_t j = 0; j < w; ++j)
        out[j] = a[j] + (b[j] - a[j]) * k.u;
}

// Only for curves of width 3, as translation and scale have; a wider one would overrun `v`.
glm::vec3 AnimationClip::SampleVec3(const Curve& curve, float time) {
    float v[3];
    Sample(curve, time, v);
    return {v[0], v[1], v[2]};
}

glm::quat AnimationClip::SampleQuat(const Curve& curve, float time) {
    float v[4];
    Sample(curve, time, v);
    glm::quat q(v[3], v[0], v[1], v[2]);
    // The cubic blend does not keep unit length, so the result is normalised; one too short to
    // divide by becomes the identity.
    const float len = glm::length(q);
    return len > 1e-6f ? q / len : glm::quat(1, 0, 0, 0);
}

}  // namespace br
