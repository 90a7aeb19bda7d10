// Reading glTF 2.0 binaries into a Model: accessors into typed arrays, primitives into
// sub-meshes, morph targets into blend shapes, skins into bone weights and bind poses, and
// every position, direction and rotation mirrored across X into the engine's left-handed
// space (which also turns each triangle round).
//
// Sections: accessors · materials and textures · meshes · nodes and skins · animations · load

#include <fmt/format.h>

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <iterator>
#include <nlohmann/json.hpp>  // before tinygltf, which is told not to include its own

#include "platform/render/Model.h"
#include "platform/util/Log.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_JSON
#include <tiny_gltf.h>

namespace br {
namespace {

namespace gl = tinygltf;

// Thrown inside one load and turned into its Result at the edge.
struct ModelError {
    // Says what the loader expected to find. The model's name is not in it, because FromMemory
    // puts that in front when it turns the error into a Result.
    std::string text;
};

// Messages are phrased as the thing that was needed ("a buffer that exists"), so new ones should
// read the same way after "name: part: ". Since it never returns, code after a failed check may
// rely on the check having held. It must only be reached from inside FromMemory's try block.
[[noreturn]] void Fail(std::string text) {
    throw ModelError{std::move(text)};
}

// Also used for normals and blend shape offsets, because negating x is linear and so treats a
// direction or a difference just like a position.
glm::vec3 MirrorPoint(glm::vec3 p) {
    return {-p.x, p.y, p.z};
}
// Mirroring across X keeps the turn about X and reverses the turns about Y and Z, so y and z
// change sign while w and x stay. A quarter turn about Y, (w 0.707, y 0.707), becomes (w 0.707, y
// -0.707), a quarter turn the other way.
glm::quat MirrorRotation(glm::quat q) {
    return glm::quat(q.w, q.x, -q.y, -q.z);
}
// The mirror is its own inverse, so s * m * s takes a mirrored point back to the file's space,
// applies m there and mirrors the result. Multiplying on one side only would leave a reflection
// inside the matrix. A pure move by (5, 0, 0) comes out as a move by (-5, 0, 0).
glm::mat4 MirrorMatrix(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    return s * m * s;
}

// ---- accessors ------------------------------------------------------------------------

constexpr size_t kMaxElements = size_t(1) << 24;

// Zero stands for a type the loader does not read, such as MAT2 or MAT3. ReadFloats compares the
// result with the count its caller asked for, so zero ends in a refusal.
int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Bytes in one component. Zero marks an unknown type and has to be caught before ReadComponent is
// called, since that function treats whatever it does not recognise as a float and reads four
// bytes.
int ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Values are copied out with memcpy because a buffer gives no promise of alignment. The result is
// a double so that each 32-bit unsigned value stays exact, which sparse indices depend on.
// `normalized` has no effect on 32-bit integers and floats.
double ReadComponent(const uint8_t* p, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            int8_t v;
            std::memcpy(&v, p, 1);
            // The signed range has one more value below zero than above: -128 / 127 is about
            // -1.008, so it is held at -1. The 16-bit case does the same for -32768.
            return normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? p[0] / 255.0 : p[0];
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// The bytes of `count` elements of a buffer view, checked to lie inside its buffer.
const uint8_t* ViewBytes(const gl::Model& m, int viewIndex, size_t offset, size_t stride,
                         size_t count, size_t elementSize, const std::string& what) {
    // The view and the buffer are both named by index in the file, so each is checked before it is
    // used to look anything up. A negative index, which means "none" elsewhere, is an error here.
    if (viewIndex < 0 || size_t(viewIndex) >= m.bufferViews.size())
        Fail(what + ": a buffer view that exists");
    const gl::BufferView& view = m.bufferViews[size_t(viewIndex)];
    if (view.buffer < 0 || size_t(view.buffer) >= m.buffers.size())
        Fail(what + ": a buffer that exists");
    const gl::Buffer& buffer = m.buffers[size_t(view.buffer)];
    // The last element needs only its own size, not a whole stride, so interleaved data may end
    // right after it. Three elements of 12 bytes at stride 32 and offset 4 need 4 + 64 + 12 = 80
    // bytes, not 100. No elements need no bytes.
    const size_t need = count == 0 ? 0 : offset + stride * (count - 1) + elementSize;
    if (view.byteOffset + view.byteLength > buffer.data.size() || need > view.byteLength)
        Fail(what + ": data inside its buffer");
    // The pointer goes straight into the buffer held by `m`, so it is only good while that model
    // lives and its buffers are left alone.
    return buffer.data.data() + view.byteOffset + offset;
}

// Every element of an accessor as `components` numbers each (normalised integers become
// 0..1 or -1..1), with sparse substitutions applied.
std::vector<float> ReadFloats(const gl::Model& m, int index, int components,
                              const std::string& what) {
    // The one reader under every mesh, skin and animation array. It checks the accessor's shape,
    // fills a packed array from the dense data or with zeros, then lays any sparse values on top.
    // The result holds exactly count * components floats, and callers compare that size with what
    // they need.
    if (index < 0 || size_t(index) >= m.accessors.size()) Fail(what + ": an accessor that exists");
    const gl::Accessor& a = m.accessors[size_t(index)];
    const int have = ComponentCount(a.type);
    const int size = ComponentSize(a.componentType);
    // The shape must match exactly; nothing is widened or cut. An accessor of VEC4 read as three
    // components is refused, which is why AppendPrimitive looks at the type of COLOR_0 before it
    // asks.
    if (have != components || size == 0)
        Fail(fmt::format("{}: an accessor of {} numbers an element", what, components));
    const size_t elementSize = size_t(size) * size_t(components);
    // The data is checked to be there before anything is made for it, so a file that claims a
    // vast count is refused rather than allocated.
    const uint8_t* p = nullptr;
    // A byteStride of zero means the elements are packed, so the stride falls back to the
    // element's own size. Vertex data that is interleaved gives a larger stride, and the read loop
    // steps by it.
    size_t stride = elementSize;
    if (a.bufferView >= 0) {
        if (size_t(a.bufferView) >= m.bufferViews.size())
            Fail(what + ": a buffer view that exists");
        const gl::BufferView& view = m.bufferViews[size_t(a.bufferView)];
        stride = view.byteStride ? view.byteStride : elementSize;
        p = ViewBytes(m, a.bufferView, a.byteOffset, stride, a.count, elementSize, what);
    } else if (a.count > kMaxElements) {
        // Without a buffer view there is no data whose size could limit the count, so a fixed
        // ceiling of 2^24 elements stands in for that check.
        Fail(fmt::format("{}: at most {} elements without data behind them", what, kMaxElements));
    }
    // The zeros matter: an accessor with no buffer view counts as all zeros, and sparse values
    // then replace only some of them.
    std::vector<float> out(a.count * size_t(components), 0.0f);
    if (p) {
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < components; ++c)
                out[i * size_t(components) + size_t(c)] = float(ReadComponent(
                    p + i * stride + size_t(c * size), a.componentType, a.normalized));
    }
    if (a.sparse.isSparse) {
        // Sparse data is two packed runs of n entries: element numbers, and the whole elements
        // that go there. With indices {2, 5}, the first value element replaces element 2 and the
        // second replaces element 5, while the rest keep what the dense pass gave them.
        const size_t n = size_t(std::max(0, a.sparse.count));
        const int indexSize = ComponentSize(a.sparse.indices.componentType);
        if (indexSize == 0) Fail(what + ": sparse indices of an integer type");
        const uint8_t* idx =
            ViewBytes(m, a.sparse.indices.bufferView, size_t(a.sparse.indices.byteOffset),
                      size_t(indexSize), n, size_t(indexSize), what);
        const uint8_t* val =
            ViewBytes(m, a.sparse.values.bufferView, size_t(a.sparse.values.byteOffset),
                      elementSize, n, elementSize, what);
        for (size_t i = 0; i < n; ++i) {
            size_t target = size_t(
                ReadComponent(idx + i * size_t(indexSize), a.sparse.indices.componentType, false));
            // The element numbers come from the file and are used to write into `out`, so one at
            // or past the count would write outside the array.
            if (target >= a.count) Fail(what + ": sparse indices inside the accessor");
            for (int c = 0; c < components; ++c)
                out[target * size_t(components) + size_t(c)] = float(ReadComponent(
                    val + i * elementSize + size_t(c * size), a.componentType, a.normalized));
        }
    }
    return out;
}

std::vector<uint32_t> ReadIndices(const gl::Model& m, int index, int components,
                                  const std::string& what) {
    // The index is checked here as well as in ReadFloats, because the component type is looked at
    // before ReadFloats is called.
    if (index < 0 || size_t(index) >= m.accessors.size()) Fail(what + ": an accessor that exists");
    const gl::Accessor& a = m.accessors[size_t(index)];
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) Fail(what + ": an accessor of integers");
    // Integers up to 2^24 are exact in a float; a mesh's indices and bones stay far below.
    std::vector<float> asFloats = ReadFloats(m, index, components, what);
    std::vector<uint32_t> out(asFloats.size());
    // Negative values, which signed component types allow, become 0, since turning a negative
    // float into an unsigned integer is undefined in C++.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint32_t(std::max(0.0f, asFloats[i]));
    return out;
}

// ReadFloats returns a whole number of N-float groups, and a glm vector of N floats is laid out as
// just those floats, so one copy fills the array.
template <int N>
std::vector<glm::vec<N, float>> ReadVectors(const gl::Model& m, int index,
                                            const std::string& what) {
    std::vector<float> f = ReadFloats(m, index, N, what);
    std::vector<glm::vec<N, float>> out(f.size() / N);
    std::memcpy(out.data(), f.data(), f.size() * sizeof(float));
    return out;
}

// ---- materials and textures -----------------------------------------------------------

std::shared_ptr<Texture> ConvertImage(const gl::Image& image, const std::string& what) {
    // Each image becomes four channels of eight bits whatever the file held. One channel is grey
    // and opaque, two are grey with alpha, three are colour and opaque, and four are copied as
    // they are. The size checks come first because the loop below indexes the source by width,
    // height and channel count.
    if (image.width <= 0 || image.height <= 0 || image.image.empty())
        Fail(what + ": an image with pixels (it has none)");
    if (image.bits != 8 || image.component < 1 || image.component > 4)
        Fail(what + ": an 8-bit image of 1 to 4 channels");
    const size_t n = size_t(image.width) * size_t(image.height);
    if (image.image.size() < n * size_t(image.component)) Fail(what + ": pixels for its size");
    auto t = std::make_shared<Texture>(image.width, image.height);
    auto& px = t->mutablePixels();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* s = &image.image[i * size_t(image.component)];
        uint8_t* d = &px[i * 4];
        switch (image.component) {
            case 1:
                d[0] = d[1] = d[2] = s[0], d[3] = 255;
                break;
            case 2:
                d[0] = d[1] = d[2] = s[0], d[3] = s[1];
                break;
            case 3:
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
                break;
            default:
                std::memcpy(d, s, 4);
        }
    }
    // The pixels were written directly through mutablePixels, so the texture is told of the change
    // once, after the last of them.
    t->MarkChanged();
    return t;
}

