// Index: shaders · GPU objects · distance-field font · frame (shadows, opaque,
// sea, transparent).
#include "engine/render/gl/Renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SmallSort.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/render/gl/GL.h"
#include "engine/render/gl/Window.h"

namespace engine {
namespace {

// Its node goes at the end of this frame: the frame must not show it any more.
bool Doomed(const Behaviour& drawable) { return drawable.node().destroyDueInHierarchy(); }

// ---------------------------------------------------------------- shaders --
// The bodies are shared with the browser and phone builds; only the header differs (GL.h).
constexpr const char* kVersion = gl::kShaderHeader;

// Shared by the mesh and sea fragment shaders and fed by SetLighting. ShadowAt returns 1 for lit
// and 0 for shadowed; a point outside the map counts as lit, so the map's border casts no dark
// edge. The bias of 0.002 is a share of the light's 199-unit depth range, about 0.4 units, and the
// four taps average to a soft edge. Light dims only the sun's part: with strength 0.6, a fully
// shadowed point keeps 0.4 of the sun plus the whole ambient, which blends from ground to sky by
// the normal's y.
constexpr const char* kLighting = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uShadowStrength;
uniform float uHasShadow;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
float ShadowAt(vec4 lightPos) {
    vec3 p = lightPos.xyz / lightPos.w * 0.5 + 0.5;
    if (uHasShadow < 0.5 || p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float bias = 0.002;
    float o = uShadowTexel * 0.75;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-o, -o), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2( o, -o), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2(-o,  o), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2( o,  o), p.z - bias));
    return s * 0.25;
}
vec3 Light(vec3 n, float shadow) {
    float ndl = max(dot(n, -uSunDir), 0.0);
    vec3 ambient = mix(uGround, uSky, clamp(n.y * 0.5 + 0.5, 0.0, 1.0));
    return ambient + uSunColor * ndl * (1.0 - uShadowStrength * (1.0 - shadow));
}
)";

// The normal has its own matrix because uModel would tilt it under uneven scale. The position in
// the sun's view is worked out per vertex; with an orthographic sun it interpolates linearly
// across the triangle.
constexpr const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightPos;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vLightPos = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Vertex colour multiplies uColor only when uUseVertexColor is 1; at 0 the mix gives white and
// leaves uColor as it is. An unlit mesh returns before any shadow lookup. The normal is normalised
// again here because interpolation between corners shortens it.
constexpr const char* kMeshFS = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightPos;
uniform vec4 uColor;
uniform float uUseVertexColor;
uniform float uLit;
uniform float uReceive;
out vec4 fragColor;
void main() {
    vec4 base = uColor * mix(vec4(1.0), vColor, uUseVertexColor);
    if (uLit < 0.5) { fragColor = base; return; }
    float shadow = uReceive > 0.5 ? ShadowAt(vLightPos) : 1.0;
    fragColor = vec4(base.rgb * Light(normalize(vNormal), shadow), base.a);
}
)";

// The array length and loop bound of 3 must equal SeaSurface::kWaveCount, which DrawSeas uses to
// fill the uniform. The summed height replaces the grid's y before uModel, so the node's scale
// applies to the waves too. uAmplitude is the sum of the amplitudes, which keeps vCrest within -1
// to 1 when none is negative; the max avoids a division by zero on a flat sea.
constexpr const char* kSeaVS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uWaves[3];   // direction x, direction z, wave number, amplitude
uniform float uPhase;     // speed * time
uniform float uAmplitude;
out vec3 vWorld;
out float vCrest;
out vec4 vLightPos;
void main() {
    float h = 0.0;
    for (int i = 0; i < 3; ++i)
        h += uWaves[i].w * sin(uWaves[i].z * (dot(uWaves[i].xy, aPos.xz) - uPhase));
    vec4 w = uModel * vec4(aPos.x, h, aPos.z, 1.0);
    vWorld = w.xyz;
    vCrest = h / max(uAmplitude, 1e-4);
    vLightPos = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// The cross product of the two screen derivatives can point either way, so it is flipped to face
// up. The colour ramp is off centre: vCrest 0.2 gives the even mix of deep and crest, so level
// water at 0 leans to the deep colour. The glint's power of 40 keeps the sun's reflection to a
// small spot, and it is added after the lighting, so shadow does not dim it.
constexpr const char* kSeaFS = R"(
in vec3 vWorld;
in float vCrest;
in vec4 vLightPos;
uniform vec4 uDeep;
uniform vec4 uCrest;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    // One normal per facet, from the screen-space slope of the surface.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (n.y < 0.0) n = -n;
    vec4 base = mix(uDeep, uCrest, smoothstep(-0.7, 1.1, vCrest));
    vec3 view = normalize(uEye - vWorld);
    float glint = pow(max(dot(reflect(uSunDir, n), view), 0.0), 40.0) * 0.35;
    fragColor = vec4(base.rgb * Light(n, ShadowAt(vLightPos)) + uSunColor * glint, base.a);
}
)";

// Corners arrive already in world space, so there is no model matrix and quads of different nodes
// can share one buffer and one draw call.
constexpr const char* kQuadVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The mode numbers must match QuadMode; mode 1 falls through with the plain vertex colour. In text
// mode 0.5 is the glyph's edge and fwidth widens the step to about a screen pixel, so edges stay
// smooth at any scale. The outline moves the outer threshold outwards: uOutline 0.2 paints the
// outline where the field lies between 0.3 and 0.5, and the fill above that.
constexpr const char* kQuadFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform int uMode;          // 0 soft round, 1 solid square, 2 picture, 3 distance-field text
uniform sampler2D uTex;
uniform vec4 uOutlineColor;
uniform float uOutline;     // in distance-field units
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 0) {
        float d = length(vUV * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, d);
    } else if (uMode == 2) {
        c *= texture(uTex, vUV);
    } else if (uMode == 3) {
        float d = texture(uTex, vUV).r;
        float w = max(fwidth(d) * 0.7, 1e-4);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float line = smoothstep(0.5 - uOutline - w, 0.5 - uOutline + w, d);
        c = vec4(mix(uOutlineColor.rgb, c.rgb, fill), mix(uOutlineColor.a * line, c.a, fill));
    }
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

// Used by the shadow pass alone: uMVP is the sun's view-projection times the node's matrix, and
// only position is read from the mesh's vertex array.
constexpr const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";

// The shadow framebuffer has no colour attachment, so this output is dropped and only depth is
// kept.
constexpr const char* kDepthFS = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// GL joins the three strings into one source. The version header has to come first, as GLSL allows
// nothing but comments and blank space before #version, and the lighting block comes before the
// body that calls its functions. A failed compile is logged and the shader's name is still
// returned, so the link step in Build reports it again and the program goes on.
GLuint Compile(GLenum type, const char* body, bool lighting) {
    const char* parts[3] = {kVersion, lighting ? kLighting : "", body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("[Renderer] shader does not compile: ") + log);
    }
    return s;
}

