/*
 * Builds shader programs from source for desktop GL or GL ES, and manages a growing stream buffer
 * and an offscreen colour and depth target. Everything here needs a current GL context. Failures
 * are logged and come back as program 0 or false, with the GL objects made so far deleted. The
 * Destroy methods zero their fields, so calling them twice does no harm.
 */
#include "platform/render/gl_program.h"

#include <string>
#include <type_traits>

#include <epoxy/gl.h>

#include "platform/log/debug.h"

namespace platform::gl {

// Each alias must be the very GL type, not merely one of the same size, or the build stops here.
static_assert(std::is_same_v<Name, GLuint> && std::is_same_v<Enum, GLenum> &&
              std::is_same_v<Size, GLsizeiptr>);
static_assert(std::is_same_v<std::int32_t, GLsizei>, "scene_renderer.h keeps vertex counts as std::int32_t");

namespace {

// GLSL wants the version before all other code, so Compile passes this as the first string and
// shader sources must not bring their own. ES fragment shaders have no default precision for float
// or sampler2DShadow.
const char* VersionLine() {
    return IsEmbeddedContext() ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                               : "#version 330 core\n";
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    const char* sources[] = {VersionLine(), source};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    Debug::LogError(std::string("Shader '") + name + "' did not compile: " + log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool IsEmbeddedContext() {
    return !epoxy_is_desktop_gl();
}

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so errors in both are logged in one run.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    Debug::LogError(std::string("Shader '") + name + "' did not link: " + log);
    glDeleteProgram(program);
    return 0;
}

void StreamBuffer::Create(GLenum target, GLsizeiptr bytes) {
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, bytes, nullptr, GL_STREAM_DRAW);
    capacity = bytes;
}

void StreamBuffer::Upload(GLenum target, const void* data, GLsizeiptr bytes) {
    glBindBuffer(target, buffer);
    // Doubling starts from the size given to Create, which must not be zero: 10000 bytes into a
    // capacity of 4096 gives 8192, then 16384.
    if (bytes > capacity) {
        while (capacity < bytes) capacity *= 2;
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the previous frame's draws.
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, bytes, data);
}

void StreamBuffer::Destroy() {
    if (buffer) glDeleteBuffers(1, &buffer);
    buffer = 0;
    capacity = 0;
}

bool RenderTarget::Resize(int newWidth, int newHeight, const char* name) {
    if (framebuffer && newWidth == width && newHeight == height) return true;
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, newWidth, newHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter reads mipmaps; with only level 0 present, the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, newWidth, newHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the default framebuffer bound, so the caller must bind the target before drawing into
    // it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Destroy also zeroes the names and sizes, so the next Resize starts afresh and does not take
    // the early return.
    if (!complete) {
        Debug::LogWarning(std::string("The ") + name + " target cannot be drawn into on this GL context");
        Destroy();
        return false;
    }
    width = newWidth;
    height = newHeight;
    return true;
}

void RenderTarget::Destroy() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
    width = height = 0;
}

}  // namespace platform::gl
