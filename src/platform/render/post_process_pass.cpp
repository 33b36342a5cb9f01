/*
 * Redirects a frame into an offscreen target and then grades that picture into the window with one
 * fragment shader. Init builds the program once; each graded frame calls Begin, draws the scene,
 * then calls End with the look and the window's viewport. A failed resize is remembered, so later
 * Begin calls return false at once and leave the current framebuffer alone.
 */
#include "platform/render/post_process_pass.h"

#include <epoxy/gl.h>

#include "platform/log/debug.h"
#include "platform/render/game_window.h"
#include "platform/render/gl_program.h"

namespace platform {
namespace {

// Vertex ids 0, 1 and 2 give corners (0,0), (2,0) and (0,2), so clip positions (-1,-1), (3,-1) and
// (-1,3): one triangle covers the view without a vertex buffer.
const char* const kGradeVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uGrade holds saturation, exposure and contrast in that order. Exposure counts in stops (1
// doubles the colour), contrast pivots on 0.5, and the vignette comes last so the filter does not
// tint it.
const char* const kGradeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec3 uGrade;
uniform vec3 uFilter;
uniform vec4 uVignette;
out vec4 fragColor;
void main() {
    vec3 color = texture(uScene, vUv).rgb * exp2(uGrade.y);
    color = (color - 0.5) * uGrade.z + 0.5;
    float grey = dot(color, vec3(0.3, 0.59, 0.11));
    color = mix(vec3(grey), color, uGrade.x) * uFilter;
    float edge = smoothstep(0.25, 0.85, length(vUv - 0.5) * 1.41421);
    color = mix(color, uVignette.rgb, clamp(edge * uVignette.a, 0.0, 1.0));
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

}  // namespace

bool PostProcessPass::Init() {
    _program = gl::BuildProgram("grade", kGradeVertex, kGradeFragment);
    if (!_program) return false;
    glGenVertexArrays(1, &_vao);
    return true;
}

void PostProcessPass::Shutdown() {
    _target.Destroy();
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
    _vao = _program = 0;
}

bool PostProcessPass::IsNeutral(const PostProcessLook& look) {
    const Color& f = look.colorFilter;
    return look.saturation == 1 && look.exposure == 0 && look.contrast == 1 && f.r == 1 && f.g == 1 &&
           f.b == 1 && look.vignetteIntensity <= 0;
}

bool PostProcessPass::Begin(int width, int height) {
    if (!_program || _failed) return false;
    if (!_target.Resize(width, height, "post-processing")) {
        _failed = true;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _target.framebuffer);
    // The window's scissor rectangle would otherwise clip the offscreen picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    return true;
}

void PostProcessPass::End(const PostProcessLook& look, const Viewport& viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _target.color);
    glUniform1i(glGetUniformLocation(_program, "uScene"), 0);
    glUniform3f(glGetUniformLocation(_program, "uGrade"), look.saturation, look.exposure, look.contrast);
    glUniform3f(glGetUniformLocation(_program, "uFilter"), look.colorFilter.r, look.colorFilter.g,
                look.colorFilter.b);
    glUniform4f(glGetUniformLocation(_program, "uVignette"), look.vignetteColor.r, look.vignetteColor.g,
                look.vignetteColor.b, look.vignetteIntensity);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace platform