// A linked shader program with its uniform locations by name, so drawing code asks for a uniform
// with p["uName"] without a GL query.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;   // filled once at start

    // Compiles both stages, links them and records the active uniforms. After a failed link the
    // error is logged and the program keeps its id. Lighting code can be added to the fragment
    // stage only.
    void Build(const char* vs, const char* fs, bool lightingInFs) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, false), f = Compile(GL_FRAGMENT_SHADER, fs, lightingInFs);
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            Log::Error(std::string("[Renderer] shader program does not link: ") + log);
        }
        // A shader that is still attached is only marked here; GL frees it when the program itself
        // is deleted in Shutdown.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint count = 0;
        glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[128];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(id, GLuint(i), sizeof name, nullptr, &size, &type, name);
            std::string n = name;
            // GL reports an array under its first element, as in "uWaves[0]". Cutting at the
            // bracket stores it as "uWaves", the name DrawSeas looks up; the location is still
            // asked for with the full name.
            if (auto b = n.find('['); b != std::string::npos) n = n.substr(0, b);
            locations[n] = glGetUniformLocation(id, name);
        }
    }
    // Returns -1 for a name the program does not have, including uniforms the driver dropped
    // because they do not affect the result. GL ignores glUniform calls on location -1, so callers
    // need no check.
    GLint operator[](const char* name) const {
        auto it = locations.find(name);
        return it == locations.end() ? -1 : it->second;
    }
};

// ------------------------------------------------------------ GPU objects --
struct MeshVertex {
    // The order and types here are repeated in the attribute pointers in Upload, with locations 0,
    // 1 and 2 as in kMeshVS. Change both together.
    glm::vec3 position;
    glm::vec3 normal;
    std::uint8_t color[4];
};

struct QuadVertex {
    // Position is in world space. Init describes this layout to GL for locations 0, 1 and 2 of
    // kQuadVS, so a change here needs one there.
    glm::vec3 position;
    glm::vec2 uv;
    std::uint8_t color[4];
};

// Clamps to 0..1 first, so colours brighter than 1 lose the excess, then rounds to the nearest
// byte: 0.5 becomes 127.5 and so 128. The attributes are declared normalised, which turns the
// bytes back into 0..1 in the shader.
void PackColor(const glm::vec4& c, std::uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(std::lround(glm::clamp(c[i], 0.f, 1.f) * 255.f));
}

struct GpuMesh {
    // Compared with the mesh asked for, so a new mesh at an old address is not drawn with the old
    // one's buffers. Being weak, it does not keep the mesh alive.
    std::weak_ptr<const Mesh> source;   // an address can be reused once the mesh is gone
    // Plain GL names with no destructor: code that erases an entry must delete these first, as
    // Upload, Sweep and Shutdown do.
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Middle of the mesh's bounds in its own space; CollectTransparentMeshes turns it into the
    // sorting depth.
    glm::vec3 boundsCentre{0.f};
    // The value of Impl::frame at the last Upload call for this mesh, read by Sweep.
    unsigned lastUsed = 0;
};

struct GpuTexture {
    // Plays the same part as in GpuMesh: it tells a living sprite from a new one at the same
    // address.
    std::weak_ptr<const Sprite> source;
    GLuint id = 0;
    unsigned lastUsed = 0;
};

// Sent to kQuadFS as uMode, so the values are part of the shader's contract.
enum QuadMode { kSoft = 0, kSquare = 1, kPicture = 2, kText = 3 };

// One draw of the transparent pass, sorted by its distance to the camera.
struct TransparentItem {
    // Distance along the camera's view, larger is farther. It stands for the whole item: things
    // inside one item are not sorted against other items.
    float depth = 0.f;
    enum Kind { Quads, Mesh } kind = Quads;
    // A run inside Impl::quads, counted in quads and not vertices. Items are sorted later, but the
    // quads stay where they were added, so these numbers remain valid.
    int firstQuad = 0, quadCount = 0;
    QuadMode mode = kSoft;
    // 0 makes DrawTransparent bind the white texture.
    GLuint texture = 0;
    bool depthTest = true;
    glm::vec4 outlineColor{0.f};
    // In distance-field units, where one atlas texel is 1/12; used by text only.
    float outline = 0.f;
    // Set for Mesh items only. A borrowed pointer, good for the current camera's pass, since items
    // is cleared and filled again for the next one.
    const MeshRenderer* mesh = nullptr;
};

// The camera as the transparent pass needs it: depth along its view, and its
// right and up in the world for quads that face it.
struct Eye {
    // The left-handed view matrix: z grows away from the camera, which is why sorting by falling
    // depth draws the farthest first.
    glm::mat4 view;
    glm::vec3 right, up;
    float Depth(const glm::vec3& p) const { return (view * glm::vec4(p, 1.f)).z; }
};

// 16384 quads have 65536 corners, exactly what 16-bit indices can number. A larger value would
// need wider indices in Init and in DrawTransparent.
constexpr int kMaxQuads = 16384;
// Fixes the scale of the stored field in UpdateFont, and CollectTexts uses it both to enlarge the
// quads and to convert the outline width; they must agree.
constexpr int kSdfSpread = 6;   // texels of distance on each side of a glyph's edge

// Felzenszwalb and Huttenlocher's squared distance transform of one row or column.
void Edt1D(const float* f, int n, float* d, int* v, float* z) {
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            const int p = v[k];
            // The place where the parabolas of q and p cross. If it is not right of where p's
            // stretch begins, p is hidden under its neighbours and is dropped, and q is tried
            // against the one before.
            s = ((f[q] + float(q * q)) - (f[p] + float(p * p))) / float(2 * q - 2 * p);
            if (s > z[k] || k == 0) break;
            --k;
        }
        if (s <= z[k]) s = z[k];   // only when k == 0 and the parabola lies left of everything
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<float>::infinity();
    }
    // Second pass: q only rises, so k only moves forward through the borders and the whole walk
    // stays linear.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < float(q)) ++k;
        const float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

}   // namespace

// ------------------------------------------------------------------- impl --
struct Renderer::Impl {
    Window& window;
    Program mesh, sea, quad, depth;
    // Keyed by address, which alone does not prove identity; Upload also checks GpuMesh::source.
    // The map's nodes do not move, so the pointers Upload returns survive later insertions.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Sprite*, GpuTexture> textures;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
    // One white texel: tinted by the vertex colour it makes a plain quad, so pictures and
    // untextured quads share one shader path.
    GLuint white = 0;
    GLuint fontTexture = 0;
    // The atlas version fontTexture was made from; UpdateFont compares it to skip the costly
    // rebuild.
    unsigned fontVersion = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    // Side of the current map in texels, 0 before the first one. ShadowPass and SetLighting derive
    // the texel size from it.
    int shadowSize = 0;
    GLuint seaVao = 0, seaVbo = 0, seaIbo = 0;
    GLsizei seaIndexCount = 0;
    // Together with seaSize this is what the grid in the buffers was built for; EnsureSea rebuilds
    // when either differs.
    int seaResolution = 0;
    glm::vec2 seaSize{0.f};
    // Counts Draw calls and serves as the clock for lastUsed and Sweep.
    unsigned frame = 0;
    Stats stats;
    RenderScene empty;               // stands in for a world that has no drawables yet
    RenderScene* current = &empty;   // this frame's

