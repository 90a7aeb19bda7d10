/*
 * Holds the GLSL bodies of three pairs of stages: world meshes, sky and interface. The strings
 * carry no version line, and the mesh pair branches on LIT and DISSOLVE, so whoever compiles them
 * has to put the version and the defines in front. Values pass from vertex to fragment stage by
 * matching names, and settings arrive as uniforms. The mesh and interface stages take attributes
 * at fixed locations that the vertex arrays must follow, while the sky needs none.
 */
#include "platform/render/gl/GLShaders.h"

namespace br::gl {

// DISSOLVE has to be defined for both mesh stages or for neither, since the fragment stage then
// reads vLocal and the program would not link without it. Tiling and offset apply before v is
// turned over, so the offset also counts from the bottom: uv (0.25, 0.1) with uTextureST (2, 2,
// 0.5, 0) gives (1.0, 0.2) and is sampled at (1.0, 0.8).
const char* const kMeshVertex = R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uWorldToClip;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTextureST;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef DISSOLVE
// Where the dissolve's noise is read: the mesh's own space, so the pattern travels and turns
// with the object (geometry built each frame is already in world space).
out vec3 vLocal;
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
#ifdef DISSOLVE
    vLocal = aPosition;
#endif
    vNormal = uNormalMatrix * aNormal;
    // Mesh uvs count v from the bottom of a picture; textures are stored top row first.
    vec2 uv = aUv * uTextureST.xy + uTextureST.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    vColor = aColor;
    gl_Position = uWorldToClip * world;
}
)glsl";

const char* const kMeshFragment = R"glsl(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#ifdef DISSOLVE
in vec3 vLocal;
#endif

uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec4 uRim;         // colour, intensity
uniform float uRimPower;
uniform float uSmoothness;
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;   // density, start, end
uniform vec3 uFogColor;
uniform int uAdditive;     // fog fades additive light out instead of tinting it
uniform vec4 uFlash;       // colour, strength ("_Blend")
#ifdef DISSOLVE
uniform float uDissolve;   // "_Amount": 0 whole, 2 gone
uniform vec3 uDissolveEdge;
#endif

out vec4 fragColor;

float Visibility(float distance) {
    if (uFogMode == 1) return clamp((uFogParams.z - distance) / (uFogParams.z - uFogParams.y), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.x * distance);
    if (uFogMode == 3) { float d = uFogParams.x * distance; return exp(-d * d); }
    return 1.0;
}

#ifdef DISSOLVE
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1) * 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float ValueNoise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    vec3 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), u.x),
                   mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), u.x), u.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), u.x),
                   mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), u.x), u.y), u.z);
}

// Two octaves, blobs about a quarter of a unit across with ragged edges, stretched so that
// the values spread over 0..1 instead of bunching in the middle; never quite 1, so that
// "_Amount" 2 leaves nothing.
float DissolveNoise(vec3 p) {
    float n = ValueNoise(p * 4.0) * 0.7 + ValueNoise(p * 11.0 + 7.31) * 0.3;
    return clamp((n - 0.5) * 1.7 + 0.5, 0.0, 0.999);
}

// How much of the glowing rim this fragment shows; fragments past the cut are discarded.
float DissolveEdge() {
    const float width = 0.07;
    float cut = uDissolve * 0.5 * (1.0 + width) - width;
    float n = DissolveNoise(vLocal);
    if (n < cut) discard;
    return 1.0 - smoothstep(cut, cut + width, n);
}
#endif

#ifdef LIT
// Light adds up past white where sun, sky and highlight meet; a soft shoulder above 0.8 keeps
// those parts coloured instead of clipping them flat, and leaves everything darker untouched.
vec3 Shoulder(vec3 c) {
    const float knee = 0.8;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}

vec3 Ambient(vec3 n) {
    return n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
}
#endif

void main() {
#ifdef DISSOLVE
    float edge = DissolveEdge();
#endif
    vec4 albedo = uColor * texture(uTexture, vUv) * vColor;
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 toLight = -uLightDirection;
    // Wrapped diffuse keeps the shaded side soft and coloured rather than black.
    float nl = dot(n, toLight);
    float diffuse = clamp((nl + 0.4) / 1.4, 0.0, 1.0);
    vec3 halfway = normalize(toLight + toEye);
    float shininess = exp2(uSmoothness * 9.0 + 2.0);
    float highlight = pow(max(dot(n, halfway), 0.0), shininess) * uSmoothness * smoothstep(0.0, 0.2, nl);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), uRimPower) * uRim.a;
    vec3 color = Shoulder(albedo.rgb * (Ambient(n) + uLightColor * diffuse) + uLightColor * highlight + uRim.rgb * rim) + uEmission;
#else
    vec3 color = albedo.rgb + uEmission;
#endif
    color = mix(color, uFlash.rgb, uFlash.a);
#ifdef DISSOLVE
    color = mix(color, uDissolveEdge, edge);
#endif
    float seen = Visibility(distance(uCameraPosition, vWorld));
    color = uAdditive == 1 ? color * seen : mix(uFogColor, color, seen);
    fragColor = vec4(color, albedo.a);
}
)glsl";

// Drawn as three vertices without attributes: ids 0, 1 and 2 give the corners (-1, -1), (3, -1)
// and (-1, 3), whose triangle contains the whole clip square. Depth comes out as exactly 1.0, so
// against a depth buffer cleared to 1.0 a strict less-than test would reject the sky.
const char* const kSkyVertex = R"glsl(
out vec2 vNdc;
void main() {
    // One triangle that covers the whole viewport, at the far plane.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)glsl";

// The view direction is found by taking the pixel's far-plane point back to world space and
// subtracting the camera position, so uClipToWorld must include the camera's translation. In a
// panorama, looking along +z samples the centre (0.5, 0.5), +x samples u 0.75, and straight up
// samples v 0, the first stored row. The gradient's powers below 1 leave the horizon colour
// quickly: at height 0.1 the mix is already about 0.28 towards uTop.
const char* const kSkyFragment = R"glsl(
in vec2 vNdc;
uniform mat4 uClipToWorld;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uPanorama;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;

void main() {
    vec4 far = uClipToWorld * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    vec3 color;
    if (uPanorama == 1) {
        float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
        float v = acos(clamp(dir.y, -1.0, 1.0)) / 3.1415927;
        color = texture(uTexture, vec2(u, v)).rgb * uTint.rgb;
    } else if (dir.y >= 0.0) {
        color = mix(uHorizon, uTop, pow(dir.y, 0.55));
    } else {
        color = mix(uHorizon, uBottom, pow(-dir.y, 0.45));
    }
    fragColor = vec4(color, 1.0);
}
)glsl";

// Unlike the mesh stage this passes v through unturned, so interface uvs count from the first
// stored row. Positions are flat, and uTransform alone takes them to clip space.
const char* const kUiVertex = R"glsl(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)glsl";

// The premultiplied case yields premultiplied colour and the other two yield straight alpha, so
// the blend function has to change with uPremultiplied, which also wins over uAlphaOnly. A frame
// texel (0.5, 0, 0, 0.5) under white at alpha 0.5 becomes (0.25, 0, 0, 0.25); scaling only its
// alpha would leave the red too strong. Alpha-only textures take their colour from the vertex and
// ignore the texel's rgb.
const char* const kUiFragment = R"glsl(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
uniform int uPremultiplied;  // a camera's frame: its colour is already multiplied by its alpha
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uPremultiplied == 1)
        fragColor = vec4(t.rgb * vColor.rgb * vColor.a, t.a * vColor.a);
    else
        fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)glsl";

}  // namespace br::gl
