#pragma once
// How a surface looks: a shader and its named properties. Materials are data assets shared by
// every renderer that uses them:
//     {"type": "Material", "fields": {"shader": "lit", "color": "#FF66AA", "rimIntensity": 0.5}}
//
// Shaders:
//   lit          directional light, sky/ground ambient, a rim light, soft highlights, fog
//   unlit        colour x texture x vertex colour, fog
//   transparent  unlit, blended by alpha, fog
//   additive     unlit, added onto what is behind (glows, beams, sparks), fog fades it out
//   sky          a sky material: a gradient (topColor, horizonColor, bottomColor), or a
//                panorama in mainTexture
//
// Named properties (GetFloat/SetFloat, GetColor/SetColor, SetTexture) reach the fields below
// by name; "_Color", "_MainTex" and "_EmissionColor" are accepted for color, mainTexture and
// emissionColor. Other names live in the floats, colors and textures maps.
//
// Two of those names change how any world shader draws, so that pieces can come and go and
// flash when hit:
//   "_Amount"     dissolve: 0 whole, 1 half eaten away, 2 gone; the cut follows a noise fixed
//                 to the mesh, with a thin glowing rim in the colour "_EdgeColor"
//   "_Blend"      flash: 0 none, 1 all "_FlashColor" (white unless set)
// A material tweened for one object must be that object's own: Renderer::material(i).

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/TypeInfo.h"
#include "platform/render/Texture.h"
#include "platform/util/Color.h"

namespace br {

class MaterialPropertyBlock;

enum class ShaderKind { Lit, Unlit, Transparent, Additive, Sky };
template <>
struct EnumNames<ShaderKind> {
    static constexpr std::array names{"lit", "unlit", "transparent", "additive", "sky"};
};

// Whether the main texture repeats or stops at its edges when drawn with this material; "texture"
// keeps the texture's own setting. A scrolling beam asks for "repeat".
enum class MaterialWrap { Texture, Clamp, Repeat };
template <>
struct EnumNames<MaterialWrap> {
    static constexpr std::array names{"texture", "clamp", "repeat"};
};

// What one draw is shaded with: a material with a renderer's property block laid over it.
struct ShadeParams {
    static constexpr Color kDissolveEdge{1.0f, 0.62f, 0.22f};  // a warm glow

    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    Color emission = Color::black();
    Color rimColor = Color::white();
    float rimPower = 3;
    float rimIntensity = 0;
    float smoothness = 0;
    std::shared_ptr<const Texture> texture;  // null: white
    glm::vec4 textureST{1, 1, 0, 0};         // scale xy, offset zw
    TextureWrap wrap = TextureWrap::Clamp;
    bool doubleSided = false;
    float dissolve = 0;  // "_Amount"
    Color dissolveEdge = kDissolveEdge;
    float flash = 0;  // "_Blend"
    Color flashColor = Color::white();
    bool dissolving() const { return dissolve > 0; }
    bool transparent() const {
        return shader == ShaderKind::Transparent || shader == ShaderKind::Additive;
    }
};

class Material final : public DataAsset {
    BR_TYPE(Material)

public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureScale{1, 1};
    glm::vec2 mainTextureOffset{0, 0};
    MaterialWrap textureWrap = MaterialWrap::Texture;
    Color emissionColor = Color::black();
    Color rimColor = Color::white();
    float rimPower = 3;
    float rimIntensity = 0.25f;
    float smoothness = 0.2f;
    bool doubleSided = false;
    int renderQueue = -1;  // -1: the shader's queue (opaque or transparent)
    Color topColor{0.35f, 0.62f, 0.95f};
    Color horizonColor{0.80f, 0.90f, 1.0f};
    Color bottomColor{0.95f, 0.93f, 0.90f};
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, std::shared_ptr<Texture>> textures;

    Material() = default;
    explicit Material(ShaderKind kind, Color tint = Color::white()) : shader(kind), color(tint) {}

    // 0 (or black, or none) for a property the material does not have.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    bool HasProperty(std::string_view name) const;

    // The colour and texture, as the tweens and UI read them.
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }

    int queue() const;
    ShadeParams Shade(const MaterialPropertyBlock* block = nullptr) const;
};

}  // namespace br