    // Scratch, kept between frames so the steady state does not allocate.
    std::vector<Camera*> cameras;
    // Four vertices per quad in drawing order for one camera, uploaded in one go by
    // DrawTransparent.
    std::vector<QuadVertex> quads;
    std::vector<TransparentItem> items;
    std::vector<int> order;
    std::vector<float> keys;
    std::vector<FontAtlas::GlyphQuad> glyphs;
    std::vector<MeshVertex> uploadVertices;
    std::vector<std::uint32_t> uploadIndices;

    explicit Impl(Window& w) : window(w) {}
    void Init();
    void Shutdown();
    GpuMesh* Upload(const MeshPtr& m);
    GLuint TextureFor(const SpritePtr& s);
    void UpdateFont();
    void EnsureShadowMap(int size);
    void EnsureSea(const SeaSurface& s);
    void SetLighting(const Program& p, World& world, const glm::mat4& lightViewProj, bool hasShadow);
    glm::mat4 ShadowPass(World& world, Renderer& r);
    void DrawCamera(World& world, Camera& cam, const glm::mat4& lightViewProj, bool hasShadow);
    void DrawMesh(const MeshRenderer& r, const glm::mat4& viewProj, const glm::mat4& lightViewProj);
    void DrawOpaque(World& world, const glm::mat4& viewProj, const glm::mat4& lightViewProj, bool hasShadow);
    void DrawSeas(World& world, Camera& cam, const glm::mat4& viewProj, const glm::mat4& lightViewProj, bool hasShadow);
    void DrawTransparent(World& world, const glm::mat4& viewProj, const glm::mat4& lightViewProj, bool hasShadow);
    void CollectTransparent(World& world, Camera& cam, const glm::mat4& view);
    void CollectParticles(const Eye& eye);
    void CollectTexts(const Eye& eye);
    void CollectSprites(const Eye& eye);
    void CollectTransparentMeshes(const Eye& eye);
    void AddQuad(const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up, const glm::vec2& uv0,
                 const glm::vec2& uv1, const glm::vec4& color);
    void AddQuadCorners(const glm::vec3 c[4], const glm::vec2& uv0, const glm::vec2& uv1, const glm::vec4& color);
    void Sweep();
};

// Builds what does not depend on a world: the four programs, the quad buffers and the white
// texture. Needs a current GL context. The font texture, shadow map and sea grid are made at first
// need instead.
void Renderer::Impl::Init() {
    mesh.Build(kMeshVS, kMeshFS, true);
    sea.Build(kSeaVS, kSeaFS, true);
    quad.Build(kQuadVS, kQuadFS, false);
    depth.Build(kDepthVS, kDepthFS, false);

    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glGenBuffers(1, &quadIbo);
    // Bound before the buffers because the vertex array remembers both the index buffer and the
    // attribute layout; DrawTransparent then binds only this.
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(QuadVertex) * 4 * kMaxQuads), nullptr, GL_DYNAMIC_DRAW);
    std::vector<std::uint16_t> idx;
    idx.reserve(size_t(kMaxQuads) * 6);
    // Two triangles per quad, sharing the diagonal from corner 0 to corner 2: quad 1 gives 4, 5,
    // 6, 4, 6, 7. The last corner is 16383 * 4 + 3 = 65535, so the mask cuts nothing off.
    for (int q = 0; q < kMaxQuads; ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(std::uint16_t((q * 4 + k) & 0xFFFF));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint16_t)), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    // Unbound so that a later index buffer binding cannot replace the one stored in the quad
    // array.
    glBindVertexArray(0);

    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minification filter wants mipmaps. This texture has none and would count as
    // incomplete, so a plain filter has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Room for the full quad limit, so AddQuadCorners does not reallocate; the other lists may
    // still grow past their guesses.
    quads.reserve(size_t(kMaxQuads) * 4);
    items.reserve(512);
    order.reserve(4096);
    keys.reserve(4096);
    cameras.reserve(8);
}

// Frees the GL objects while the context is still current; the destructor of Impl does not. Names
// of things that were never made are 0, which the glDelete calls for textures, buffers and vertex
// arrays ignore.
void Renderer::Impl::Shutdown() {
    for (auto& [k, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
    GLuint tex[] = {white, fontTexture, shadowTex};
    glDeleteTextures(3, tex);
    GLuint bufs[] = {quadVbo, quadIbo, seaVbo, seaIbo};
    glDeleteBuffers(4, bufs);
    GLuint vaos[] = {quadVao, seaVao};
    glDeleteVertexArrays(2, vaos);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    for (Program* p : {&mesh, &sea, &quad, &depth}) glDeleteProgram(p->id);
}

// Returns the mesh's GPU copy, making it at first use, or nullptr when there is nothing to draw. A
// hit goes by the object's identity and does not look at its contents, so a mesh edited in place
// keeps its old copy; a changed shape needs a new Mesh. The pointer is good until the entry is
// erased, here or in Sweep.
GpuMesh* Renderer::Impl::Upload(const MeshPtr& m) {
    if (!m || m->indices.empty()) return nullptr;
    auto it = meshes.find(m.get());
    if (it != meshes.end()) {
        if (it->second.source.lock() == m) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        glDeleteVertexArrays(1, &it->second.vao);   // the old mesh died and its address came back
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes.erase(it);
    }
    // Without normals every triangle gets its own corners and its face normal:
    // the flat-shaded low-poly look.
    uploadVertices.clear();
    // Both scratch lists are emptied here because they are shared by successive uploads and keep
    // their capacity.
    uploadIndices.clear();
    const Mesh& src = *m;
    // One normal per position means smooth shading with shared corners. Any other count takes the
    // flat path, which ignores the normals: a square of 4 positions and 6 indices becomes 6
    // vertices there, but stays at 4 when smooth.
    const bool smooth = src.normals.size() == src.positions.size();
    // A mesh may have fewer colours than positions; vertices without one are white, which leaves
    // the renderer's colour unchanged.
    auto colorOf = [&](std::uint32_t i) { return i < src.colors.size() ? src.colors[i] : glm::vec4(1.f); };
    if (smooth) {
        for (std::uint32_t i = 0; i < src.positions.size(); ++i) {
            MeshVertex v{src.positions[i], src.normals[i], {}};
            PackColor(colorOf(i), v.color);
            uploadVertices.push_back(v);
        }
        uploadIndices = src.indices;
    } else {
        // Takes whole triangles only; one or two indices left over at the end are dropped.
        for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
            const std::uint32_t ia = src.indices[t], ib = src.indices[t + 1], ic = src.indices[t + 2];
            const glm::vec3 n =
                glm::cross(src.positions[ib] - src.positions[ia], src.positions[ic] - src.positions[ia]);
            const float len = glm::length(n);
            // A triangle without area has no normal. Up is used in its place, since dividing by
            // zero would put NaN into the shading.
            const glm::vec3 nn = len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
            for (std::uint32_t i : {ia, ib, ic}) {
                MeshVertex v{src.positions[i], nn, {}};
                PackColor(colorOf(i), v.color);
                uploadIndices.push_back(std::uint32_t(uploadVertices.size()));
                uploadVertices.push_back(v);
            }
        }
    }
    GpuMesh g;
    g.source = m;
    g.lastUsed = frame;
    g.indexCount = GLsizei(uploadIndices.size());
    glm::vec3 lo, hi;
    // The bounds come from the source positions, so the centre is the same for the flat and the
    // smooth path.
    src.Bounds(lo, hi);
    g.boundsCentre = (lo + hi) * 0.5f;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uploadVertices.size() * sizeof(MeshVertex)), uploadVertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uploadIndices.size() * sizeof(std::uint32_t)),
                 uploadIndices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    return &(meshes[m.get()] = g);
}

