#pragma once
// The testers' log console: while enabled it keeps every line of the platform
// log; the back-quote key (or a shake of the phone) opens an immediate-mode
// window listing them in their level's colour, with buttons to clear the list,
// switch stack traces, close the window and hide repeated lines.
// Everything but OnGUI is plain data, so the console's rules run headless;
// OnGUI draws with the immediate-mode core, which needs no GL either (the
// window's back end renders what it leaves behind).
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

class DebugerGUI : public engine::Behaviour {
public:
    struct Log {
        std::string message;      // wrapped in the size tags
        std::string stackTrace;   // wrapped in the size tags
        engine::LogLevel type = engine::LogLevel::Info;
    };
    struct LabelWithTooltip {
        const char* text;
        const char* tooltip;
    };

    engine::Key toggleKey = engine::Key::BackQuote;
    bool StackLog = true;
    bool restrictLogCount = false;
    bool shakeToOpen = true;
    float FontSize = 30.f;
    float ScrollbarSize = 50.f;
    float shakeAcceleration = 0.f;   // kept for the scene; nothing reads it
    float accelerometerUpdateInterval = 1.f / 60.f;
    float lowPassKernelWidthInSeconds = 1.f;
    float shakeDetectionThreshold = 2.f;   // squared at Start
    float lowPassFilterFactor = 0.f;
    glm::vec3 lowPassValue{0.f};
    int maxLogs = 1000;
    std::vector<Log> logs;   // oldest first
    glm::vec2 scrollPosition{0.f};
    bool visible = false;
    bool collapse = false;

    static const std::map<engine::LogLevel, glm::vec4> logTypeColors;
    static constexpr const char* windowTitle = "Debug（打印日志）";
    static constexpr int margin = 20;
    static constexpr int windowId = 666;
    static const LabelWithTooltip clearLabel;
    static const LabelWithTooltip colseLabel;
    static const LabelWithTooltip collapseLabel;
    static constexpr const char* stackLabel = "Stack开关";

    engine::ScreenRect titleBarRect{0.f, 0.f, 10000.f, 20.f};   // relative to the window
    engine::ScreenRect windowRect;                              // kept between passes, so a dropped window stays

    DebugerGUI();

    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogLevel type);
    bool IsShown(size_t index) const;                                   // false for a repeat hidden by collapse
    static std::string WrapSize(const std::string& text, float size);   // "<size=30>text</size>"

    // Where the last pass drew the toolbar controls (screen pixels), for tests
    // and automation that press them like a mouse would.
    struct ToolbarRects {
        engine::ScreenRect clear, stack, close, collapse;
    };
    const ToolbarRects& toolbarRects() const { return toolbarRects_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    void TrimExcessLogs();
    void DrawConsoleWindow();
    void DrawLogsList();
    void DrawToolbar();
    void DrawLabel(const std::string& richText, const glm::vec4& color);
    void DragByTitleBar();
    static void RequireFixedTexts();

    int callbackId_ = 0;
    bool dragging_ = false;
    glm::vec2 grabOffset_{0.f};
    ToolbarRects toolbarRects_;
};