std::shared_ptr<Texture> TextureOf(const gl::Model& m,
                                   const std::vector<std::shared_ptr<Texture>>& images,
                                   int textureIndex, const std::string& what) {
    // A material without a texture has index -1, which gives null rather than an error. An index
    // past the end is an error, since the file then names something it does not hold.
    if (textureIndex < 0) return nullptr;
    if (size_t(textureIndex) >= m.textures.size()) Fail(what + ": a texture that exists");
    const gl::Texture& tex = m.textures[size_t(textureIndex)];
    // There are two steps from material to pixels: the material names a texture, and the texture
    // names an image and a sampler. `images` must therefore be in the file's image order, as
    // FromMemory builds it.
    if (tex.source < 0 || size_t(tex.source) >= images.size())
        Fail(what + ": a texture with an image");
    std::shared_ptr<Texture> t = images[size_t(tex.source)];
    if (tex.sampler >= 0 && size_t(tex.sampler) < m.samplers.size()) {
        const gl::Sampler& s = m.samplers[size_t(tex.sampler)];
        // Only the horizontal wrap mode is read and it stands for both directions. Mirrored repeat
        // becomes plain Repeat. For the filter, only an explicit NEAREST magnification gives
        // Point; a sampler that leaves it unset gets Linear.
        t->wrap = s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE ? TextureWrap::Clamp
                                                                 : TextureWrap::Repeat;
        t->filter = s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? TextureFilter::Point
                                                                   : TextureFilter::Linear;
    } else {
        t->wrap = TextureWrap::Repeat;  // glTF's default sampler repeats
    }
    return t;
}