// Returns the sprite's texture, uploading it at first use, or the white texture for a null or
// empty sprite, which then shows as a quad of the plain tint. As with meshes, a hit does not
// compare pixels, so a repainted sprite object keeps its first picture while its entry lives.
GLuint Renderer::Impl::TextureFor(const SpritePtr& s) {
    if (!s || s->width <= 0 || s->height <= 0) return white;
    auto it = textures.find(s.get());
    if (it != textures.end() && it->second.source.lock() == s) {
        it->second.lastUsed = frame;
        return it->second.id;
    }
    // A lazy sprite is painted here, at its first draw.
    const std::vector<std::uint8_t>& pixels = s->Pixels();
    // Four bytes per pixel: 64 by 32 needs 8192. With fewer, glTexImage2D would read past the end
    // of the vector. Nothing is stored in that case, so the next call tries again.
    if (pixels.size() < size_t(s->width) * size_t(s->height) * 4) return white;
    // Reached with an entry only when its sprite is gone and this one took over the address; the
    // old texture is freed before its name is lost.
    if (it != textures.end()) {
        glDeleteTextures(1, &it->second.id);
        textures.erase(it);
    }
    GpuTexture t;
    t.source = s;
    t.lastUsed = frame;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->width, s->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so filtering at a picture's border does not mix in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures[s.get()] = t;
    return t.id;
}

// Forgets GPU copies of meshes and pictures that are gone or unused for a while.
void Renderer::Impl::Sweep() {
    // Runs on every 300th frame only. With the limit of 600 below, an unused copy goes 601 to 900
    // frames after its last use. If it is needed again, Upload or TextureFor simply rebuilds it.
    if (frame % 300 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        // The unsigned difference stays right when the frame counter wraps around.
        if (it->second.source.expired() || frame - it->second.lastUsed > 600) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired() || frame - it->second.lastUsed > 600) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------- distance-field font --
// The atlas holds coverage; the 3D text wants distance to the glyph's edge, so
// that a glyph magnified many times still has a crisp outline.
void Renderer::Impl::UpdateFont() {
    FontAtlas& atlas = FontAtlas::Shared();
    atlas.Build();
    if (fontTexture && fontVersion == atlas.version()) return;
    fontVersion = atlas.version();
    int w = 0, h = 0;
    const std::uint8_t* a = atlas.alpha(w, h);
    if (!a || w <= 0 || h <= 0) return;
    // 0 means far outside, so the space between glyph boxes stays empty.
    std::vector<std::uint8_t> sdf(size_t(w) * size_t(h), 0);
    // Each glyph's field is worked out in buffers of its own size: fields of
    // the whole atlas would be megabytes to clear for a few glyphs.
    std::vector<float> inside, outside, f, d, z;
    std::vector<int> v;
    const float inf = 1e20f;
    // The squared distance in two dimensions splits into columns first, then rows over the
    // columns' results. Each line is copied into f before the transform because Edt1D cannot work
    // in place.
    auto transform = [&](std::vector<float>& g, int gw, int gh) {
        for (int x = 0; x < gw; ++x) {
            for (int y = 0; y < gh; ++y) f[size_t(y)] = g[size_t(y) * size_t(gw) + size_t(x)];
            Edt1D(f.data(), gh, d.data(), v.data(), z.data());
            for (int y = 0; y < gh; ++y) g[size_t(y) * size_t(gw) + size_t(x)] = d[size_t(y)];
        }
        for (int y = 0; y < gh; ++y) {
            float* row = &g[size_t(y) * size_t(gw)];
            std::copy(row, row + gw, f.begin());
            Edt1D(f.data(), gw, d.data(), v.data(), z.data());
            std::copy(d.begin(), d.begin() + gw, row);
        }
    };
    // Glyph by glyph, so no glyph's field reaches into its neighbour's.
    for (const ImFontGlyph& g : atlas.font()->Glyphs) {
        if (!g.Visible) continue;
        // One texel more than the field's reach, so the field has dropped to 0 at the box's
        // border. The box is also cut to the atlas.
        const int pad = kSdfSpread + 1;
        const int x0 = std::max(0, int(std::floor(g.U0 * float(w))) - pad),
                  x1 = std::min(w, int(std::ceil(g.U1 * float(w))) + pad);
        const int y0 = std::max(0, int(std::floor(g.V0 * float(h))) - pad),
                  y1 = std::min(h, int(std::ceil(g.V1 * float(h))) + pad);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0) continue;
        const size_t area = size_t(gw) * size_t(gh), len = size_t(std::max(gw, gh));
        inside.resize(area);
        outside.resize(area);
        // These four only grow, to the longest side met so far; z gets the extra entry Edt1D
        // needs.
        if (f.size() < len) f.resize(len), d.resize(len), z.resize(len + 1), v.resize(len);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                const size_t i = size_t(y) * size_t(gw) + size_t(x);
                // Half coverage or more counts as ink. outside starts at 0 on ink and so ends as
                // the squared distance to the nearest ink; inside is the reverse.
                const bool ink = a[size_t(y + y0) * size_t(w) + size_t(x + x0)] >= 128;
                outside[i] = ink ? 0.f : inf;
                inside[i] = ink ? inf : 0.f;
            }
        transform(outside, gw, gh);
        transform(inside, gw, gh);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                const size_t i = size_t(y) * size_t(gw) + size_t(x);
                // Distances run between texel centres while the edge lies halfway, hence the 0.5.
                // A texel just outside has sd = 0.5 and is stored as 0.5 - 0.5 / 12, which is 117;
                // one just inside has -0.5 and becomes 138. The field reaches 0 at 6 texels
                // outside and 255 at 6 inside.
                const float sd = outside[i] > 0.f ? std::sqrt(outside[i]) - 0.5f : -(std::sqrt(inside[i]) - 0.5f);
                sdf[size_t(y + y0) * size_t(w) + size_t(x + x0)] =
                    std::uint8_t(std::lround(glm::clamp(0.5f - sd / (2.f * float(kSdfSpread)), 0.f, 1.f) * 255.f));
            }
    }
    if (!fontTexture) glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // Rows hold one byte per texel, and GL would otherwise expect rows to start on multiples of 4,
    // which slants the picture when the width is not one.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, sdf.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// ------------------------------------------------------------------ frame --
