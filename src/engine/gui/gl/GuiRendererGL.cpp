#include "engine/gui/gl/GuiRendererGL.h"

#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/Font.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/gui/UIModelView.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GL.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {

struct GuiRendererGL::MeshBuffers {
    std::weak_ptr<const Mesh> owner;   // a new mesh at a freed address is not mistaken for the old one
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    ~MeshBuffers() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

namespace {
GuiRendererGL* drawing = nullptr;   // the back end that draws the panels' models

// Flat shading from the screen-space derivatives: the game's models are
// low-poly and need no smooth normals. The version line is all that differs
// for GLES 3.0 (GL.h).
const char* kModelVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vColor = aColor;
    gl_Position = uProjection * w;
})";
const char* kModelFragment = R"(
precision mediump float;
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uLight;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    float diffuse = abs(dot(n, normalize(-uLight)));
    vec4 c = uColor * vColor;
    fragColor = vec4(c.rgb * (uAmbient + (1.0 - uAmbient) * diffuse), c.a);
})";

// The immediate-mode pass: 2D triangles with a texture (the font atlas or a
// sprite) and a vertex colour, ImGui's vertex layout.
const char* kListVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
})";
const char* kListFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUV); })";

GLuint Compile(GLenum type, const std::string& version, const char* body) {
    GLuint sh = glCreateShader(type);
    std::string src = version + "\n" + body;
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        Log::Error(std::string("[GuiRendererGL] model shader: ") + log);
    }
    return sh;
}

// One back end per world, owned here so the bridge's callbacks outlive nothing.
std::unordered_map<World*, std::unique_ptr<GuiRendererGL>>& Instances() {
    static std::unordered_map<World*, std::unique_ptr<GuiRendererGL>> instances;
    return instances;
}
}   // namespace

GuiRendererGL& GuiRendererGL::Install(World& world) {
    auto& all = Instances();
    if (auto it = all.find(&world); it != all.end()) return *it->second;
    auto* r = new GuiRendererGL(world);
    all[&world].reset(r);
    ImGuiBridge& bridge = ImGuiBridge::Of(world);
    drawing = r;
    UIModelView::SetDrawHook(&GuiRendererGL::DrawModelsHook);
    // The atlas is baked by the first frame with the characters the canvases
    // ask for (baking Latin here first would bake every size twice); an atlas
    // baked already goes up now.
    r->UploadFonts();
    ImGuiBridge::Backend backend;
    backend.textures = [r](const Sprite& s) { return r->TextureFor(s); };
    backend.fontsChanged = [r] { r->UploadFonts(); };
    ImGuiContext* current = ImGui::GetCurrentContext();
    bool windowPass = current && ImGui::GetIO().BackendPlatformName != nullptr;
    if (!windowPass) {
        // Nobody else draws the frame: the bridge's own pass is drawn here.
        backend.render = [r, &bridge](ImDrawData* data) {
            bridge.MakeCurrent();
            Font::Default().atlas()->SetTexID(reinterpret_cast<ImTextureID>(std::uintptr_t(r->fontTexture_)));
            // The pass is laid out in the game's viewport; seen as a display
            // that starts left of and above the window, it lands in that viewport
            // of the whole window, clip rectangles included.
            const ScreenRect vp = Screen::viewport();
            data->DisplayPos = ImVec2(-vp.x, -vp.y);
            data->DisplaySize = ImVec2(float(Screen::windowWidth()), float(Screen::windowHeight()));
            r->DrawLists(data);
        };
    }
    bridge.SetBackend(std::move(backend));
    return *r;
}

void GuiRendererGL::Uninstall(World& world) {
    auto& all = Instances();
    auto it = all.find(&world);
    if (it == all.end()) return;
    if (auto* bridge = world.GetSystem<ImGuiBridge>()) {
        bridge->SetBackend({});
        bridge->MakeCurrent();
    }
    all.erase(it);
    UIModelView::SetDrawHook(nullptr);
}

