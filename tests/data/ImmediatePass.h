#pragma once
// A headless immediate-mode pass for tests: one frame of the immediate-mode
// core around the world's OnGUI calls, fed with a mouse the test moves. No
// GL: the draw lists are built and dropped.
#include <imgui.h>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace data_test {

class ImmediatePass {
public:
    ImmediatePass() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    }
    ~ImmediatePass() { ImGui::DestroyContext(context_); }
    ImmediatePass(const ImmediatePass&) = delete;
    ImmediatePass& operator=(const ImmediatePass&) = delete;

    // One world frame, then one immediate-mode pass with the mouse as given.
    void Frame(engine::World& world, glm::vec2 mouse, bool down) {
        world.Frame(1.f / 60.f);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(float(engine::Screen::width()), float(engine::Screen::height()));
        io.DeltaTime = 1.f / 60.f;
        io.MousePos = ImVec2(mouse.x, mouse.y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        world.CallOnGUI();
        ImGui::Render();
    }
    void Idle(engine::World& world, int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame(world, {-1.f, -1.f}, false);
    }
    // Hover, press, release: what a click needs to register.
    void Click(engine::World& world, glm::vec2 at) {
        Frame(world, at, false);
        Frame(world, at, true);
        Frame(world, at, false);
    }
    void Drag(engine::World& world, glm::vec2 from, glm::vec2 to, int steps = 4) {
        Frame(world, from, false);
        Frame(world, from, true);
        for (int i = 1; i <= steps; ++i) Frame(world, from + (to - from) * (float(i) / float(steps)), true);
        Frame(world, to, false);
    }

private:
    ImGuiContext* context_;
};

}  // namespace data_test
