// The OpenGL backend. Sections: set-up · uploads · render targets · a frame · world draws ·
// sky · interface · read-back.

#include "platform/render/gl/GLBackend.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GLShaders.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// ---- set-up ---------------------------------------------------------------------------

Result<GLuint> CompileStage(GLenum stage, const std::string& source, const char* what) {
    // The caller owns the returned shader name. On failure it is deleted here before the error
    // goes back, so no caller has to clean up after a failed compile. The driver's log is cut to
    // what fits the 2048-byte buffer, including its closing zero.
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        return Error{fmt::format("the {} shader does not compile: {}", what, log)};
    }
    return s;
}

Result<GLuint> LinkProgram(const char* vertex, const char* fragment, const char* defines,
                           const char* what) {
    // GLSL wants the version directive before anything but blanks and comments, so it goes in
    // here, ahead of the defines. The dissolving lit build, for instance, starts with the version
    // line, then LIT, then DISSOLVE, then the shared source. A second version line in the sources
    // themselves would break the compile.
    const std::string head = std::string("#version 330 core\n") + defines;
    auto vs = CompileStage(GL_VERTEX_SHADER, head + vertex, what);
    if (!vs) return Error{vs.error()};
    auto fs = CompileStage(GL_FRAGMENT_SHADER, head + fragment, what);
    if (!fs) {
        // The vertex stage did compile, and no program owns it yet, so it has to be released by
        // hand on this way out.
        glDeleteShader(vs.value());
        return Error{fs.error()};
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs.value());
    glAttachShader(p, fs.value());
    glLinkProgram(p);
    // The stages are still attached, so GL merely marks them for deletion here and frees them
    // together with the program. Deleting them before the link status is looked at covers both
    // outcomes at once.
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        return Error{fmt::format("the {} shader does not link: {}", what, log)};
    }
    return p;
}

void SetColor3(GLint at, const Color& c) {
    glUniform3f(at, c.r, c.g, c.b);
}

void MeshAttributes() {
    // Needs the target vertex array and its vertex buffer bound already: glVertexAttribPointer
    // records the buffer bound at that moment. Locations 0 to 3 must agree with the inputs of the
    // mesh vertex shader, and the offsets follow RenderVertex by themselves when its fields move.
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)offsetof(RenderVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(RenderVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(RenderVertex, uv));
    glEnableVertexAttribArray(3);
    // The colour is packed in four bytes, and GL_TRUE has GL scale them from 0..255 to 0..1, so a
    // byte of 128 reaches the shader as about 0.502.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(RenderVertex, color));
}

}  // namespace

Result<std::unique_ptr<GLBackend>> GLBackend::Create(GLBackendOptions options) {
    // The GL context must exist and be current on this thread before Create is called. epoxy gives
    // the version as ten times the major number plus the minor one: 3.3 is 33, and a 2.1 context
    // gives 21 and is refused with "2.1" in the message.
    if (epoxy_gl_version() < 33)
        return Error{fmt::format("OpenGL 3.3 is needed; this context offers {}.{}",
                                 epoxy_gl_version() / 10, epoxy_gl_version() % 10)};
    std::unique_ptr<GLBackend> backend(new GLBackend(options));
    // If Init fails half-way, the unique_ptr runs the destructor on what has been made so far, so
    // Init itself returns errors without undoing anything.
    if (auto ok = backend->Init(); !ok) return Error{ok.error()};
    return backend;
}

