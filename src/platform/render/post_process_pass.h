// PostProcessPass: applies the camera's post-processing look (saturation, exposure, contrast, a
// colour filter and a vignette) as one full-screen pass. While a look is active the scene is drawn
// into an offscreen target of the viewport's size (kept between frames, remade when the size
// changes), then graded into the window; the neutral look skips all of it.
#pragma once

#include "platform/camera/post_process_volume.h"
#include "platform/render/gl_program.h"

namespace platform {

struct Viewport;

class PostProcessPass {
public:
    bool Init();
    void Shutdown();
    static bool IsNeutral(const PostProcessLook& look);
    // Binds the offscreen target; false (drawing stays on the window) when it cannot be made.
    bool Begin(int width, int height);
    // Grades the offscreen picture into the window's viewport.
    void End(const PostProcessLook& look, const Viewport& viewport);

private:
    gl::Name _program = 0;
    gl::Name _vao = 0;
    gl::RenderTarget _target;
    // Warned once that the target cannot be made.
    bool _failed = false;
};

}  // namespace platform
