#pragma once
// Values laid over a renderer's shared material for that renderer alone, without copying the
// material: the tint of one blob among many that share a look. Names are the material's
// property names ("color", "emissionColor", "rimColor", "rimIntensity", "rimPower",
// "smoothness", "mainTexture", "_Amount", "_Blend", "_EdgeColor", "_FlashColor"), and the
// vector "mainTextureST" (scale xy, offset zw).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/Color.h"

namespace br {

class Texture;

class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    void SetVector(std::string_view name, glm::vec4 value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);

    std::optional<float> FindFloat(std::string_view name) const;
    std::optional<Color> FindColor(std::string_view name) const;
    std::optional<glm::vec4> FindVector(std::string_view name) const;
    // Null when the block does not set it.
    const std::shared_ptr<Texture>* FindTexture(std::string_view name) const;
    float GetFloat(std::string_view name) const { return FindFloat(name).value_or(0.0f); }
    Color GetColor(std::string_view name) const { return FindColor(name).value_or(Color::clear()); }

    bool isEmpty() const {
        return floats_.empty() && colors_.empty() && vectors_.empty() && textures_.empty();
    }
    void Clear();

private:
    template <class T>
    using List = std::vector<std::pair<std::string, T>>;
    List<float> floats_;
    List<Color> colors_;
    List<glm::vec4> vectors_;
    List<std::shared_ptr<Texture>> textures_;
};

}  // namespace br