std::shared_ptr<Material> ConvertMaterial(const gl::Model& m, const gl::Material& in,
                                          const std::vector<std::shared_ptr<Texture>>& images,
                                          const std::string& what) {
    auto out = std::make_shared<Material>();
    const auto& pbr = in.pbrMetallicRoughness;
    // Factors are taken only when they have the full number of entries; otherwise the Material
    // keeps its own default colour.
    if (pbr.baseColorFactor.size() == 4)
        out->color = Color(float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                           float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3]));
    out->mainTexture = TextureOf(m, images, pbr.baseColorTexture.index, what);
    if (in.emissiveFactor.size() == 3)
        out->emissionColor = Color(float(in.emissiveFactor[0]), float(in.emissiveFactor[1]),
                                   float(in.emissiveFactor[2]));
    // Smoothness runs against roughness and is scaled to at most 0.6: roughness 1 gives 0, 0.5
    // gives 0.3 and 0 gives 0.6. The clamp keeps factors outside 0..1 from leaving that range.
    out->smoothness = float(1.0 - std::clamp(pbr.roughnessFactor, 0.0, 1.0)) * 0.6f;
    out->doubleSided = in.doubleSided;
    // Blending wins over unlit, so an unlit material that blends is drawn with Transparent. Other
    // alpha modes, MASK among them, do not change the shader.
    if (in.extensions.count("KHR_materials_unlit"))
        out->shader = in.alphaMode == "BLEND" ? ShaderKind::Transparent : ShaderKind::Unlit;
    else if (in.alphaMode == "BLEND")
        out->shader = ShaderKind::Transparent;
    return out;
}

// ---- meshes ---------------------------------------------------------------------------

