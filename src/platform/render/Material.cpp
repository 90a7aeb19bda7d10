/*
 * Registers the material asset with its content fields, gives access to its properties by name,
 * and flattens it into the ShadeParams of one draw. A name is first matched against the built-in
 * members; a name that matches none goes to the map of its value type, so getters, setters and
 * HasProperty agree on where a value lives. Shade reads the same members and maps, then lays a
 * renderer's property block over the copy, leaving the shared material untouched.
 */
#include "platform/render/Material.h"

#include "platform/content/FieldTable.h"
#include "platform/object/Register.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace br {

BR_REGISTER_ASSET(Material, .fields = FieldTable::Of<Material>()
                                          .Add("shader", &Material::shader)
                                          .Add("color", &Material::color)
                                          .Add("mainTexture", &Material::mainTexture)
                                          .Add("mainTextureScale", &Material::mainTextureScale)
                                          .Add("mainTextureOffset", &Material::mainTextureOffset)
                                          .Add("textureWrap", &Material::textureWrap)
                                          .Add("emissionColor", &Material::emissionColor)
                                          .Add("rimColor", &Material::rimColor)
                                          .Add("rimPower", &Material::rimPower)
                                          .Add("rimIntensity", &Material::rimIntensity)
                                          .Add("smoothness", &Material::smoothness)
                                          .Add("doubleSided", &Material::doubleSided)
                                          .Add("renderQueue", &Material::renderQueue)
                                          .Add("topColor", &Material::topColor)
                                          .Add("horizonColor", &Material::horizonColor)
                                          .Add("bottomColor", &Material::bottomColor)
                                          .Add("floats", &Material::floats)
                                          .Add("colors", &Material::colors)
                                          .Add("textures", &Material::textures))

namespace {

// Returns a pointer to member rather than a value, so one table serves both the const getter and
// the setter. Null means the name belongs in the floats map.
float Material::*FloatMember(std::string_view name) {
    if (name == "rimPower") return &Material::rimPower;
    if (name == "rimIntensity") return &Material::rimIntensity;
    if (name == "smoothness") return &Material::smoothness;
    return nullptr;
}

// Both spellings yield the same member, so a value set as "_Color" is read back as "color" and
// never lands in the colors map.
Color Material::*ColorMember(std::string_view name) {
    if (name == "color" || name == "_Color") return &Material::color;
    if (name == "emissionColor" || name == "_EmissionColor") return &Material::emissionColor;
    if (name == "rimColor") return &Material::rimColor;
    if (name == "topColor") return &Material::topColor;
    if (name == "horizonColor") return &Material::horizonColor;
    if (name == "bottomColor") return &Material::bottomColor;
    return nullptr;
}

bool IsMainTexture(std::string_view name) {
    return name == "mainTexture" || name == "_MainTex";
}

}  // namespace

float Material::GetFloat(std::string_view name) const {
    // A built-in name wins even if the floats map holds an entry with the same key.
    if (auto m = FloatMember(name)) return this->*m;
    auto it = floats.find(std::string(name));
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto m = FloatMember(name))
        this->*m = value;
    else
        floats[std::string(name)] = value;
}

Color Material::GetColor(std::string_view name) const {
    if (auto m = ColorMember(name)) return this->*m;
    auto it = colors.find(std::string(name));
    return it == colors.end() ? Color::black() : it->second;
}

void Material::SetColor(std::string_view name, Color value) {
    if (auto m = ColorMember(name))
        this->*m = value;
    else
        colors[std::string(name)] = value;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (IsMainTexture(name)) return mainTexture;
    auto it = textures.find(std::string(name));
    return it == textures.end() ? nullptr : it->second;
}

// A null texture under another name still creates a map entry, so HasProperty then reports true
// while GetTexture returns null.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    if (IsMainTexture(name))
        mainTexture = std::move(texture);
    else
        textures[std::string(name)] = std::move(texture);
}