Result<void> GLBackend::Init() {
    device_ = fmt::format("{} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                          reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Four programs come from one pair of sources and differ by their defines alone. Each tuple
    // points at the member to fill, so adding a variant means a tuple here, a case in ProgramFor
    // and an entry in the destructor's list.
    for (auto [program, defines, what] :
         {std::tuple{&lit_, "#define LIT\n", "lit"}, std::tuple{&unlit_, "", "unlit"},
          std::tuple{&litDissolve_, "#define LIT\n#define DISSOLVE\n", "dissolving lit"},
          std::tuple{&unlitDissolve_, "#define DISSOLVE\n", "dissolving unlit"}}) {
        auto id = LinkProgram(gl::kMeshVertex, gl::kMeshFragment, defines, what);
        if (!id) return Error{id.error()};
        MeshProgram& p = *program;
        p.id = id.value();
        auto at = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.worldToClip = at("uWorldToClip");
        p.model = at("uModel");
        p.normalMatrix = at("uNormalMatrix");
        p.textureST = at("uTextureST");
        p.texture = at("uTexture");
        p.color = at("uColor");
        p.emission = at("uEmission");
        p.cameraPosition = at("uCameraPosition");
        p.lightDirection = at("uLightDirection");
        p.lightColor = at("uLightColor");
        p.ambientSky = at("uAmbientSky");
        p.ambientEquator = at("uAmbientEquator");
        p.ambientGround = at("uAmbientGround");
        p.rim = at("uRim");
        p.rimPower = at("uRimPower");
        p.smoothness = at("uSmoothness");
        p.fogMode = at("uFogMode");
        p.fogParams = at("uFogParams");
        p.fogColor = at("uFogColor");
        p.additive = at("uAdditive");
        p.flash = at("uFlash");
        p.dissolve = at("uDissolve");  // -1 where not built with DISSOLVE: GL ignores it
        p.dissolveEdge = at("uDissolveEdge");
    }
    auto sky = LinkProgram(gl::kSkyVertex, gl::kSkyFragment, "", "sky");
    if (!sky) return Error{sky.error()};
    sky_.id = sky.value();
    sky_.clipToWorld = glGetUniformLocation(sky_.id, "uClipToWorld");
    sky_.cameraPosition = glGetUniformLocation(sky_.id, "uCameraPosition");
    sky_.top = glGetUniformLocation(sky_.id, "uTop");
    sky_.horizon = glGetUniformLocation(sky_.id, "uHorizon");
    sky_.bottom = glGetUniformLocation(sky_.id, "uBottom");
    sky_.panorama = glGetUniformLocation(sky_.id, "uPanorama");
    sky_.texture = glGetUniformLocation(sky_.id, "uTexture");
    sky_.tint = glGetUniformLocation(sky_.id, "uTint");
    auto ui = LinkProgram(gl::kUiVertex, gl::kUiFragment, "", "interface");
    if (!ui) return Error{ui.error()};
    ui_.id = ui.value();
    ui_.transform = glGetUniformLocation(ui_.id, "uTransform");
    ui_.texture = glGetUniformLocation(ui_.id, "uTexture");
    ui_.alphaOnly = glGetUniformLocation(ui_.id, "uAlphaOnly");
    ui_.premultiplied = glGetUniformLocation(ui_.id, "uPremultiplied");

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &dynamicIbo_);
    // A vertex array remembers the index buffer bound while it is bound itself, and the vertex
    // buffer through its attribute pointers. That is why the array is bound first here, and why
    // later draws need just the array.
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
    MeshAttributes();

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, uv));
    glEnableVertexAttribArray(2);
    // Interface colours are four floats, unlike the packed bytes of RenderVertex, so no scaling is
    // asked for.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, color));
    glBindVertexArray(0);

    // Two single-pixel textures that TextureId falls back on: opaque white for a missing or empty
    // image, fully transparent for a render target that could not be made.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    const uint8_t clear[4] = {0, 0, 0, 0};
    glGenTextures(1, &clear_);
    glBindTexture(GL_TEXTURE_2D, clear_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);

    // One sampler for each mix of filter, wrap and mipmaps, indexed in that order with 0 or 1. A
    // bound sampler object overrides the texture's own settings, so the uploads set no filter or
    // wrap. Point, repeating and mipmapped is samplers_[1][1][1]. Magnification has no mipmapped
    // form, so mips matters to the minifying filter alone.
    for (int point = 0; point < 2; ++point)
        for (int repeat = 0; repeat < 2; ++repeat)
            for (int mips = 0; mips < 2; ++mips) {
                GLuint& s = samplers_[point][repeat][mips];
                glGenSamplers(1, &s);
                GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
                glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
                glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
                glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
                glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                                    point ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                                          : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
            }

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the device offers 4 gives 4, and a negative request gives 0. Zero
    // has a meaning of its own further down: frames go straight to the window's framebuffer, and
    // render targets get no separate multisampled buffers.
    samples_ = std::clamp(options_.msaaSamples, 0, int(maxSamples));
    // Rows are tightly packed in the CPU-side pixel vectors, so GL must not expect padding at
    // their ends, either when uploading or when reading back.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL holds an error until it is asked for, so one check here covers the calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        return Error{fmt::format("setting up OpenGL failed (error 0x{:x})", e)};
    Log::Verbose("render: {} with {}x multisampling", device_, samples_);
    return Ok();
}