std::vector<std::string> TargetNames(const gl::Mesh& mesh) {
    // glTF has no field of its own for blend shape names; exporters commonly put them in the
    // mesh's extras. An entry that is not a string is kept as an empty name so that later names
    // stay at their shape's index, and ConvertMesh fills in a substitute.
    std::vector<std::string> names;
    if (mesh.extras.Has("targetNames")) {
        const gl::Value& list = mesh.extras.Get("targetNames");
        for (size_t i = 0; list.IsArray() && i < list.ArrayLen(); ++i)
            names.push_back(list.Get(int(i)).IsString() ? list.Get(int(i)).Get<std::string>() : "");
    }
    return names;
}

// Triangle lists from any triangle topology, turned round for the mirrored space.
std::vector<uint32_t> Triangles(const gl::Primitive& p, const std::vector<uint32_t>& raw,
                                const std::string& what) {
    std::vector<uint32_t> out;
    switch (p.mode) {
        case TINYGLTF_MODE_TRIANGLES:
            if (raw.size() % 3) Fail(what + ": triangles of three indices");
            out = raw;
            break;
        case TINYGLTF_MODE_TRIANGLE_STRIP:
            // Each index after the second makes a triangle with the two before it, and every other
            // one is flipped so that all face the same way. Indices 0, 1, 2, 3 give (0, 1, 2) and
            // (1, 3, 2). The fan below gives (0, 1, 2) and (0, 2, 3) for the same input.
            for (size_t i = 2; i < raw.size(); ++i) {
                bool odd = i % 2;
                out.insert(out.end(),
                           {raw[i - 2], odd ? raw[i] : raw[i - 1], odd ? raw[i - 1] : raw[i]});
            }
            break;
        case TINYGLTF_MODE_TRIANGLE_FAN:
            for (size_t i = 2; i < raw.size(); ++i)
                out.insert(out.end(), {raw[0], raw[i - 1], raw[i]});
            break;
        default:
            Fail(what + ": triangles (points and lines are not drawn)");
    }
    // Mirroring the positions reverses the way each triangle winds, and swapping two corners puts
    // it back: (0, 1, 2) becomes (0, 2, 1). This belongs with MirrorPoint; changing one without
    // the other turns surfaces inside out.
    for (size_t i = 0; i + 2 < out.size(); i += 3)
        std::swap(out[i + 1], out[i + 2]);
    return out;
}