GuiRendererGL::GuiRendererGL(World& world) : world_(world) {}

GuiRendererGL::~GuiRendererGL() {
    if (drawing == this) drawing = nullptr;
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    for (auto& [sprite, tex] : textures_) glDeleteTextures(1, &tex.id);
    meshes_.clear();
    if (modelProgram_) glDeleteProgram(modelProgram_);
    if (listProgram_) glDeleteProgram(listProgram_);
    if (listVao_) glDeleteVertexArrays(1, &listVao_);
    if (listBuffers_[0]) glDeleteBuffers(2, listBuffers_);
}

static GLuint Link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, gl::kImGuiVersion, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, gl::kImGuiVersion, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Sets every piece of state the pass relies on and reads none back: a query
// of GL state waits for the GPU in a browser, and a dozen of them a frame
// were most of a frame's time there.
void GuiRendererGL::SetListState(const ImDrawData& data) {
    if (!listProgram_) {
        listProgram_ = Link(kListVertex, kListFragment);
        listProjection_ = glGetUniformLocation(listProgram_, "uProjection");
        glUseProgram(listProgram_);
        glUniform1i(glGetUniformLocation(listProgram_, "uTexture"), 0);
        glGenVertexArrays(1, &listVao_);
        glGenBuffers(2, listBuffers_);
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    const glm::mat4 projection(glm::vec4(2.f / (r - l), 0.f, 0.f, 0.f), glm::vec4(0.f, 2.f / (t - b), 0.f, 0.f),
                               glm::vec4(0.f, 0.f, -1.f, 0.f),
                               glm::vec4((r + l) / (l - r), (t + b) / (b - t), 0.f, 1.f));
    glViewport(0, 0, GLsizei(data.DisplaySize.x * data.FramebufferScale.x),
               GLsizei(data.DisplaySize.y * data.FramebufferScale.y));
    glUseProgram(listProgram_);
    glUniformMatrix4fv(listProjection_, 1, GL_FALSE, glm::value_ptr(projection));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(listVao_);
    glBindBuffer(GL_ARRAY_BUFFER, listBuffers_[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, listBuffers_[1]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
}

void GuiRendererGL::DrawLists(ImDrawData* data) {
    const float fbHeight = data->DisplaySize.y * data->FramebufferScale.y;
    if (data->DisplaySize.x <= 0.f || fbHeight <= 0.f) return;
    SetListState(*data);
    const ImVec2 at = data->DisplayPos, scale = data->FramebufferScale;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        unsigned pointedAt = ~0u;   // the vertex offset the attribute pointers start at
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                    SetListState(*data);
                    pointedAt = ~0u;
                } else {
                    cmd.UserCallback(list, &cmd);
                }
                continue;
            }
            const float x0 = (cmd.ClipRect.x - at.x) * scale.x, y0 = (cmd.ClipRect.y - at.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - at.x) * scale.x, y1 = (cmd.ClipRect.w - at.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // ES 3.0 has no base vertex: the attributes start at the command's first vertex instead.
            if (cmd.VtxOffset != pointedAt) {
                pointedAt = cmd.VtxOffset;
                const char* base = reinterpret_cast<const char*>(size_t(cmd.VtxOffset) * sizeof(ImDrawVert));
                constexpr GLsizei stride = sizeof(ImDrawVert);
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImDrawVert, pos));
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImDrawVert, uv));
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ImDrawVert, col));
            }
            glScissor(GLint(x0), GLint(fbHeight - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GuiRendererGL::DrawModelsHook(const UIModelView& view, const glm::vec4& clip) {
    if (drawing) drawing->DrawModels(view, clip);
}

const GuiRendererGL::MeshBuffers* GuiRendererGL::BuffersFor(const Mesh& mesh,
                                                            const std::shared_ptr<const Mesh>& owner) {
    auto& slot = meshes_[&mesh];
    if (slot && slot->owner.lock() == owner) return slot.get();
    slot = std::make_unique<MeshBuffers>();
    slot->owner = owner;
    struct Vertex {
        glm::vec3 p;
        glm::vec4 c;
    };
    std::vector<Vertex> vs(mesh.positions.size());
    for (size_t i = 0; i < vs.size(); ++i)
        vs[i] = {mesh.positions[i], i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.f)};
    glGenVertexArrays(1, &slot->vao);
    glBindVertexArray(slot->vao);
    glGenBuffers(1, &slot->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vs.size() * sizeof(Vertex)), vs.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &slot->ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4), mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, c)));
    slot->count = GLsizei(mesh.indices.size());
    return slot.get();
}

