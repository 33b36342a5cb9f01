// ImGuiOverlay: draws the frame's ImmediateGui labels over everything through Dear ImGui (its SDL
// and OpenGL 3 back ends), in the window's game area. Frames without labels cost nothing.
#pragma once

namespace platform {

class GameWindow;

class ImGuiOverlay {
public:
    bool Init(GameWindow& window);
    void Shutdown();
    void Draw(GameWindow& window);
    int drawCalls() const { return _drawCalls; }

private:
    bool _ready = false;
    int _drawCalls = 0;
};

}  // namespace platform