void AppendPrimitive(const gl::Model& m, const gl::Primitive& p, Mesh& mesh, size_t targetCount,
                     const std::string& what) {
    // Gives the accessor's index, or -1 when the part lacks the attribute.
    auto attribute = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    const int positionAccessor = attribute("POSITION");
    if (positionAccessor < 0) Fail(what + ": a POSITION attribute");
    const auto positions = ReadVectors<3>(m, positionAccessor, what + " POSITION");
    // `base` is the number of vertices from earlier parts and `n` the number this part adds. Every
    // per-vertex array in use must hold base + n entries when the function ends, because all parts
    // share them by vertex number. A part that lacks an attribute is therefore padded.
    const size_t base = mesh.vertices.size(), n = positions.size();
    for (const glm::vec3& v : positions)
        mesh.vertices.push_back(MirrorPoint(v));

    if (int a = attribute("NORMAL"); a >= 0) {
        auto normals = ReadVectors<3>(m, a, what + " NORMAL");
        if (normals.size() != n) Fail(what + ": a normal for every position");
        for (const glm::vec3& v : normals)
            mesh.normals.push_back(MirrorPoint(v));
    } else {
        mesh.normals.resize(base + n, glm::vec3(0));  // made from the triangles below
    }
    if (int a = attribute("TEXCOORD_0"); a >= 0) {
        auto uvs = ReadVectors<2>(m, a, what + " TEXCOORD_0");
        if (uvs.size() != n) Fail(what + ": a uv for every position");
        for (const glm::vec2& uv : uvs)
            mesh.uv.push_back({uv.x, 1 - uv.y});  // glTF counts v from the top
    } else {
        mesh.uv.resize(base + n, glm::vec2(0));
    }
    if (int a = attribute("COLOR_0"); a >= 0) {
        const int components = ComponentCount(m.accessors.at(size_t(a)).type);
        std::vector<float> c = ReadFloats(m, a, components == 3 ? 3 : 4, what + " COLOR_0");
        if (c.size() != n * size_t(components)) Fail(what + ": a colour for every position");
        // Colours start only when some part has them, so earlier parts without any are first
        // filled with white. If part 0 has 100 vertices and no colours, part 1 begins by making
        // 100 white entries, and its own colours then start at 100. A mesh where no part has
        // colours keeps the array empty.
        mesh.colors.resize(base, Color::white());
        for (size_t i = 0; i < n; ++i) {
            const float* v = &c[i * size_t(components)];
            mesh.colors.push_back(Color(v[0], v[1], v[2], components == 4 ? v[3] : 1.0f));
        }
    } else if (!mesh.colors.empty()) {
        mesh.colors.resize(base + n, Color::white());
    }
    const int joints = attribute("JOINTS_0"), weights = attribute("WEIGHTS_0");
    if (joints >= 0 && weights >= 0) {
        auto j = ReadIndices(m, joints, 4, what + " JOINTS_0");
        auto w = ReadVectors<4>(m, weights, what + " WEIGHTS_0");
        if (j.size() != n * 4 || w.size() != n) Fail(what + ": bone weights for every position");
        // As with colours, parts before the first skinned one get default weights so that entry
        // numbers still match vertex numbers.
        mesh.boneWeights.resize(base);
        for (size_t i = 0; i < n; ++i) {
            BoneWeight bw;
            float sum = w[i].x + w[i].y + w[i].z + w[i].w;
            for (int k = 0; k < 4; ++k) {
                // Bone numbers are stored in 16 bits. Holding larger ones at 65535 keeps them from
                // wrapping round to a low number and so to an unrelated bone.
                bw.bones[k] = uint16_t(std::min<uint32_t>(j[i * 4 + size_t(k)], 65535));
                // Weights are scaled to add up to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0).
                // When they add up to nothing, the first bone listed takes the whole weight, which
                // avoids a division by zero and leaves the vertex attached to something.
                bw.weights[k] = sum > 0 ? w[i][k] / sum : (k == 0 ? 1.0f : 0.0f);
            }
            mesh.boneWeights.push_back(bw);
        }
    } else if (!mesh.boneWeights.empty()) {
        mesh.boneWeights.resize(base + n);
    }

    // Blend shapes belong to the mesh as a whole, so all parts need the same number. ConvertMesh
    // makes the shapes from the first part's count, and the loop below indexes both lists by it.
    if (p.targets.size() != targetCount)
        Fail(what + ": as many blend shapes as the mesh's first part");
    for (size_t t = 0; t < targetCount; ++t) {
        BlendShape& shape = mesh.blendShapes[t];
        shape.deltaVertices.resize(base, glm::vec3(0));
        auto pos = p.targets[t].find("POSITION");
        if (pos != p.targets[t].end()) {
            auto d = ReadVectors<3>(m, pos->second, what + " blend shape");
            if (d.size() != n) Fail(what + ": a blend shape offset for every position");
            for (const glm::vec3& v : d)
                shape.deltaVertices.push_back(MirrorPoint(v));
        } else {
            shape.deltaVertices.resize(base + n, glm::vec3(0));
        }
        auto nor = p.targets[t].find("NORMAL");
        // Normal offsets stay empty until some part gives them for this shape. From then on each
        // part adds n entries, zeros if it has none, and the parts before it are filled with zeros
        // by the resize.
        if (nor != p.targets[t].end() || !shape.deltaNormals.empty()) {
            shape.deltaNormals.resize(base, glm::vec3(0));
            if (nor != p.targets[t].end()) {
                auto d = ReadVectors<3>(m, nor->second, what + " blend shape normals");
                if (d.size() != n) Fail(what + ": a blend shape normal for every position");
                for (const glm::vec3& v : d)
                    shape.deltaNormals.push_back(MirrorPoint(v));
            } else {
                shape.deltaNormals.resize(base + n, glm::vec3(0));
            }
        }
    }

    std::vector<uint32_t> raw;
    if (p.indices >= 0) {
        raw = ReadIndices(m, p.indices, 1, what + " indices");
    } else {
        // A part without indices uses its vertices in order, so it gets 0, 1, 2 and so on, and
        // then takes the same path as an indexed one.
        raw.resize(n);
        for (size_t i = 0; i < n; ++i)
            raw[i] = uint32_t(i);
    }
    // The check is against this part's own count, before `base` is added. Afterwards a bad index
    // could land on another part's vertex and go unnoticed.
    for (uint32_t i : raw)
        if (i >= n) Fail(what + ": indices below its vertex count");
    std::vector<uint32_t> tris = Triangles(p, raw, what);
    // The range must be noted before the indices are added, since its start is the current end of
    // the list. Indices are then moved up by `base`: with 100 vertices already there, this part's
    // index 0 is stored as 100.
    SubMesh sub{uint32_t(mesh.indices.size()), uint32_t(tris.size())};
    for (uint32_t i : tris)
        mesh.indices.push_back(uint32_t(base) + i);
    mesh.subMeshes.push_back(sub);
}

