#include "engine/gui/ImGuiBridge.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "engine/gui/Font.h"
#include "engine/gui/Text.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {

ImGuiBridge& ImGuiBridge::Of(World& world) {
    if (auto* b = world.GetSystem<ImGuiBridge>()) return *b;
    return *world.AddSystem<ImGuiBridge>();
}

ImGuiBridge::~ImGuiBridge() {
    if (context_) ImGui::DestroyContext(context_);
}

void ImGuiBridge::MakeCurrent() const {
    if (context_) ImGui::SetCurrentContext(context_);
}

bool ImGuiBridge::IsOverWindow(const glm::vec2& p) const {
    ImGuiContext* c = external_ ? ImGui::GetCurrentContext() : context_;
    if (!c) return false;
    float k = c->IO.DisplaySize.x > 0.f && Screen::width() > 0 ? c->IO.DisplaySize.x / float(Screen::width()) : 1.f;
    for (ImGuiWindow* w : c->Windows) {
        if (!w->WasActive || w->Hidden || (w->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoInputs)))
            continue;
        if (w->Rect().Contains(ImVec2(p.x * k, p.y * k))) return true;
    }
    return false;
}

// Pointer 0 (the mouse) or the first touch drives the immediate-mode mouse.
// A press and release within one frame would be invisible to it, so the
// release then waits a frame.
void ImGuiBridge::FeedInput(World& world) {
    ImGuiIO& io = ImGui::GetIO();
    Input& input = Input::Of(world);
    if (releasePending_) {
        io.MouseDown[0] = false;
        releasePending_ = false;
    }
    bool sawDown = false;
    for (const PointerEvent& e : input.pointerEvents()) {
        // One pointer at a time: a second finger does not move the first one's drag.
        if (e.type == PointerEvent::Down && pointer_ < 0) pointer_ = e.id;
        if (e.id != pointer_ && !(pointer_ < 0 && e.type == PointerEvent::Move)) continue;
        io.MousePos = ImVec2(e.position.x, e.position.y);
        if (e.type == PointerEvent::Down) {
            io.MouseDown[0] = true;
            sawDown = true;
        } else if (e.type == PointerEvent::Up) {
            if (sawDown) releasePending_ = true;
            else io.MouseDown[0] = false;
            pointer_ = -1;
        }
    }
    for (const TextEvent& t : input.textEvents())
        if (t.type == TextEvent::Commit) io.AddInputCharactersUTF8(t.text.c_str());
}

void ImGuiBridge::BeginFrame(World& world) {
    Font& font = Font::Default();
    UIPainter::RequireTexts(world, font);
    if (font.Build() && backend_.fontsChanged) backend_.fontsChanged();
}

void ImGuiBridge::Draw(World& world) {
    // The window's renderer drives the frame on its own context: the canvases
    // paint themselves from inside its OnGUI pass.
    ImGuiContext* current = ImGui::GetCurrentContext();
    external_ = current && current != context_ && ImGui::GetIO().BackendPlatformName != nullptr;
    if (external_) return;
    Font& font = Font::Default();
    font.Build();   // a first frame, or characters required since BeginFrame
    if (!context_) {
        context_ = ImGui::CreateContext(font.atlas());
        ImGui::GetIO().IniFilename = nullptr;   // window places live in the behaviours, not in a file
        ImGui::GetIO().LogFilename = nullptr;
    }
    MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(Screen::width()), float(Screen::height()));
    io.DeltaTime = std::max(world.deltaTime(), 1e-4f);
    FeedInput(world);
    ImGui::NewFrame();
    world.CallOnGUI();
    PaintCanvases(world);   // when no canvas is active, nothing is painted anyway
    ImGui::Render();
    if (backend_.render) backend_.render(ImGui::GetDrawData());
}

namespace {
// The canvases are laid out in drawable pixels; a window's immediate-mode
// frame may count in window points (high-density screens).
float PixelsToDisplay() {
    float display = ImGui::GetIO().DisplaySize.x;
    return display > 0.f && Screen::width() > 0 ? display / float(Screen::width()) : 1.f;
}
}   // namespace

void ImGuiBridge::PaintCanvases(World& world) {
    if (paintedFrame_ == world.frameCount() || !ImGui::GetCurrentContext()) return;
    paintedFrame_ = world.frameCount();
    UIPainter::Paint(world, *ImGui::GetBackgroundDrawList(), backend_.textures, PixelsToDisplay());
}

void ImGuiBridge::RichLabel(const std::string& text, float defaultSize, const glm::vec4& color) {
    Font& font = Font::Default();
    font.Require(text);
    bool first = true;
    for (const TextRun& run : Text::ParseRichText(text, defaultSize, color)) {
        ImFont* f = font.FontFor(run.fontSize);
        if (!f) continue;
        if (!first) ImGui::SameLine(0.f, 0.f);
        first = false;
        ImGui::PushFont(f);
        ImGui::SetWindowFontScale(run.fontSize / f->FontSize);
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(run.color.r, run.color.g, run.color.b, run.color.a));
        ImGui::TextUnformatted(run.text.data(), run.text.data() + run.text.size());
        ImGui::PopStyleColor();
        ImGui::SetWindowFontScale(1.f);
        ImGui::PopFont();
    }
}

}   // namespace engine
