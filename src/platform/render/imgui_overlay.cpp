/*
 * Draws the queued ImmediateGui labels as one Dear ImGui frame on the foreground draw list. Init
 * sets _ready once the context and both back ends are up, and Draw and Shutdown do nothing without
 * it. Draw scales label rects from drawable pixels to ImGui's window points and shifts them into
 * the game's viewport.
 */
#include "platform/render/imgui_overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "platform/log/debug.h"
#include "platform/render/game_window.h"
#include "platform/render/gl_program.h"
#include "platform/ui/immediate_gui.h"

namespace platform {

bool ImGuiOverlay::Init(GameWindow& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // A null name keeps ImGui from reading or writing its settings file.
    ImGui::GetIO().IniFilename = nullptr;
    const char* version = gl::IsEmbeddedContext() ? "#version 300 es" : "#version 330 core";
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init(version)) {
        Debug::LogWarning("The developer overlay cannot start; its labels are not shown");
        ImGui::DestroyContext();
        return false;
    }
    _ready = true;
    return true;
}

void ImGuiOverlay::Shutdown() {
    if (!_ready) return;
    // The back ends keep their state in the ImGui context, so they go first.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _ready = false;
}

void ImGuiOverlay::Draw(GameWindow& window) {
    // Reset before the early return, so a frame without labels reports 0.
    _drawCalls = 0;
    if (!_ready || ImmediateGui::count() == 0) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    // ImGui works in window points from the top left; the game area may be letterboxed inside.
    int windowWidth = 1, drawableWidth = 1, unused = 0;
    SDL_GetWindowSize(window.sdlWindow(), &windowWidth, &unused);
    SDL_GL_GetDrawableSize(window.sdlWindow(), &drawableWidth, &unused);
    // Points per drawable pixel: a 1280-point window with 2560 drawable pixels gives 0.5.
    const float points = static_cast<float>(windowWidth) / static_cast<float>(drawableWidth);
    const Viewport& viewport = window.viewport();
    const float left = static_cast<float>(viewport.x) * points;
    // The viewport's y counts from the bottom: 1080 - 60 - 960 puts the top edge 60 pixels down.
    const float top = static_cast<float>(window.drawableHeight() - viewport.y - viewport.height) * points;
    const std::vector<GuiLabel>& labels = ImmediateGui::labels();
    for (int i = 0; i < ImmediateGui::count(); ++i) {
        const GuiLabel& label = labels[static_cast<std::size_t>(i)];
        ImU32 color = ImGui::ColorConvertFloat4ToU32(
            ImVec4(label.color.r, label.color.g, label.color.b, label.color.a));
        draw->AddText(nullptr, static_cast<float>(label.fontSize) * points,
                      ImVec2(left + label.rect.x * points, top + label.rect.y * points), color,
                      label.text.c_str());
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ++_drawCalls;
}

}  // namespace platform