std::shared_ptr<Mesh> ConvertMesh(const gl::Model& m, const gl::Mesh& in, const std::string& what) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = in.name;
    const size_t targets = in.primitives.empty() ? 0 : in.primitives.front().targets.size();
    std::vector<std::string> names = TargetNames(in);
    // The shapes have to exist before any part is added, because AppendPrimitive fills them by
    // index and does not create them. A missing or empty name becomes "shape" and the index, such
    // as "shape2".
    for (size_t t = 0; t < targets; ++t)
        mesh->blendShapes.push_back(
            {t < names.size() && !names[t].empty() ? names[t] : fmt::format("shape{}", t), {}, {}});
    for (size_t i = 0; i < in.primitives.size(); ++i)
        AppendPrimitive(m, in.primitives[i], *mesh, targets, fmt::format("{} part {}", what, i));
    // One part without normals is enough to have them recalculated, since that part holds only
    // zeros so far. It waits until all parts are in, because the call works on the mesh and needs
    // its triangles.
    bool everyPartHasNormals = true;
    for (const auto& p : in.primitives)
        everyPartHasNormals = everyPartHasNormals && p.attributes.count("NORMAL");
    if (!everyPartHasNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// ---- nodes and skins ------------------------------------------------------------------

void ConvertNodes(const gl::Model& m, Model& out) {
    // All nodes are made up front because a node can list children that come later in the file,
    // and their parent is written as soon as it is known.
    out.nodes.resize(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const gl::Node& in = m.nodes[i];
        Model::Node& node = out.nodes[i];
        const std::string what = fmt::format("node {}", i);
        node.name = in.name.empty() ? fmt::format("Node{}", i) : in.name;
        if (in.matrix.size() == 16) {
            // A node has either a matrix or separate parts. The matrix is mirrored whole and then
            // split into scale, rotation and position; skew and perspective are dropped, as Node
            // has no place for them.
            glm::mat4 mat = MirrorMatrix(
                glm::make_mat4(std::vector<float>(in.matrix.begin(), in.matrix.end()).data()));
            glm::vec3 skew;
            glm::vec4 perspective;
            glm::decompose(mat, node.scale, node.rotation, node.position, skew, perspective);
        } else {
            if (in.translation.size() == 3)
                node.position = MirrorPoint(
                    {float(in.translation[0]), float(in.translation[1]), float(in.translation[2])});
            // The file stores a quaternion as x, y, z, w, while glm's constructor takes w first,
            // hence the order 3, 0, 1, 2. Scale below needs no mirroring, because scaling along
            // the axes gives the same result on either side of the mirror.
            if (in.rotation.size() == 4)
                node.rotation = glm::normalize(
                    MirrorRotation(glm::quat(float(in.rotation[3]), float(in.rotation[0]),
                                             float(in.rotation[1]), float(in.rotation[2]))));
            if (in.scale.size() == 3)
                node.scale = {float(in.scale[0]), float(in.scale[1]), float(in.scale[2])};
        }
        // A node without a mesh or skin has -1 here, which passes. Only numbers past the end are
        // refused, so later code need only test for negative ones.
        if (in.mesh >= int(m.meshes.size())) Fail(what + ": a mesh that exists");
        if (in.skin >= int(m.skins.size())) Fail(what + ": a skin that exists");
        node.mesh = in.mesh;
        node.skin = in.skin;
        for (double w : in.weights)
            node.weights.push_back(float(w) * 100);
        for (int c : in.children) {
            if (c < 0 || size_t(c) >= m.nodes.size() || size_t(c) == i)
                Fail(what + ": children that exist");
            // A child that already has a parent is refused, which also catches one listed twice by
            // the same node. After this the `parent` links and `children` lists agree.
            if (out.nodes[size_t(c)].parent >= 0) Fail(what + ": children with one parent each");
            node.children.push_back(c);
            out.nodes[size_t(c)].parent = int(i);
        }
    }
    // A parent chain that loops back would never end; refuse it.
    for (size_t i = 0; i < out.nodes.size(); ++i) {
        // In a tree of n nodes a chain has at most n - 1 parents, so more than n steps proves a
        // loop. Two nodes that are each other's child pass the checks above, as each has one
        // parent, and are caught here.
        size_t steps = 0;
        for (int p = out.nodes[i].parent; p >= 0; p = out.nodes[size_t(p)].parent)
            if (++steps > out.nodes.size())
                Fail(fmt::format("node {}: a tree of nodes (its parents loop)", i));
    }
    // A default scene that is missing or out of range falls back to the first one. With no scenes
    // at all, the nodes without a parent become the roots.
    const int sceneIndex =
        m.defaultScene >= 0 && size_t(m.defaultScene) < m.scenes.size() ? m.defaultScene : 0;
    if (!m.scenes.empty()) {
        for (int n : m.scenes[size_t(sceneIndex)].nodes) {
            if (n < 0 || size_t(n) >= out.nodes.size()) Fail("scene: nodes that exist");
            out.roots.push_back(n);
        }
    } else {
        for (size_t i = 0; i < out.nodes.size(); ++i)
            if (out.nodes[i].parent < 0) out.roots.push_back(int(i));
    }
}

// Runs after the meshes and ConvertNodes, because it reads out.nodes and writes into out.meshes.
// Joint order is kept exactly: bone numbers in the vertices, `joints` and the bind poses all share
// the same index.
void ConvertSkins(const gl::Model& m, Model& out) {
    for (size_t s = 0; s < m.skins.size(); ++s) {
        const gl::Skin& in = m.skins[s];
        const std::string what = fmt::format("skin {}", s);
        Model::Skin skin;
        skin.name = in.name;
        if (in.skeleton >= int(out.nodes.size())) Fail(what + ": a skeleton root that is a node");
        skin.skeleton = std::max(in.skeleton, -1);
        for (int j : in.joints) {
            if (j < 0 || size_t(j) >= out.nodes.size()) Fail(what + ": joints that are nodes");
            skin.joints.push_back(j);
        }
        out.skins.push_back(skin);
    }
    // Bind poses live in the mesh; a mesh takes them from the first skin that uses it.
    std::vector<bool> bound(out.meshes.size(), false);
    for (const Model::Node& node : out.nodes) {
        // The mesh and skin numbers were checked by ConvertNodes, so here only "none" has to be
        // skipped. Once a mesh is marked as bound, later nodes leave its bind poses alone, even if
        // they use another skin.
        if (node.mesh < 0 || node.skin < 0 || bound[size_t(node.mesh)]) continue;
        bound[size_t(node.mesh)] = true;
        const gl::Skin& in = m.skins[size_t(node.skin)];
        Mesh& mesh = *out.meshes[size_t(node.mesh)];
        // Identity is what glTF prescribes when a skin gives no inverse bind matrices. Those that
        // are given are mirrored like the vertices, so that both are in the same space.
        mesh.bindposes.assign(in.joints.size(), glm::mat4(1));
        if (in.inverseBindMatrices >= 0) {
            auto f = ReadFloats(m, in.inverseBindMatrices, 16,
                                fmt::format("skin {} bind poses", node.skin));
            if (f.size() != in.joints.size() * 16)
                Fail(fmt::format("skin {}: a bind pose for every joint", node.skin));
            for (size_t j = 0; j < in.joints.size(); ++j)
                mesh.bindposes[j] = MirrorMatrix(glm::make_mat4(&f[j * 16]));
        }
    }
}

// ---- animations -----------------------------------------------------------------------

void ConvertAnimations(const gl::Model& m, Model& out) {
    for (size_t a = 0; a < m.animations.size(); ++a) {
        const gl::Animation& in = m.animations[a];
        Model::Animation anim;
        anim.name = in.name.empty() ? fmt::format("Animation{}", a) : in.name;
        for (size_t c = 0; c < in.channels.size(); ++c) {
            const gl::AnimationChannel& ch = in.channels[c];
            const std::string what = fmt::format("animation \"{}\" channel {}", anim.name, c);
            if (ch.sampler < 0 || size_t(ch.sampler) >= in.samplers.size())
                Fail(what + ": a sampler that exists");
            if (ch.target_node < 0 || size_t(ch.target_node) >= out.nodes.size())
                Fail(what + ": a node that exists");
            const gl::AnimationSampler& s = in.samplers[size_t(ch.sampler)];
            Model::Channel channel;
            channel.node = ch.target_node;
            int components = 0;
            if (ch.target_path == "translation")
                channel.path = Model::Channel::Path::Translation, components = 3;
            else if (ch.target_path == "rotation")
                channel.path = Model::Channel::Path::Rotation, components = 4;
            else if (ch.target_path == "scale")
                channel.path = Model::Channel::Path::Scale, components = 3;
            else if (ch.target_path == "weights")
                channel.path = Model::Channel::Path::Weights, components = 1;
            else
                continue;  // pointer targets of extensions are not ours to animate
            // Linear is glTF's default, and any name not recognised here is also treated as
            // Linear.
            channel.interpolation = s.interpolation == "STEP" ? Model::Channel::Interpolation::Step
                                    : s.interpolation == "CUBICSPLINE"
                                        ? Model::Channel::Interpolation::CubicSpline
                                        : Model::Channel::Interpolation::Linear;
            channel.times = ReadFloats(m, s.input, 1, what + " times");
            channel.values = ReadFloats(m, s.output, components, what + " values");
            // Weights carry one value per blend shape a key; cubic keys carry three times as many.
            size_t perKey = size_t(components);
            // The number of blend shapes is not known here, so it is worked out from the data: 24
            // values over 4 keys give 6 a key, which is 6 shapes, or 2 shapes when the keys are
            // cubic. The size check below then refuses a division that left a remainder.
            if (channel.path == Model::Channel::Path::Weights && !channel.times.empty())
                perKey = channel.values.size() / channel.times.size();
            // A cubic key holds in-tangent, value and out-tangent, so a rotation has 12 floats a
            // key. Weights are left out because the division above already counted all three.
            if (channel.interpolation == Model::Channel::Interpolation::CubicSpline &&
                channel.path != Model::Channel::Path::Weights)
                perKey *= 3;
            if (channel.times.empty() || perKey == 0 ||
                channel.values.size() != channel.times.size() * perKey)
                Fail(what + ": a value for every key time");
            const size_t stride = size_t(components);
            // Steps by element and not by key, so the tangents of cubic keys are mirrored or
            // scaled along with the values. Rotation is x, y, z, w here, so v[1] and v[2] are the
            // y and z that MirrorRotation negates. Weights go one at a time from 0..1 to percent.
            for (size_t i = 0; i + stride <= channel.values.size(); i += stride) {
                float* v = &channel.values[i];
                if (channel.path == Model::Channel::Path::Translation) v[0] = -v[0];
                if (channel.path == Model::Channel::Path::Rotation) v[1] = -v[1], v[2] = -v[2];
                if (channel.path == Model::Channel::Path::Weights) v[0] *= 100;
            }
            // The clip lasts as long as its longest channel. The last key stands for the channel's
            // end, which relies on the times being in ascending order, as glTF requires.
            if (!channel.times.empty())
                anim.duration = std::max(anim.duration, channel.times.back());
            anim.channels.push_back(std::move(channel));
        }
        out.animations.push_back(std::move(anim));
    }
}

// ---- load -----------------------------------------------------------------------------

// A model must be self-contained: a file that names other files is refused rather than
// followed to wherever its paths point.
gl::FsCallbacks NoExternalFiles() {
    gl::FsCallbacks fs{};
    // Both this and ReadWholeFile turn the reader away, and the text set there comes back through
    // the reader's error string into the Result that FromMemory returns.
    fs.FileExists = [](const std::string&, void*) { return false; };
    fs.ExpandFilePath = [](const std::string& path, void*) { return path; };
    fs.ReadWholeFile = [](std::vector<unsigned char>*, std::string* err, const std::string& path,
                          void*) {
        if (err)
            *err = "refers to the outside file \"" + path + "\" (models carry their data inside)";
        return false;
    };
    fs.WriteWholeFile = [](std::string* err, const std::string&, const std::vector<unsigned char>&,
                           void*) {
        if (err) *err = "models are not written here";
        return false;
    };
    fs.user_data = nullptr;
    return fs;
}

// The reader's messages can run over several lines, while errors and log entries are kept to one:
// "a\nb\n" becomes "a;b". The end is trimmed first so that no stray semicolon is left there.
std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ';';
    return text;
}

}  // namespace