GLBackend::~GLBackend() {
    // The context must still be current here, as these are GL calls. The delete calls skip a zero
    // name, which covers fbo_ and its two buffers when multisampling was off and EnsureTarget made
    // none.
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [_, t] : targets_)
        DeleteRenderTarget(t);
    for (auto& a : samplers_)
        for (auto& b : a)
            glDeleteSamplers(2, b);
    const GLuint buffers[] = {dynamicVbo_, dynamicIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {emptyVao_, dynamicVao_, uiVao_};
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &clear_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    for (GLuint p : {lit_.id, unlit_.id, litDissolve_.id, unlitDissolve_.id, sky_.id, ui_.id})
        glDeleteProgram(p);
}

// ---- uploads --------------------------------------------------------------------------

unsigned GLBackend::MeshVao(const std::shared_ptr<const Mesh>& mesh) {
    // The cache is keyed by address, and the first lookup of a mesh adds an empty entry that is
    // filled below. The result is the vertex array to bind, or 0 for a mesh that must not be
    // drawn, which DrawItems checks.
    GpuMesh& g = meshes_[mesh.get()];
    // A new mesh may reuse the address of one that is gone; the weak owner tells them apart.
    if (g.vao && (g.owner.lock() != mesh)) g.version = 0;
    // The version decides whether the upload is still good. Say version 3 was uploaded and version
    // 4 fails validation: the entry keeps its array, is marked broken at version 4 and gives 0
    // from here, until version 5 passes and fills the same buffers again.
    if (g.vao && g.version == mesh->version()) return g.broken ? 0 : g.vao;
    // An index past the vertices would have the device read outside the buffer; such a mesh
    // (made in code) is reported once and not drawn.
    if (auto valid = mesh->Validate(); !valid) {
        // broken still holds the previous outcome at this point, so the warning appears when the
        // mesh turns bad and not on each later call.
        if (!g.broken) Log::Warning("render: {}; it is not drawn", valid.error());
        g.owner = mesh;
        g.version = mesh->version();
        g.broken = true;
        return 0;
    }
    g.broken = false;
    // The names and the attribute layout are made once per entry. A changed mesh, or a new one at
    // the same address, refills these buffers and keeps the layout.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        MeshAttributes();
    }
    g.owner = mesh;
    g.version = mesh->version();
    const Mesh& m = *mesh;
    const size_t n = m.vertices.size();
    std::vector<RenderVertex> v(n);
    // Meshes may come with fewer normals, UVs or colours than positions. The gaps are filled per
    // vertex with an upward normal, a UV of zero and opaque white, so the buffer has a whole
    // RenderVertex for each position.
    for (size_t i = 0; i < n; ++i)
        v[i] = {m.vertices[i], i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0),
                i < m.uv.size() ? m.uv[i] : glm::vec2(0),
                i < m.colors.size() ? PackColor(m.colors[i]) : 0xffffffffu};
    // The array must be bound before the index data is sent: GL_ELEMENT_ARRAY_BUFFER belongs to
    // the bound vertex array, so without this the indices would land in the buffer of whichever
    // mesh was bound last.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(RenderVertex)), v.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    return g.vao;
}

// Gives the GL name to bind, uploading first if needed, and tells through mipmaps whether it has
// smaller levels. BindTexture picks the sampler by that answer, since a mipmapping filter on a
// texture with a single level would make it incomplete.
unsigned GLBackend::TextureId(const std::shared_ptr<const Texture>& texture, bool& mipmaps) {
    // Render targets branch off before the size check and the upload, because their pixels() stay
    // empty and their content is whatever a camera drew.
    if (texture && texture->isRenderTarget()) {
        mipmaps = false;
        const GpuTarget* t = RenderTarget(texture);
        return t ? t->color : clear_;
    }
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        mipmaps = false;
        return white_;
    }
    GpuTexture& g = textures_[texture.get()];
    // Versions count up from 1, so 0 matches none and forces an upload. The owner check is needed
    // because versions repeat between textures: each one fresh from DecodePng stands at 3 (1 at
    // first, 2 after Resize, 3 after MarkChanged).
    if (g.id && g.owner.lock() != texture) g.version = 0;
    if (!g.id || g.version != texture->version()) {
        if (!g.id) glGenTextures(1, &g.id);
        g.owner = texture;
        g.version = texture->version();
        // The choice is taken at upload time. Switching mipmaps on a texture later has no effect
        // here until its version changes as well.
        g.mipmaps = texture->mipmaps;
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
        if (g.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    }
    mipmaps = g.mipmaps;
    return g.id;
}