// Built-in names count as present whatever their value, so "mainTexture" is reported even when no
// texture is set.
bool Material::HasProperty(std::string_view name) const {
    const std::string key(name);
    return FloatMember(name) || ColorMember(name) || IsMainTexture(name) || floats.contains(key) ||
           colors.contains(key) || textures.contains(key);
}

int Material::queue() const {
    // Zero is an explicit queue too; only negative values fall through to the shader's choice.
    // With -1, an additive material gets 3000 and a sky material 2000.
    if (renderQueue >= 0) return renderQueue;
    return shader == ShaderKind::Transparent || shader == ShaderKind::Additive ? kTransparentQueue
                                                                               : kOpaqueQueue;
}

// Later steps override earlier ones: members, then the maps, then the block, and last the wrap
// mode, which depends on the final texture.
ShadeParams Material::Shade(const MaterialPropertyBlock* block) const {
    ShadeParams p;
    p.shader = shader;
    p.color = color;
    p.emission = emissionColor;
    p.rimColor = rimColor;
    p.rimPower = rimPower;
    p.rimIntensity = rimIntensity;
    p.smoothness = smoothness;
    p.texture = mainTexture;
    p.textureST = {mainTextureScale, mainTextureOffset};
    p.doubleSided = doubleSided;
    // GetFloat gives 0 for a missing key, which equals the defaults of dissolve and flash, so a
    // map holding only "_Amount" 0.5 yields dissolve 0.5 and flash 0.
    if (!floats.empty()) {
        p.dissolve = GetFloat("_Amount");
        p.flash = GetFloat("_Blend");
    }
    if (!colors.empty()) {
        // Looked up directly because GetColor would return black for a missing key and wipe out
        // the default edge and flash colours.
        if (auto it = colors.find("_EdgeColor"); it != colors.end()) p.dissolveEdge = it->second;
        if (auto it = colors.find("_FlashColor"); it != colors.end()) p.flashColor = it->second;
    }
    if (block && !block->isEmpty()) {
        // Writes only when the block sets the name; otherwise the material's value stays.
        auto color = [&](const char* name, Color& out) {
            if (auto v = block->FindColor(name)) out = *v;
        };
        auto number = [&](const char* name, float& out) {
            if (auto v = block->FindFloat(name)) out = *v;
        };
        color("color", p.color);
        // Applied after "color", so the underscored spelling wins when a block sets both.
        color("_Color", p.color);
        color("emissionColor", p.emission);
        color("_EmissionColor", p.emission);
        color("rimColor", p.rimColor);
        number("rimPower", p.rimPower);
        number("rimIntensity", p.rimIntensity);
        number("smoothness", p.smoothness);
        number("_Amount", p.dissolve);
        number("_Blend", p.flash);
        color("_EdgeColor", p.dissolveEdge);
        color("_FlashColor", p.flashColor);
        // The outer pointer tells whether the block sets a texture at all; a set but null texture
        // replaces the material's and draws as white.
        if (auto t = block->FindTexture("mainTexture")) p.texture = *t;
        if (auto t = block->FindTexture("_MainTex")) p.texture = *t;
        // Replaces scale and offset together: a block that only wants to scroll a material scaled
        // (2, 1) by 0.5 must pass (2, 1, 0.5, 0).
        if (auto v = block->FindVector("mainTextureST")) p.textureST = *v;
    }
    switch (textureWrap) {
        case MaterialWrap::Texture:
            // Reads p.texture, not mainTexture, so a texture swapped in by the block brings its
            // own wrap setting.
            p.wrap = p.texture ? p.texture->wrap : TextureWrap::Clamp;
            break;
        case MaterialWrap::Clamp:
            p.wrap = TextureWrap::Clamp;
            break;
        case MaterialWrap::Repeat:
            p.wrap = TextureWrap::Repeat;
            break;
    }
    return p;
}

}  // namespace br
