#include "data/DebugerGUI.h"

#include <algorithm>
#include <sstream>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/World.h"
#include "engine/gui/Font.h"
#include "engine/gui/ImGuiBridge.h"

const std::map<engine::LogLevel, glm::vec4> DebugerGUI::logTypeColors = {
    {engine::LogLevel::Error, {1.f, 0.f, 0.f, 1.f}},
    {engine::LogLevel::Assert, {1.f, 1.f, 1.f, 1.f}},
    {engine::LogLevel::Warning, {1.f, 235.f / 255.f, 4.f / 255.f, 1.f}},
    {engine::LogLevel::Info, {0.f, 1.f, 0.f, 1.f}},
    {engine::LogLevel::Exception, {1.f, 0.f, 1.f, 1.f}},
};
const DebugerGUI::LabelWithTooltip DebugerGUI::clearLabel{"Clear", "清空打印信息."};
const DebugerGUI::LabelWithTooltip DebugerGUI::colseLabel{"Close", "关闭打印面板."};
const DebugerGUI::LabelWithTooltip DebugerGUI::collapseLabel{"Collapse", "隐藏重复信息."};

namespace {
constexpr float kToolbarHeight = 40.f;
const glm::vec4 kToolbarTint{1.f, 0.f, 1.f, 1.f};

engine::ScreenRect LastItemRect() {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

ImVec4 Tinted(ImGuiCol col) {
    ImVec4 c = ImGui::GetStyleColorVec4(col);
    return {c.x * kToolbarTint.r, c.y * kToolbarTint.g, c.z * kToolbarTint.b, c.w * kToolbarTint.a};
}

// The pass runs inside the immediate-mode frame that the UI's bridge opens;
// without one (headless, nothing drawing) there is nothing to draw into.
bool InImmediateFrame() {
    ImGuiContext* g = ImGui::GetCurrentContext();
    return g && g->WithinFrameScope;
}
}   // namespace

DebugerGUI::DebugerGUI()
    : windowRect{float(margin), float(margin), float(engine::Screen::width() - 2 * margin),
                 float(engine::Screen::height() - 2 * margin)} {}

std::string DebugerGUI::WrapSize(const std::string& text, float size) {
    std::ostringstream out;
    out << "<size=" << size << ">" << text << "</size>";
    return out.str();
}

void DebugerGUI::OnEnable() {
    callbackId_ = engine::Log::AddCallback([this](const std::string& message, const std::string& stackTrace,
                                                  engine::LogLevel type) { HandleLog(message, stackTrace, type); });
}

void DebugerGUI::OnDisable() {
    engine::Log::RemoveCallback(callbackId_);
    callbackId_ = 0;
}

void DebugerGUI::Start() {
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    shakeDetectionThreshold *= shakeDetectionThreshold;
    lowPassValue = engine::Input::Of(world()).acceleration();
}

void DebugerGUI::Update() {
    engine::Input& input = engine::Input::Of(world());
    if (input.GetKeyDown(toggleKey)) visible = !visible;

    glm::vec3 acceleration = input.acceleration();
    lowPassValue += (acceleration - lowPassValue) * std::clamp(lowPassFilterFactor, 0.f, 1.f);
    glm::vec3 jump = acceleration - lowPassValue;
    // A shake only opens: a tester shaking to look must not shut the window again.
    if (shakeToOpen && glm::dot(jump, jump) >= shakeDetectionThreshold) visible = true;
}

void DebugerGUI::HandleLog(const std::string& message, const std::string& stackTrace, engine::LogLevel type) {
    logs.push_back({WrapSize(message, FontSize), WrapSize(stackTrace, FontSize), type});
    TrimExcessLogs();
}

void DebugerGUI::TrimExcessLogs() {
    if (!restrictLogCount || maxLogs < 0 || logs.size() <= size_t(maxLogs)) return;
    logs.erase(logs.begin(), logs.begin() + std::ptrdiff_t(logs.size() - size_t(maxLogs)));
}

bool DebugerGUI::IsShown(size_t index) const {
    return !(collapse && index > 0 && index < logs.size() && logs[index].message == logs[index - 1].message);
}

// --- immediate-mode pass --------------------------------------------------------

void DebugerGUI::OnGUI() {
    if (!visible || !InImmediateFrame()) return;
    RequireFixedTexts();
    ImGui::SetNextWindowPos({windowRect.x, windowRect.y}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({windowRect.width, windowRect.height}, ImGuiCond_Always);
    const std::string label = std::string(windowTitle) + "##" + std::to_string(windowId);
    // The window moves only by its own title strip (DragByTitleBar), so a drag
    // across the list scrolls instead of carrying the window away.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin(label.c_str(), nullptr, flags)) DrawConsoleWindow();
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    windowRect = {pos.x, pos.y, size.x, size.y};
    DragByTitleBar();
    ImGui::End();
}

// The atlas bakes only the characters asked for; the title's Chinese and the
// tooltips are not in any canvas text.
void DebugerGUI::RequireFixedTexts() {
    engine::Font& font = engine::Font::Default();
    for (const char* text : {windowTitle, stackLabel, clearLabel.tooltip, colseLabel.tooltip, collapseLabel.tooltip})
        font.Require(text);
}

void DebugerGUI::DrawConsoleWindow() {
    DrawLogsList();
    DrawToolbar();
}

void DebugerGUI::DrawLogsList() {
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, ScrollbarSize);
    const float reserve = kToolbarHeight + ImGui::GetStyle().ItemSpacing.y;
    ImGui::BeginChild("logs", ImVec2(0.f, -reserve), false, ImGuiWindowFlags_AlwaysVerticalScrollbar);
    for (size_t i = 0; i < logs.size(); ++i) {
        if (!IsShown(i)) continue;
        auto colour = logTypeColors.find(logs[i].type);
        glm::vec4 c = colour != logTypeColors.end() ? colour->second : glm::vec4(1.f);
        DrawLabel(logs[i].message, c);
        if (StackLog) DrawLabel(logs[i].stackTrace, c);
    }
    scrollPosition = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

// The entries carry the size tags they were wrapped in; the bridge's label
// draws each run at its own size, in the level's colour unless a colour tag
// says otherwise.
void DebugerGUI::DrawLabel(const std::string& richText, const glm::vec4& color) {
    ImGui::PushTextWrapPos(0.f);
    engine::ImGuiBridge::RichLabel(richText, FontSize, color);
    ImGui::PopTextWrapPos();
}

void DebugerGUI::DrawToolbar() {
    // The list's magenta tint stays on for the toolbar drawn after it.
    const ImGuiCol tinted[] = {ImGuiCol_Button,  ImGuiCol_ButtonHovered,  ImGuiCol_ButtonActive,
                               ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive};
    for (ImGuiCol col : tinted) ImGui::PushStyleColor(col, Tinted(col));
    const float padY = std::max(0.f, (kToolbarHeight - ImGui::GetFontSize()) * 0.5f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, padY));

    auto tooltip = [](const char* text) {
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
    };
    if (ImGui::Button(clearLabel.text, ImVec2(0.f, kToolbarHeight))) logs.clear();
    toolbarRects_.clear = LastItemRect();
    tooltip(clearLabel.tooltip);
    ImGui::SameLine();
    if (ImGui::Button(stackLabel, ImVec2(0.f, kToolbarHeight))) StackLog = !StackLog;
    toolbarRects_.stack = LastItemRect();
    ImGui::SameLine();
    if (ImGui::Button(colseLabel.text, ImVec2(0.f, kToolbarHeight))) visible = false;
    toolbarRects_.close = LastItemRect();
    tooltip(colseLabel.tooltip);
    ImGui::SameLine();
    ImGui::Checkbox(collapseLabel.text, &collapse);
    toolbarRects_.collapse = LastItemRect();
    tooltip(collapseLabel.tooltip);

    ImGui::PopStyleVar();
    ImGui::PopStyleColor(int(std::size(tinted)));
}

// The window keeps the point where the strip was grabbed under the pointer;
// following the pointer's position rather than its per-frame movement keeps
// a touch that lands far from the last one from throwing the window away.
void DebugerGUI::DragByTitleBar() {
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 pointer{io.MousePos.x, io.MousePos.y};
    const engine::ScreenRect bar{windowRect.x + titleBarRect.x, windowRect.y + titleBarRect.y, titleBarRect.width,
                                 titleBarRect.height};
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && bar.Contains(pointer) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows)) {
        dragging_ = true;
        grabOffset_ = pointer - glm::vec2(windowRect.x, windowRect.y);
    }
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) dragging_ = false;
    if (dragging_) {
        windowRect.x = pointer.x - grabOffset_.x;
        windowRect.y = pointer.y - grabOffset_.y;
    }
}