Result<std::shared_ptr<Model>> Model::FromMemory(std::span<const uint8_t> bytes,
                                                 const std::string& name) {
    gl::TinyGLTF reader;
    reader.SetFsCallbacks(NoExternalFiles());
    gl::Model in;
    std::string err, warn;
    // Some failures leave only a warning, so that is shown when the error text is empty.
    if (!reader.LoadBinaryFromMemory(&in, &err, &warn, bytes.data(), unsigned(bytes.size()), ""))
        return Error{name + ": not a glTF binary that loads (" + OneLine(err.empty() ? warn : err) +
                     ")"};
    if (!warn.empty()) Log::Verbose("{}: {}", name, OneLine(warn));
    auto out = std::make_shared<Model>();
    try {
        // The order follows what each step looks up: materials need the images, mesh parts need
        // the materials, and ConvertSkins needs both meshes and nodes. Validation comes last, once
        // ConvertSkins has added the bind poses.
        std::vector<std::shared_ptr<Texture>> images;
        for (size_t i = 0; i < in.images.size(); ++i)
            images.push_back(ConvertImage(in.images[i], fmt::format("image {}", i)));
        for (size_t i = 0; i < in.materials.size(); ++i)
            out->materials.push_back(
                ConvertMaterial(in, in.materials[i], images, fmt::format("material {}", i)));
        out->textures = images;
        for (size_t i = 0; i < in.meshes.size(); ++i) {
            const std::string what = fmt::format("mesh {} \"{}\"", i, in.meshes[i].name);
            out->meshes.push_back(ConvertMesh(in, in.meshes[i], what));
            std::vector<std::shared_ptr<Material>> perPart;
            for (const auto& p : in.meshes[i].primitives) {
                if (p.material >= int(out->materials.size())) Fail(what + ": materials that exist");
                // A part without a material still gets a null entry, so that the entry's index
                // remains the sub-mesh's index.
                perPart.push_back(p.material >= 0 ? out->materials[size_t(p.material)] : nullptr);
            }
            out->meshMaterials.push_back(std::move(perPart));
        }
        ConvertNodes(in, *out);
        ConvertSkins(in, *out);
        ConvertAnimations(in, *out);
        for (const auto& mesh : out->meshes)
            if (auto valid = mesh->Validate(); !valid) Fail(valid.error());
    } catch (const ModelError& e) {
        // ModelError does not derive from std::exception, so it needs its own handler. The one
        // below takes what the standard library and others throw, such as the out_of_range from
        // `at` in AppendPrimitive. Either way the half-built model is released and the caller gets
        // an Error.
        return Error{name + ": " + e.text};
    } catch (const std::exception& e) {
        return Error{name + ": a model that loads (" + e.what() + ")"};
    }
    return out;
}

Result<std::shared_ptr<Model>> Model::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    // The extra brackets round the first argument keep this from being read as the declaration of
    // a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return FromMemory(bytes, file.string());
}

}  // namespace br