void GLBackend::BindTexture(const std::shared_ptr<const Texture>& texture, int wrap,
                            bool forceFilter) {
    bool mips = false;
    // Comes before the bind below because it may bind other textures itself while uploading or
    // while making a render target.
    GLuint id = TextureId(texture, mips);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    // wrap is 0 for clamping and 1 for repeating, as it indexes the sampler table directly.
    // forceFilter makes a Point texture sample linearly; a null texture is linear too.
    const bool point = !forceFilter && texture && texture->filter == TextureFilter::Point;
    glBindSampler(0, samplers_[point ? 1 : 0][wrap][mips ? 1 : 0]);
}

// Drops the uploads of meshes and textures nothing holds any more.
void GLBackend::Forget() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // The cache holds weak references, so it doesn't keep meshes or textures alive. erase
        // hands back the next entry, which is why the loop advances in just one of the two
        // branches.
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.owner.expired()) {
            DeleteRenderTarget(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

void GLBackend::UploadDynamic(const FramePacket& frame) {
    // Sends the vertices and indices that all views of the frame share, so Draw calls it once,
    // before the first view. Items without a mesh of their own draw from these buffers. The array
    // is bound first so that the index upload below goes to its own index buffer.
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.vertices.size() * sizeof(RenderVertex)),
                 frame.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(frame.indices.size() * sizeof(uint32_t)),
                 frame.indices.data(), GL_STREAM_DRAW);
}

// ---- render targets -------------------------------------------------------------------

GLBackend::GpuTarget* GLBackend::RenderTarget(const std::shared_ptr<const Texture>& texture) {
    // Finds or builds the device side of a render texture. The pointer is null when the device
    // could not make it; Draw then skips that camera and TextureId shows the transparent pixel.
    GpuTarget& t = targets_[texture.get()];
    const bool same =
        t.owner.lock() == texture && t.width == texture->width() && t.height == texture->height();
    if (same) return t.broken ? nullptr : &t;
    // New, resized, or a new texture at the address of one that is gone.
    DeleteRenderTarget(t);
    t.owner = texture;
    t.width = texture->width();
    t.height = texture->height();
    // Made while the interface draws too (an image of a camera that has not drawn yet): the
    // draw in progress keeps its framebuffer and its clip.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor also limits glClear, so left on it would keep part of the new texture from being
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    t.broken = !MakeRenderTarget(t);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    if (t.broken) {
        Log::Warning("render: no {}x{} render target here; its camera is not drawn", t.width,
                     t.height);
        // Frees the half-made GL objects but leaves owner, size and the broken flag in place. The
        // next call with the same texture and size therefore returns null at once, without another
        // attempt or another warning, and a resize tries again.
        DeleteRenderTarget(t);
        return nullptr;
    }
    return &t;
}

