/*
 * Keeps one short name-and-value list for each kind of value: floats, colours, vectors and
 * textures. The setters go through Put and the finders through Look, so the same name can stand in
 * two lists at once without a clash.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace br {
namespace {

// Overwrites in place when the name is there, so a name stands at most once in its list and Look
// can stop at the first match.
template <class T>
void Put(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    for (auto& [n, v] : list)
        if (n == name) {
            v = std::move(value);
            return;
        }
    list.emplace_back(std::string(name), std::move(value));
}

template <class T>
const T* Look(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}

}  // namespace

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    Put(floats_, name, value);
}
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    Put(colors_, name, value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, glm::vec4 value) {
    Put(vectors_, name, value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Put(textures_, name, std::move(value));
}

std::optional<float> MaterialPropertyBlock::FindFloat(std::string_view name) const {
    const float* v = Look(floats_, name);
    return v ? std::optional<float>(*v) : std::nullopt;
}
std::optional<Color> MaterialPropertyBlock::FindColor(std::string_view name) const {
    const Color* v = Look(colors_, name);
    return v ? std::optional<Color>(*v) : std::nullopt;
}
std::optional<glm::vec4> MaterialPropertyBlock::FindVector(std::string_view name) const {
    const glm::vec4* v = Look(vectors_, name);
    return v ? std::optional<glm::vec4>(*v) : std::nullopt;
}
// A null result means the name was never set, while a pointer to a null texture means it was set
// to none. The pointer goes stale when SetTexture adds a name or Clear runs.
const std::shared_ptr<Texture>* MaterialPropertyBlock::FindTexture(std::string_view name) const {
    return Look(textures_, name);
}

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    colors_.clear();
    vectors_.clear();
    textures_.clear();
}

}  // namespace br
