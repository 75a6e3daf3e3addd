#include "engine/gui/gl/GuiRendererGL.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/Font.h"
#include "engine/gui/ImGuiBridge.h"

namespace engine {

namespace {
// One back end per world, owned here so the bridge's callbacks outlive nothing.
std::unordered_map<World*, std::unique_ptr<GuiRendererGL>>& Instances() {
    static std::unordered_map<World*, std::unique_ptr<GuiRendererGL>> instances;
    return instances;
}
}  // namespace

GuiRendererGL& GuiRendererGL::Install(World& world, const std::string& glslVersion) {
    auto& all = Instances();
    if (auto it = all.find(&world); it != all.end()) return *it->second;
    auto* r = new GuiRendererGL(world);
    all[&world].reset(r);
    ImGuiBridge& bridge = ImGuiBridge::Of(world);
    // The first pass creates the context; the back end binds to it then.
    bridge.SetBackend({
        [r, glslVersion, &bridge](ImDrawData* data) {
            bridge.MakeCurrent();
            if (!r->initialised_) {
                r->initialised_ = ImGui_ImplOpenGL3_Init(glslVersion.c_str());
                if (!r->initialised_) Log::Error("[GuiRendererGL] the immediate-mode GL back end did not start");
            }
            if (!r->initialised_) return;
            ImGui_ImplOpenGL3_NewFrame();   // makes its shaders, buffers and the font texture on first use
            ImGui_ImplOpenGL3_RenderDrawData(data);
        },
        [r](const Sprite& s) { return r->TextureFor(s); },
        [r] {
            if (r->initialised_) r->UploadFonts();
        },
    });
    return *r;
}

void GuiRendererGL::Uninstall(World& world) {
    auto& all = Instances();
    auto it = all.find(&world);
    if (it == all.end()) return;
    if (auto* bridge = world.GetSystem<ImGuiBridge>()) {
        bridge->SetBackend({});
        bridge->MakeCurrent();
        if (it->second->initialised_) ImGui_ImplOpenGL3_Shutdown();
        it->second->initialised_ = false;
    }
    all.erase(it);
}

GuiRendererGL::GuiRendererGL(World& world) : world_(world) {}

GuiRendererGL::~GuiRendererGL() {
    for (auto& [sprite, tex] : textures_) glDeleteTextures(1, &tex.id);
}

void GuiRendererGL::UploadFonts() {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void* GuiRendererGL::TextureFor(const Sprite& s) {
    if (s.width <= 0 || s.height <= 0 || s.rgba.size() < size_t(s.width) * size_t(s.height) * 4) return nullptr;
    Texture& t = textures_[&s];
    if (t.id && t.width == s.width && t.height == s.height) return reinterpret_cast<void*>(std::uintptr_t(t.id));
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
    t.width = s.width;
    t.height = s.height;
    return reinterpret_cast<void*>(std::uintptr_t(t.id));
}

}  // namespace engine