bool GLBackend::MakeRenderTarget(GpuTarget& t) {
    // Two layouts are possible. Without multisampling, cameras draw straight into fbo, which holds
    // the texture and a depth buffer. With it they draw into drawFbo, and fbo merely receives the
    // result in ResolveRenderTarget. On false the caller releases whatever was made.
    if (t.width <= 0 || t.height <= 0) return false;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // Just level 0 exists, and saying so keeps the texture complete whatever filter reads it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // fbo needs depth when cameras draw into it directly. In the multisampled layout the depth
    // buffer hangs on drawFbo instead.
    if (samples_ == 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    // Transparent until a camera first draws into it.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (samples_ == 0) return true;
    glGenFramebuffers(1, &t.drawFbo);
    glGenRenderbuffers(1, &t.drawColor);
    glGenRenderbuffers(1, &t.drawDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.drawColor);
    // Colour and depth must have the same number of samples, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, t.width, t.height);
    glBindRenderbuffer(GL_RENDERBUFFER, t.drawDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, t.width,
                                     t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.drawColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.drawDepth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GLBackend::ResolveRenderTarget(const GpuTarget& t) {
    // Without drawFbo the camera has drawn into the texture already. Otherwise the samples are
    // merged into it; GL wants equal rectangles for that, so no scaling can happen here. Blits
    // obey the scissor too, and DrawView has turned it off by the time this runs.
    if (!t.drawFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void GLBackend::DeleteRenderTarget(GpuTarget& t) {
    // Zero names are skipped by GL, so this also works on a fresh entry or one whose making
    // stopped early. Setting the names to zero afterwards lets the same entry be deleted again or
    // rebuilt, and keeps ResolveRenderTarget from using a dead drawFbo.
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteFramebuffers(1, &t.drawFbo);
    glDeleteTextures(1, &t.color);
    const GLuint buffers[] = {t.depth, t.drawColor, t.drawDepth};
    glDeleteRenderbuffers(3, buffers);
    t.fbo = t.color = t.depth = t.drawFbo = t.drawColor = t.drawDepth = 0;
}

// ---- a frame --------------------------------------------------------------------------

void GLBackend::EnsureTarget(int width, int height) {
    // Does nothing without multisampling or while the size is unchanged. A new size keeps the
    // three names and gives the renderbuffers new storage.
    if (samples_ == 0 || (width == targetWidth_ && height == targetHeight_ && fbo_)) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    targetWidth_ = width;
    targetHeight_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("render: no {}x multisampled buffer here; drawing without", samples_);
        // This lasts for the life of the backend: with samples_ at 0 the early return above is
        // taken from now on, and render targets made later are single-sampled as well.
        samples_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLBackend::Draw(const FramePacket& frame, RenderStats& stats) {
    if (frame.width <= 0 || frame.height <= 0) return;
    EnsureTarget(frame.width, frame.height);
    // Read after EnsureTarget, which may have just set samples_ to 0. Here window means whatever
    // stands for the window in this frame: the multisampled buffer, or framebuffer 0 itself.
    const GLuint window = samples_ ? fbo_ : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, window);
    lastWidth_ = frame.width;
    lastHeight_ = frame.height;

    // glClear obeys the scissor, the depth mask and the colour mask, so all three are reset first;
    // otherwise leftover state could keep parts of the last frame.
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // What no camera covers stays black, like a phone's screen outside the game.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    UploadDynamic(frame);
    stats.dynamicVertices = frame.vertices.size();
    for (const ViewPacket& view : frame.views) {
        // Views are drawn in the order of the packet. Those without a target share the window and
        // may build on one another, while a view with a target is resolved right after it is
        // drawn, so a later view or the interface can show this frame's image.
        if (!view.target) {
            glBindFramebuffer(GL_FRAMEBUFFER, window);
            DrawView(frame, view, stats);
            continue;
        }
        const GpuTarget* target = RenderTarget(view.target);
        if (!target) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, target->drawFbo ? target->drawFbo : target->fbo);
        DrawView(frame, view, stats);
        ResolveRenderTarget(*target);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, window);
    DrawInterface(frame, stats);

    if (samples_) {
        // Merges the samples into the real window. ReadPixels reads framebuffer 0, so it relies on
        // this step having run.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindVertexArray(0);
    // Frames 120, 240 and so on clear out the uploads of things that are gone, which spares the
    // other frames the walk through the caches.
    if (++framesDrawn_ % 120 == 0) Forget();
    // The flag limits this to one warning in the backend's life, so a fault that repeats each
    // frame doesn't flood the log.
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        Log::Warning("render: OpenGL reported error 0x{:x} while drawing frame {}", e, frame.frame);
    }
}

void GLBackend::DrawView(const FramePacket& frame, const ViewPacket& view, RenderStats& stats) {
    ++stats.views;
    const GLint x = GLint(view.viewport.x), y = GLint(view.viewport.y);
    const GLsizei w = GLsizei(view.viewport.z), h = GLsizei(view.viewport.w);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, but the scissor does. With both set to the same
    // rectangle, a camera covering half the window clears just its half.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Skybox clears depth alone because the sky then paints the whole viewport. Depth keeps the
    // colours of earlier views and draws over them. Nothing keeps the depth too, so earlier views
    // can still hide what this one draws.
    switch (view.clear) {
        case CameraClearFlags::SolidColor:
            // A texture keeps the colour's alpha, so what the camera leaves clear shows what
            // is behind the image; the window is opaque.
            glClearColor(view.background.r, view.background.g, view.background.b,
                         view.target ? view.background.a : 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(frame, view);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // DrawSky switches the depth test off, so it is set here, after the clear. LEQUAL lets a
    // surface at exactly the stored depth through.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the engine's triangles face where their corners run clockwise
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems(frame, view, view.opaque, false, stats);
    // Transparent items come after the opaque ones and test against their depth without writing
    // any. Walls hide them, but they don't hide one another, so their look depends on the order of
    // the list.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawItems(frame, view, view.transparent, true, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    // These count what the view queued, including items whose mesh DrawItems declines to draw;
    // drawCalls counts what was really sent.
    stats.opaqueItems += int(view.opaque.size());
    stats.transparentItems += int(view.transparent.size());
}

// ---- world draws ----------------------------------------------------------------------

const GLBackend::MeshProgram& GLBackend::ProgramFor(const ShadeParams& shade) const {
    // Additive has no program of its own: it uses the unlit ones, and differs by the uAdditive
    // uniform and the blend function set in DrawItems.
    if (shade.shader == ShaderKind::Lit) return shade.dissolving() ? litDissolve_ : lit_;
    return shade.dissolving() ? unlitDissolve_ : unlit_;
}

void GLBackend::UseMeshProgram(const MeshProgram& p, const FramePacket& frame,
                               const ViewPacket& view) {
    const EnvironmentPacket& env = frame.environment;
    // Sets what stays the same for a whole view. Uniforms belong to their program, so DrawItems
    // calls this whenever it switches, and again at the start of each list, which is how a new
    // camera's values get in.
    glUseProgram(p.id);
    glUniformMatrix4fv(p.worldToClip, 1, GL_FALSE, glm::value_ptr(view.worldToClip));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(env.lightDirection));
    SetColor3(p.lightColor, env.hasLight ? env.lightColor : Color::black());
    SetColor3(p.ambientSky, env.ambientSky);
    SetColor3(p.ambientEquator, env.ambientEquator);
    SetColor3(p.ambientGround, env.ambientGround);
    // Mode 0 is no fog, 1 linear, 2 exponential, and 3 stands for any other FogMode. The shader
    // has to use the same numbers.
    int mode = 0;
    if (env.fog)
        mode = env.fogMode == FogMode::Linear ? 1 : env.fogMode == FogMode::Exponential ? 2 : 3;
    glUniform1i(p.fogMode, mode);
    glUniform3f(p.fogParams, env.fogDensity, env.fogStart, env.fogEnd);
    SetColor3(p.fogColor, env.fogColor);
    glUniform1i(p.texture, 0);
}

void GLBackend::DrawItems(const FramePacket& frame, const ViewPacket& view,
                          const std::vector<DrawItem>& items, bool transparent,
                          RenderStats& stats) {
    // These remember what was last sent to GL, so that neighbouring items with equal settings
    // don't repeat the calls. The -1 values match no real setting, which makes the first item set
    // its state whatever was there before.
    const MeshProgram* current = nullptr;
    GLuint boundVao = 0;
    int blend = -1;
    int cull = -1;
    bool offset = false;
    for (const DrawItem& item : items) {
        const ShadeParams& s = item.shade;
        const MeshProgram& program = ProgramFor(s);
        if (&program != current) {
            UseMeshProgram(program, frame, view);
            current = &program;
        }
        const bool additive = s.shader == ShaderKind::Additive;
        // Skipped for opaque lists, where blending is off. A source of 0.8 with alpha 0.5 over 0.4
        // gives 0.4 + 0.4 = 0.8 when additive and 0.4 + 0.2 = 0.6 otherwise. Alpha is blended
        // separately to add up coverage: 0.5 over 0.5 gives 0.75.
        if (transparent && int(additive) != blend) {
            blend = int(additive);
            glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        }
        // A negative determinant means the transform mirrors the mesh, as a scale of (-1, 1, 1)
        // does, and that turns its triangles' winding round. Such items count counter-clockwise as
        // the front (2) instead of clockwise (1); 0 means no culling. Without this a mirrored mesh
        // would show its inside.
        const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
        const int wantCull = s.doubleSided ? 0 : (mirrored ? 2 : 1);
        if (wantCull != cull) {
            cull = wantCull;
            if (cull == 0) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glFrontFace(cull == 2 ? GL_CCW : GL_CW);
            }
        }
        if (item.decal != offset) {
            offset = item.decal;
            if (offset) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Pulls the decal's depth slightly towards the camera, so it wins over the surface
                // it lies on instead of flickering through it.
                glPolygonOffset(-1, -4);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
        glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.model));
        // The inverse transpose keeps normals at right angles to the surface under uneven scale.
        // With a scale of (2, 1, 1) a normal's x is halved, not doubled.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(program.textureST, 1, glm::value_ptr(s.textureST));
        glUniform4f(program.color, s.color.r, s.color.g, s.color.b, s.color.a);
        SetColor3(program.emission, s.emission);
        glUniform4f(program.rim, s.rimColor.r, s.rimColor.g, s.rimColor.b, s.rimIntensity);
        glUniform1f(program.rimPower, std::max(s.rimPower, 0.01f));
        glUniform1f(program.smoothness, std::clamp(s.smoothness, 0.0f, 1.0f));
        glUniform1i(program.additive, additive ? 1 : 0);
        glUniform4f(program.flash, s.flashColor.r, s.flashColor.g, s.flashColor.b,
                    std::clamp(s.flash, 0.0f, 1.0f));
        // ProgramFor asks the same question, so the program in use here is one built with these
        // two uniforms.
        if (s.dissolving()) {
            glUniform1f(program.dissolve, std::min(s.dissolve, 2.0f));
            SetColor3(program.dissolveEdge, s.dissolveEdge);
        }
        BindTexture(s.texture, s.wrap == TextureWrap::Repeat ? 1 : 0, false);

        GLuint vao = item.mesh ? MeshVao(item.mesh) : dynamicVao_;
        // MeshVao has refused this mesh; skipping it leaves boundVao as it was.
        if (vao == 0) continue;
        if (vao != boundVao) {
            glBindVertexArray(vao);
            boundVao = vao;
        }
        // The pointer argument is a byte offset into the index buffer: first index 300 starts at
        // byte 1200. Items in the shared buffer count their indices from their own first vertex
        // and baseVertex shifts them, while an uploaded mesh has its buffer to itself and starts
        // at 0.
        glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(item.indexCount), GL_UNSIGNED_INT,
                                 (void*)(size_t(item.firstIndex) * sizeof(uint32_t)),
                                 GLint(item.mesh ? 0 : item.baseVertex));
        ++stats.drawCalls;
        stats.triangles += item.indexCount / 3;
    }
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
}

// ---- sky ------------------------------------------------------------------------------

void GLBackend::DrawSky(const FramePacket& frame, const ViewPacket& view) {
    const EnvironmentPacket& env = frame.environment;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The sky leaves the depth buffer at its cleared value, so anything drawn after it lands in
    // front, however far away. DrawView and DrawItems set the depth test, culling and blending
    // they need afterwards.
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id);
    const glm::mat4 clipToWorld = glm::inverse(view.worldToClip);
    glUniformMatrix4fv(sky_.clipToWorld, 1, GL_FALSE, glm::value_ptr(clipToWorld));
    glUniform3fv(sky_.cameraPosition, 1, glm::value_ptr(view.cameraPosition));
    SetColor3(sky_.top, env.skyTop);
    SetColor3(sky_.horizon, env.skyHorizon);
    SetColor3(sky_.bottom, env.skyBottom);
    const bool panorama = env.skybox && env.skybox->texture;
    glUniform1i(sky_.panorama, panorama ? 1 : 0);
    glUniform1i(sky_.texture, 0);
    // The skybox colour counts even when it has no texture; panorama tells the shader whether
    // there is one to read.
    const Color tint = env.skybox ? env.skybox->color : Color::white();
    glUniform4f(sky_.tint, tint.r, tint.g, tint.b, tint.a);
    // Repeats, so that filtering runs across the left and right edges of a panorama. Without one
    // the white pixel is bound and the sampler still has something valid.
    BindTexture(panorama ? env.skybox->texture : nullptr, 1, false);
    // Three corners are drawn without any vertex data, but the core profile still demands a bound
    // vertex array, hence the empty one.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// ---- interface ------------------------------------------------------------------------

void GLBackend::DrawInterface(const FramePacket& frame, RenderStats& stats) {
    const DrawList2D& list = frame.ui;
    // Leaving early is fine for Draw: the scissor, which would cut its final blit, is already off
    // at this point.
    if (list.commands.empty()) return;
    glViewport(0, 0, frame.width, frame.height);
    // Bound before the uploads, since the index buffer is reached through the vertex array.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glUseProgram(ui_.id);
    glUniform1i(ui_.texture, 0);
    glEnable(GL_BLEND);
    int premultiplied = -1;
    // The screen matrix flips y and so reverses winding, and world-space canvases can be seen from
    // behind. With culling off neither matters.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Pixels from the top left to clip space.
    glm::mat4 screen(1);
    // In an 800 by 600 frame, pixel (0, 0) becomes (-1, 1), the centre (400, 300) becomes (0, 0)
    // and (800, 600) becomes (1, -1).
    screen[0][0] = 2.0f / float(frame.width);
    screen[1][1] = -2.0f / float(frame.height);
    screen[3][0] = -1;
    screen[3][1] = 1;
    for (const DrawCommand2D& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        // The sum is made in size_t so that two large 32-bit values don't wrap and slip through.
        // With 100 indices, a command of 12 starting at 90 ends at 102 and is dropped, as the
        // device would read past the buffer.
        if (size_t(cmd.firstIndex) + cmd.indexCount > list.indices.size()) {
            BR_ASSERT(false, "an interface command past the end of its index list");
            continue;
        }
        // World-space commands test against the depth left in the window's buffer, so objects can
        // cover them, and are left out when there is no camera to place them. They write no depth
        // themselves.
        if (cmd.worldSpace) {
            if (!frame.uiHasCamera) continue;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glm::mat4 m = frame.uiWorldToClip * cmd.canvasToWorld;
            glUniformMatrix4fv(ui_.transform, 1, GL_FALSE, glm::value_ptr(m));
        } else {
            glDisable(GL_DEPTH_TEST);
            glUniformMatrix4fv(ui_.transform, 1, GL_FALSE, glm::value_ptr(screen));
        }
        // A clip width of zero or less means no clipping at all, whereas a positive width with no
        // height hides the command. In a frame 600 high, a clip at y 20 and 50 high gets a bottom
        // edge of 600 - 70 = 530.
        if (cmd.clip.z > 0) {
            glEnable(GL_SCISSOR_TEST);
            // Clip rectangles count from the top; GL's scissor from the bottom.
            glScissor(cmd.clip.x, frame.height - (cmd.clip.y + cmd.clip.w), std::max(cmd.clip.z, 0),
                      std::max(cmd.clip.w, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUniform1i(ui_.alphaOnly, cmd.alphaOnlyTexture ? 1 : 0);
        // A camera's frame holds colour already multiplied by its alpha (its soft edges).
        const int wantPremultiplied = cmd.texture && cmd.texture->isRenderTarget() ? 1 : 0;
        if (wantPremultiplied != premultiplied) {
            premultiplied = wantPremultiplied;
            glUniform1i(ui_.premultiplied, premultiplied);
            // With multiplied colour the source factor is one; using its alpha again would darken
            // the soft edges a second time.
            glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        BindTexture(cmd.texture, cmd.texture && cmd.texture->wrap == TextureWrap::Repeat ? 1 : 0,
                    false);
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                       (void*)(size_t(cmd.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.uiCommands;
        stats.triangles += cmd.indexCount / 3;
    }
    // Undoes what the commands switched on. Draw's blit comes next and would be cut to the last
    // clip rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- read-back ------------------------------------------------------------------------

Result<std::shared_ptr<Texture>> GLBackend::ReadPixels() {
    // The size is that of the last frame Draw accepted, so this needs at least one drawn frame.
    if (lastWidth_ <= 0 || lastHeight_ <= 0) return Error{"no frame has been drawn yet"};
    auto t = std::make_shared<Texture>(lastWidth_, lastHeight_);
    std::vector<uint8_t> rows(size_t(lastWidth_) * size_t(lastHeight_) * 4);
    // Framebuffer 0 rather than fbo_, as a multisampled buffer cannot be read by glReadPixels.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, lastWidth_, lastHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        return Error{fmt::format("reading the frame back failed (OpenGL error 0x{:x})", e)};
    // GL's rows run bottom up; a texture's top down.
    const size_t stride = size_t(lastWidth_) * 4;
    auto& px = t->mutablePixels();
    // With three rows, row 0 takes GL's row 2, row 1 stays in the middle and row 2 takes row 0.
    for (int y = 0; y < lastHeight_; ++y)
        std::memcpy(&px[size_t(y) * stride], &rows[size_t(lastHeight_ - 1 - y) * stride], stride);
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;  // the picture is what the screen shows: opaque
    t->MarkChanged();
    return t;
}

void GLBackend::Finish() {
    // Blocks until the device has carried out all commands given so far.
    glFinish();
}

}  // namespace br