void GuiRendererGL::DrawModels(const UIModelView& view, const glm::vec4& clip) {
    if (!modelProgram_) modelProgram_ = Link(kModelVertex, kModelFragment);
    glUseProgram(modelProgram_);
    // The painter's clip (a mask over the carousel) holds for the models too;
    // the immediate-mode back end sets its scissor only for its own commands.
    const ScreenRect vp = Screen::viewport();
    const int windowH = Screen::windowHeight();
    glViewport(GLint(vp.x), GLint(float(windowH) - vp.y - vp.height), GLsizei(vp.width), GLsizei(vp.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(vp.x + clip.x), GLint(float(windowH) - vp.y - clip.w), GLsizei(std::max(0.f, clip.z - clip.x)),
              GLsizei(std::max(0.f, clip.w - clip.y)));
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);   // the models lie over the scene like the rest of the canvas
    glUniformMatrix4fv(glGetUniformLocation(modelProgram_, "uProjection"), 1, GL_FALSE,
                       glm::value_ptr(UIModelView::Projection()));
    glUniform3fv(glGetUniformLocation(modelProgram_, "uLight"), 1, glm::value_ptr(view.lightDirection));
    glUniform1f(glGetUniformLocation(modelProgram_, "uAmbient"), view.ambient);
    GLint model = glGetUniformLocation(modelProgram_, "uModel"), color = glGetUniformLocation(modelProgram_, "uColor");
    for (MeshRenderer* m : view.meshes()) {
        MeshPtr mesh = m->mesh();
        if (!mesh || mesh->indices.empty() || m->node().destroyDueInHierarchy()) continue;
        const MeshBuffers* b = BuffersFor(*mesh, mesh);
        glm::vec4 c = m->color;
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m->node().localToWorld()));
        glUniform4fv(color, 1, glm::value_ptr(c));
        glBindVertexArray(b->vao);
        if (m->useVertexColors) {
            glEnableVertexAttribArray(1);
        } else {
            glDisableVertexAttribArray(1);
            glVertexAttrib4f(1, 1.f, 1.f, 1.f, 1.f);
        }
        glDrawElements(GL_TRIANGLES, b->count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

void GuiRendererGL::UploadFonts() {
    ImFontAtlas* atlas = Font::Default().atlas();
    if (!atlas->IsBuilt()) return;   // asking for the pixels would bake a stand-in font
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
    if (!pixels || w <= 0 || h <= 0) return;
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Draw lists take the texture from the atlas of the font they draw with.
    atlas->SetTexID(reinterpret_cast<ImTextureID>(std::uintptr_t(fontTexture_)));
}

void* GuiRendererGL::TextureFor(const Sprite& s) {
    if (s.width <= 0 || s.height <= 0) return nullptr;
    auto known = textures_.find(&s);
    if (known != textures_.end() && known->second.id && known->second.width == s.width &&
        known->second.height == s.height)
        return reinterpret_cast<void*>(std::uintptr_t(known->second.id));
    // A lazy sprite is painted here, at its first draw.
    const std::vector<std::uint8_t>& pixels = s.Pixels();
    if (pixels.size() < size_t(s.width) * size_t(s.height) * 4) return nullptr;
    Texture& t = textures_[&s];
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    t.width = s.width;
    t.height = s.height;
    return reinterpret_cast<void*>(std::uintptr_t(t.id));
}

}   // namespace engine