void Renderer::Impl::EnsureShadowMap(int size) {
    if (shadowTex && shadowSize == size) return;
    if (!shadowTex) glGenTextures(1, &shadowTex);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Together with the comparison mode below, linear filtering blends the results of neighbouring
    // comparisons instead of depths, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // sampler2DShadow needs a comparing texture: a lookup gives 1 where the tested depth is less
    // than or equal to the stored one, meaning lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off. The setting
    // belongs to this framebuffer, not to the window's.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("[Renderer] the shadow map framebuffer is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Puts a flat grid centred on the node's origin into the sea buffers; the shader lifts it. Size
// 240 with resolution 48 gives 49 by 49 vertices, 5 units apart from -120 to 120, and 13824
// indices. The buffers hold one grid at a time, so it must be called right before the sea's draw;
// a sea with another size or resolution replaces it.
void Renderer::Impl::EnsureSea(const SeaSurface& s) {
    // At least one cell, which also prevents a division by zero below, and at most 256 by 256
    // vertices.
    const int res = std::clamp(s.resolution, 1, 255);
    if (seaVao && seaResolution == res && seaSize == s.size) return;
    seaResolution = res;
    seaSize = s.size;
    std::vector<glm::vec3> grid;
    std::vector<std::uint32_t> idx;
    for (int j = 0; j <= res; ++j)
        for (int i = 0; i <= res; ++i)
            grid.push_back({s.size.x * (float(i) / float(res) - 0.5f), 0.f, s.size.y * (float(j) / float(res) - 0.5f)});
    for (int j = 0; j < res; ++j)
        for (int i = 0; i < res; ++i) {
            // a and b are neighbours along x, c and d the same two one row further along z. Rows
            // are res + 1 vertices wide.
            const std::uint32_t a = std::uint32_t(j * (res + 1) + i), b = a + 1, c = a + std::uint32_t(res + 1),
                                d = c + 1;
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    if (!seaVao) {
        glGenVertexArrays(1, &seaVao);
        glGenBuffers(1, &seaVbo);
        glGenBuffers(1, &seaIbo);
    }
    glBindVertexArray(seaVao);
    glBindBuffer(GL_ARRAY_BUFFER, seaVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.size() * sizeof(glm::vec3)), grid.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, seaIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
    seaIndexCount = GLsizei(idx.size());
}

// Sets the uniforms of kLighting and the sun's matrix. The program p must already be in use,
// because glUniform writes to the current program and not to the one whose locations are passed.
void Renderer::Impl::SetLighting(const Program& p, World&, const glm::mat4& lightViewProj, bool hasShadow) {
    RenderScene& scene = *current;
    const DirectionalLight* sun = scene.sun();
    const AmbientLight* amb = scene.ambient();
    // With no sun the colour below is black, but the direction must still have length 1 for the
    // shader's dot and reflect.
    const glm::vec3 dir = sun ? sun->direction() : glm::normalize(glm::vec3(0.3f, -1.f, 0.4f));
    const glm::vec3 sunColor = sun ? sun->color * sun->intensity : glm::vec3(0.f);
    // Without an ambient light the default depends on the sun: dim beside one, and full white with
    // none, so a scene with no lights at all shows its own colours unshaded.
    const glm::vec3 sky = amb ? amb->skyColor * amb->intensity : glm::vec3(sun ? 0.35f : 1.f);
    const glm::vec3 ground = amb ? amb->groundColor * amb->intensity : glm::vec3(sun ? 0.2f : 1.f);
    glUniform3fv(p["uSunDir"], 1, glm::value_ptr(dir));
    glUniform3fv(p["uSunColor"], 1, glm::value_ptr(sunColor));
    glUniform3fv(p["uSky"], 1, glm::value_ptr(sky));
    glUniform3fv(p["uGround"], 1, glm::value_ptr(ground));
    glUniform1f(p["uShadowStrength"], sun ? sun->shadowStrength : 0.f);
    glUniform1f(p["uHasShadow"], hasShadow ? 1.f : 0.f);
    glUniform1f(p["uShadowTexel"], shadowSize > 0 ? 1.f / float(shadowSize) : 0.f);
    glUniformMatrix4fv(p["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // The shadow map stays on unit 1 while pictures use unit 0. Going back to unit 0 at the end
    // matters: later glBindTexture calls would otherwise replace the shadow map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glUniform1i(p["uShadowMap"], 1);
    glActiveTexture(GL_TEXTURE0);
}

// Renders the casters' depth as the sun sees a square around where the main
// camera looks, and returns that view's matrix for the lit passes.
glm::mat4 Renderer::Impl::ShadowPass(World& world, Renderer& r) {
    RenderScene& scene = *current;
    const DirectionalLight* sun = scene.sun();
    // The identity returned here is not used for shadows: Draw tests the same conditions for
    // hasShadow, and the shader then skips the lookup.
    if (!r.shadows || !sun || !sun->castShadows) return glm::mat4(1.f);
    EnsureShadowMap(std::clamp(r.shadowMapSize, 128, 4096));
    Camera* cam = Camera::main();
    glm::vec3 focus(0.f);
    // A main camera in another world says nothing about this one; the focus then stays at the
    // origin.
    if (cam && cam->node().world() == &world) {
        const glm::vec3 eye = cam->node().position(), fwd = cam->node().forward();
        // Looking down, the focus is where the view ray meets y = 0: from height 10 with fwd.y =
        // -0.5 that is 20 units along. Near the horizon or looking up, the ray meets it very far
        // away or not at all, so a point 20 units ahead serves.
        focus = fwd.y < -0.05f ? eye + fwd * (-eye.y / fwd.y) : eye + fwd * 20.f;
    }
    const glm::vec3 dir = sun->direction();
    // lookAt breaks down when the up vector is parallel to the view, so a nearly vertical sun uses
    // z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    // Half the side of the square that gets shadows, in world units. A larger value covers more
    // ground with the same texels and so gives coarser shadows.
    const float e = r.shadowExtent;
    // Whole texels only, so the shadows do not crawl while the camera follows a car.
    glm::mat4 view = glm::lookAtLH(focus - dir * 100.f, focus, up);
    const float texel = 2.f * e / float(shadowSize);
    glm::vec4 origin = view * glm::vec4(focus, 1.f);
    const glm::vec2 snap =
        glm::vec2(std::round(origin.x / texel), std::round(origin.y / texel)) * texel - glm::vec2(origin);
    view = glm::translate(glm::mat4(1.f), glm::vec3(snap, 0.f)) * view;
    // The sun's eye sits 100 units before the focus, so the range 1 to 200 takes in casters up to
    // 99 units towards the sun and 100 beyond. NO means depth from -1 to 1, which ShadowAt maps to
    // 0..1.
    const glm::mat4 lightViewProj = glm::orthoLH_NO(-e, e, -e, e, 1.f, 200.f) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // glClear obeys the scissor rectangle, and one left over would clear only part of the map.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);   // thin parts cast shadows from either side
    // Pushes the stored depth slightly away from the sun, more on steep faces, so lit surfaces do
    // not shadow themselves. It works together with the bias in ShadowAt and is switched off after
    // the pass.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    glUseProgram(depth.id);
    for (const MeshRenderer* m : scene.meshes()) {
        // See-through meshes cast no shadow, since the map can only hold solid depth.
        if (!m->castShadow || m->transparent() || Doomed(*m)) continue;
        GpuMesh* g = Upload(m->mesh());
        if (!g) continue;
        const glm::mat4 mvp = lightViewProj * m->node().localToWorld();
        glUniformMatrix4fv(depth["uMVP"], 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return lightViewProj;
}

// Draws one mesh with the mesh program, which must be in use with its lighting set. Serves both
// the opaque and the transparent pass. It may leave the front face reversed for a mirrored node,
// so the callers put GL_CW back.
void Renderer::Impl::DrawMesh(const MeshRenderer& r, const glm::mat4& viewProj, const glm::mat4&) {
    GpuMesh* g = Upload(r.mesh());
    if (!g) return;
    const glm::mat4& model = r.node().localToWorld();
    // The inverse transpose keeps normals at right angles to the surface under uneven scale: for
    // scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0). Its length no longer matters, as
    // the shader normalises.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // A mirrored node turns its triangles inside out.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.f ? GL_CCW : GL_CW);
    glUniformMatrix4fv(mesh["uModel"], 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(mesh["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniformMatrix4fv(mesh["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform4fv(mesh["uColor"], 1, glm::value_ptr(r.color));
    glUniform1f(mesh["uUseVertexColor"], r.useVertexColors ? 1.f : 0.f);
    glUniform1f(mesh["uLit"], r.lit ? 1.f : 0.f);
    glUniform1f(mesh["uReceive"], r.receiveShadow ? 1.f : 0.f);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += g->indexCount / 3;
}

// Appends a quad with corners in the order AddQuad gives. uv0 belongs to the top left, since v
// grows downwards in the picture, so the bottom corners take uv1.y. When the buffer is full the
// quad is silently dropped.
void Renderer::Impl::AddQuadCorners(const glm::vec3 c[4], const glm::vec2& uv0, const glm::vec2& uv1,
                                    const glm::vec4& color) {
    if (quads.size() >= size_t(kMaxQuads) * 4) return;
    QuadVertex v[4] = {
        {c[0], {uv0.x, uv1.y}, {}}, {c[1], {uv1.x, uv1.y}, {}}, {c[2], {uv1.x, uv0.y}, {}}, {c[3], {uv0.x, uv0.y}, {}}};
    for (auto& q : v) {
        PackColor(color, q.color);
        quads.push_back(q);
    }
}

// Corners in the order bottom-left, bottom-right, top-right, top-left.
void Renderer::Impl::AddQuad(const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up, const glm::vec2& uv0,
                             const glm::vec2& uv1, const glm::vec4& color) {
    // right and up are half the quad's width and height, so the corners lie one of each away from
    // the centre.
    const glm::vec3 c[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
    AddQuadCorners(c, uv0, uv1, color);
}

// Transparent things are gathered one kind at a time into quads and items,
// then sorted far to near across kinds.
void Renderer::Impl::CollectTransparent(World&, Camera& cam, const glm::mat4& view) {
    quads.clear();
    items.clear();
    const glm::quat camRot = cam.node().rotation();
    const Eye eye{view, camRot * glm::vec3(1.f, 0.f, 0.f), camRot * glm::vec3(0.f, 1.f, 0.f)};
    CollectParticles(eye);
    CollectTexts(eye);
    CollectSprites(eye);
    CollectTransparentMeshes(eye);
    std::sort(items.begin(), items.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
}

// Each emitter becomes one item, because its particles share mode and texture and can go in a
// single draw.
void Renderer::Impl::CollectParticles(const Eye& eye) {
    RenderScene& scene = *current;
    for (const ParticleEmitter* e : scene.emitters()) {
        const auto& ps = e->particles();
        if (ps.empty() || Doomed(*e)) continue;
        // Far particles first inside one emitter too.
        order.clear();
        keys.clear();
        for (size_t i = 0; i < ps.size(); ++i) {
            order.push_back(int(i));
            keys.push_back(eye.Depth(ps[i].position));
        }
        // Sorts indices and not particles: the emitter's list is read-only here and stays in its
        // own order.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] > keys[size_t(b)]; });
        TransparentItem item;
        item.firstQuad = int(quads.size() / 4);
        // An emitter with a palette draws solid squares, the others soft round dots.
        item.mode = e->settings.palette ? kSquare : kSoft;
        // The farthest particle's depth stands for the whole emitter. order is not empty here, as
        // emitters without particles were skipped.
        item.depth = keys[size_t(order.front())];
        for (int i : order) {
            const Particle& p = ps[size_t(i)];
            const float half = e->SizeOf(p) * 0.5f;
            const float a = glm::radians(p.rotation), c = std::cos(a), s = std::sin(a);
            // Turns the camera's axes by the particle's angle in degrees: at 90 the quad's right
            // is the camera's up and its up is the camera's left.
            AddQuad(p.position, (eye.right * c + eye.up * s) * half, (eye.up * c - eye.right * s) * half, {0.f, 0.f},
                    {1.f, 1.f}, e->ColorOf(p));
        }
        // Measured from the list and not taken from the particle count, because the quad limit may
        // have cut some off.
        item.quadCount = int(quads.size() / 4) - item.firstQuad;
        stats.particles += item.quadCount;
        if (item.quadCount > 0) items.push_back(item);
    }
}

// Lays out each text and places its glyph quads in the node's x-y plane. Layout works in line
// heights with y downwards; the node's matrix and characterSize bring that into the world.
void Renderer::Impl::CollectTexts(const Eye& eye) {
    RenderScene& scene = *current;
    FontAtlas& atlas = FontAtlas::Shared();
    for (const TextMesh3D* t : scene.texts()) {
        if (t->text.empty() || Doomed(*t)) continue;
        const glm::vec2 pivot = TextMesh3D::AnchorPivot(t->anchor);
        // Fills the shared glyphs list and returns the block's size. pivot.x also decides how
        // lines of different width align.
        const glm::vec2 size = atlas.Layout(t->text, pivot.x, t->lineSpacing, glyphs);
        const glm::mat4& m = t->node().localToWorld();
        int texW = 0, texH = 0;
        atlas.alpha(texW, texH);
        // Each glyph quad grows by the distance field's reach, so outlines are not cut off.
        const float em = atlas.font() ? atlas.font()->FontSize : FontAtlas::kTextPixelSize;
        // The same 6 texels written in both units: 6 / em in the layout and 6 / atlas size in
        // texture coordinates. If the two differed, the glyphs would be stretched.
        const glm::vec2 growPos(float(kSdfSpread) / em),
            growUv(float(kSdfSpread) / float(std::max(texW, 1)), float(kSdfSpread) / float(std::max(texH, 1)));
        TransparentItem item;
        item.firstQuad = int(quads.size() / 4);
        item.mode = kText;
        item.texture = fontTexture;
        item.depth = eye.Depth(t->node().position());
        item.outlineColor = t->outlineColor;
        // Width in lines times em gives texels, and 12 texels span the field: 0.15 at an em of 24
        // is 3.6 texels, so 0.3. The cap of 0.45 stays below 0.5, where the threshold would reach
        // the field's empty 0 and colour the whole quad.
        item.outline =
            t->outlineColor.a > 0.f ? glm::clamp(t->outlineWidth * em / (2.f * float(kSdfSpread)), 0.f, 0.45f) : 0.f;
        for (const auto& g : glyphs) {
            const glm::vec2 lo = g.min - growPos, hi = g.max + growPos;
            auto local = [&](float x, float y) {
                // Moves the pivot to the node's origin and turns y upwards. With pivot (0.5, 0.5)
                // and a block of 4 by 1, the layout's top left (0, 0) lands at (-2, 0.5) before
                // characterSize.
                return glm::vec3(m * glm::vec4((x - pivot.x * size.x) * t->characterSize,
                                               (pivot.y * size.y - y) * t->characterSize, 0.f, 1.f));
            };
            // The layout's larger y is lower on the page, so hi.y makes the bottom corners.
            const glm::vec3 c[4] = {local(lo.x, hi.y), local(hi.x, hi.y), local(hi.x, lo.y), local(lo.x, lo.y)};
            AddQuadCorners(c, g.uvMin - growUv, g.uvMax + growUv, t->color);
        }
        item.quadCount = int(quads.size() / 4) - item.firstQuad;
        stats.glyphs += item.quadCount;
        if (item.quadCount > 0) items.push_back(item);
    }
}

// Adds one quad and one item per sprite. Sprites are not grouped by texture, since each has its
// own depth to be sorted by.
void Renderer::Impl::CollectSprites(const Eye& eye) {
    RenderScene& scene = *current;
    for (const SpriteRenderer* s : scene.sprites()) {
        if (Doomed(*s)) continue;
        const glm::vec2 half = s->worldSize() * 0.5f;
        const Node& n = s->node();
        TransparentItem item;
        item.firstQuad = int(quads.size() / 4);
        item.mode = kPicture;
        // May upload the picture, so this happens here, before the drawing loop starts binding
        // textures.
        item.texture = TextureFor(s->sprite);
        item.depth = eye.Depth(n.position());
        item.depthTest = s->depthTest;
        if (s->facing == SpriteRenderer::Facing::Camera) {
            // A facing sprite takes only position and scale from its node; its rotation is
            // replaced by the camera's axes.
            const glm::vec3 scale = n.lossyScale();
            AddQuad(n.position(), eye.right * half.x * scale.x, eye.up * half.y * scale.y, {0.f, 0.f}, {1.f, 1.f},
                    s->color);
        } else {
            // Here the full matrix applies, so the node's rotation and its parents' transforms
            // shape the quad.
            const glm::mat4& m = n.localToWorld();
            const glm::vec3 c[4] = {glm::vec3(m * glm::vec4(-half.x, -half.y, 0.f, 1.f)),
                                    glm::vec3(m * glm::vec4(half.x, -half.y, 0.f, 1.f)),
                                    glm::vec3(m * glm::vec4(half.x, half.y, 0.f, 1.f)),
                                    glm::vec3(m * glm::vec4(-half.x, half.y, 0.f, 1.f))};
            AddQuadCorners(c, {0.f, 0.f}, {1.f, 1.f}, s->color);
        }
        item.quadCount = 1;
        items.push_back(item);
    }
}

// Meshes stay out of the quad buffer; the item only remembers which one to draw when its turn
// comes.
void Renderer::Impl::CollectTransparentMeshes(const Eye& eye) {
    RenderScene& scene = *current;
    for (const MeshRenderer* r : scene.meshes()) {
        if (!r->transparent() || Doomed(*r)) continue;
        GpuMesh* g = Upload(r->mesh());
        if (!g) continue;
        TransparentItem item;
        item.kind = TransparentItem::Mesh;
        item.mesh = r;
        // Depth is taken at the middle of the bounds, as a mesh may lie far from its node's origin
        // and would then sort wrongly.
        item.depth = eye.Depth(glm::vec3(r->node().localToWorld() * glm::vec4(g->boundsCentre, 1.f)));
        items.push_back(item);
    }
}

// One camera's picture: opaque meshes, then the sea over them, then
// everything see-through far to near.
void Renderer::Impl::DrawCamera(World& world, Camera& cam, const glm::mat4& lightViewProj, bool hasShadow) {
    const ScreenRect px = cam.PixelRect();
    const ScreenRect vp = Screen::viewport();   // the game's part of the window
    const int H = Screen::windowHeight();
    // The rectangles count y from the top, GL from the bottom. In a window 1000 high, a camera at
    // y 100 with height 300 and no viewport offset starts at 600.
    const GLint x = GLint(std::lround(vp.x + px.x)), y = GLint(std::lround(float(H) - vp.y - px.y - px.height));
    const GLsizei w = GLsizei(std::lround(px.width)), h = GLsizei(std::lround(px.height));
    // A camera squeezed to less than half a pixel draws nothing; returning here also keeps a zero
    // height out of the aspect ratio.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport and follows the scissor, so without this a small camera would
    // wipe the others' pictures.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    // A camera that does not clear colour draws over what earlier cameras left. Depth is cleared
    // either way, so their scenes cannot hide this one.
    if (cam.clearColorBuffer) {
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const glm::mat4 view = cam.ViewMatrix();
    // Projection on the left: points go through the view first. The aspect comes from the camera's
    // own rectangle, not the window.
    const glm::mat4 viewProj = cam.ProjectionMatrix(px.aspect()) * view;

    DrawOpaque(world, viewProj, lightViewProj, hasShadow);
    DrawSeas(world, cam, viewProj, lightViewProj, hasShadow);
    CollectTransparent(world, cam, view);
    DrawTransparent(world, viewProj, lightViewProj, hasShadow);
}

void Renderer::Impl::DrawOpaque(World& world, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                                bool hasShadow) {
    RenderScene& scene = *current;
    // The states are set afresh because the previous camera's transparent pass may have ended with
    // the depth test off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Has to come before SetLighting, which writes into the program in use.
    glUseProgram(mesh.id);
    SetLighting(mesh, world, lightViewProj, hasShadow);
    for (const MeshRenderer* r : scene.meshes())
        if (!r->transparent() && !Doomed(*r)) DrawMesh(*r, viewProj, lightViewProj);
    // Undoes the reversal a mirrored mesh may have left behind.
    glFrontFace(GL_CW);
}

// Relies on the depth test, depth writing and disabled blending that DrawOpaque leaves, so it must
// follow it. Seas are written to depth and thus hide see-through things beneath them.
void Renderer::Impl::DrawSeas(World& world, Camera& cam, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                              bool hasShadow) {
    RenderScene& scene = *current;
    if (scene.seas().empty()) return;
    glUseProgram(sea.id);
    SetLighting(sea, world, lightViewProj, hasShadow);
    // The surface stays visible from below as well, and the grid's winding does not matter.
    glDisable(GL_CULL_FACE);
    for (const SeaSurface* s : scene.seas()) {
        if (Doomed(*s)) continue;
        EnsureSea(*s);
        glm::vec4 waves[SeaSurface::kWaveCount];
        float amplitude = 0.f;
        for (int i = 0; i < SeaSurface::kWaveCount; ++i) {
            const SeaSurface::Wave wv = s->wave(i);
            // Turns the wavelength into the wave number the shader expects: a length of 9 gives 2π
            // / 9, about 0.698. The lower limit avoids dividing by zero.
            waves[i] = {wv.direction.x, wv.direction.y, 6.2831853f / std::max(wv.length, 1e-3f), wv.amplitude};
            amplitude += wv.amplitude;
        }
        glUniformMatrix4fv(sea["uModel"], 1, GL_FALSE, glm::value_ptr(s->node().localToWorld()));
        glUniformMatrix4fv(sea["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform4fv(sea["uWaves"], SeaSurface::kWaveCount, glm::value_ptr(waves[0]));
        // The distance the waves have travelled so far. It uses the world's time, the clock to
        // pass to HeightAt for the same surface.
        glUniform1f(sea["uPhase"], s->waveSpeed * float(world.time()));
        glUniform1f(sea["uAmplitude"], amplitude);
        glUniform4fv(sea["uDeep"], 1, glm::value_ptr(s->deepColor));
        glUniform4fv(sea["uCrest"], 1, glm::value_ptr(s->crestColor));
        const glm::vec3 eye = cam.node().position();
        glUniform3fv(sea["uEye"], 1, glm::value_ptr(eye));
        glBindVertexArray(seaVao);
        glDrawElements(GL_TRIANGLES, seaIndexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += seaIndexCount / 3;
    }
}

// Far to near and blended, without writing depth: see-through things that
// cross each other all show.
void Renderer::Impl::DrawTransparent(World& world, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                                     bool hasShadow) {
    if (items.empty()) return;
    glEnable(GL_BLEND);
    // Colour is blended as usual, but alpha is added as a + d * (1 - a). With the colour factors
    // it would be multiplied by itself, and an opaque target would turn partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Sprites and texts lying in their node's plane can be looked at from behind.
    glDisable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(QuadVertex) * 4 * kMaxQuads), nullptr,
                 GL_DYNAMIC_DRAW);   // orphaned: no wait on last frame's draws
    // Offset 0 matches firstQuad, which counts from the start of the list. AddQuadCorners keeps
    // the list within the buffer's size.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads.size() * sizeof(QuadVertex)), quads.data());
    // Lets neighbouring items of the same kind skip the program change and its uniforms.
    GLuint program = 0;   // 0 none, else the program in use
    for (const TransparentItem& it : items) {
        if (it.depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        if (it.kind == TransparentItem::Mesh) {
            if (program != mesh.id) {
                glUseProgram(mesh.id);
                SetLighting(mesh, world, lightViewProj, hasShadow);
                program = mesh.id;
            }
            // Meshes are closed to the back as in the opaque pass. Culling goes off again
            // afterwards for the quads that may follow.
            glEnable(GL_CULL_FACE);
            DrawMesh(*it.mesh, viewProj, lightViewProj);
            glFrontFace(GL_CW);
            glDisable(GL_CULL_FACE);
            continue;
        }
        // The quad array is bound together with the program, since DrawMesh binds its mesh's own
        // array and a Mesh item may have come in between.
        if (program != quad.id) {
            glUseProgram(quad.id);
            glUniformMatrix4fv(quad["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1i(quad["uTex"], 0);
            glBindVertexArray(quadVao);
            program = quad.id;
        }
        glUniform1i(quad["uMode"], int(it.mode));
        glUniform4fv(quad["uOutlineColor"], 1, glm::value_ptr(it.outlineColor));
        glUniform1f(quad["uOutline"], it.outline);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, it.texture ? it.texture : white);
        // The shared index buffer numbers the corners of all 16384 quads (the whole 16-bit range): each item draws from
        // its own first quad on.
        glDrawElements(GL_TRIANGLES, it.quadCount * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(size_t(it.firstQuad) * 6 * sizeof(std::uint16_t)));
        ++stats.drawCalls;
        stats.triangles += it.quadCount * 2;
    }
    glBindVertexArray(0);
    // glClear obeys the depth mask too: left off, the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// --------------------------------------------------------------- renderer --
Renderer::Renderer(Window& window) : impl_(std::make_unique<Impl>(window)) { impl_->Init(); }

void Renderer::Added(World& world) { RenderScene::Of(world).SetDrawn(true); }

// Runs while impl_ still exists, and needs the GL context to be alive.
Renderer::~Renderer() { impl_->Shutdown(); }

const Renderer::Stats& Renderer::stats() const { return impl_->stats; }

// Draws one frame: font, then the shadow map, then the cameras by rising depth, then the clean-up.
// The shadow map is made once and shared by the cameras, so it is centred for the main one.
void Renderer::Draw(World& world) {
    Impl& m = *impl_;
    // Raised first, so the copies used in this frame carry its number when Sweep compares them.
    ++m.frame;
    m.stats = Stats{};
    // Registering the drawables' list here would add a system while the world
    // walks its systems; a world without one has nothing to draw anyway.
    m.current = world.GetSystem<RenderScene>() ? &RenderScene::Of(world) : &m.empty;
    RenderScene& scene = *m.current;
    // Texts may bring new characters: the atlas grows before anything is drawn.
    for (const TextMesh3D* t : scene.texts()) FontAtlas::Shared().Require(t->text);
    // Before the cameras, as the glyph coordinates read in CollectTexts belong to the grown atlas
    // and the texture must match them.
    m.UpdateFont();

    const glm::mat4 lightViewProj = m.ShadowPass(world, *this);
    // Asked after ShadowPass, which may have made the texture. The texture alone is not enough: it
    // remains after shadows are switched off and would hold an old picture.
    const bool hasShadow = m.shadowTex && shadows && scene.sun() && scene.sun()->castShadows;

    m.cameras.clear();
    for (Camera* c : Camera::allCameras())
        if (c->node().world() == &world) m.cameras.push_back(c);
    // Equal depths keep the order the cameras were enabled in.
    SmallStableSort(m.cameras, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    glFrontFace(GL_CW);   // outward faces turn clockwise on screen in the left-handed view
    const ScreenRect vp = Screen::viewport();
    const GLint vx = GLint(vp.x), vy = GLint(float(Screen::windowHeight()) - vp.y - vp.height);
    // The last frame or other drawing may have left a scissor on, which would keep the bars from
    // being cleared.
    glDisable(GL_SCISSOR_TEST);
    if (vp.width < float(Screen::windowWidth()) || vp.height < float(Screen::windowHeight())) {
        // The bars beside a portrait game in a wider window.
        glViewport(0, 0, Screen::windowWidth(), Screen::windowHeight());
        glClearColor(barColor.r, barColor.g, barColor.b, barColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(vx, vy, Screen::width(), Screen::height());
    // Sorted by depth, the front camera draws first. If it does not clear colour, or there is
    // none, the game's area would show leftovers, so it is filled here.
    if (m.cameras.empty() || !m.cameras.front()->clearColorBuffer) {
        glEnable(GL_SCISSOR_TEST);
        // Limits this clear to the game's area, so the bars keep their own colour.
        glScissor(vx, vy, Screen::width(), Screen::height());
        glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, emptyColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : m.cameras) m.DrawCamera(world, *c, lightViewProj, hasShadow);
    // Leaves the viewport on the whole game area and not on the last camera's rectangle, for
    // whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glViewport(vx, vy, Screen::width(), Screen::height());
    // Comes last, when the frame's draws have been issued and no pointer from Upload is in use any
    // more.
    m.Sweep();
}

}   // namespace engine
