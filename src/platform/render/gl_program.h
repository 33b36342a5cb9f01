// Shader programs and GL buffers for the renderer. Shader sources are written once in the common
// subset of GLSL 3.30 core and GLSL ES 3.00; the version line is chosen when the program is built,
// from the context's kind. Only render/ implementation files include this header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::gl {

// GL's object names, enumerations and buffer sizes as plain integers, so that GL itself stays in
// the render/ implementation files (gl_program.cpp checks that they are GL's own types).
using Name = std::uint32_t;
using Enum = std::uint32_t;
using Size = std::ptrdiff_t;

// Whether the current context is OpenGL ES (decides the shaders' version line).
bool IsEmbeddedContext();

// Compiles and links; 0 and an error log naming `name` when either stage fails.
Name BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// A vertex buffer that keeps its capacity and grows (doubling) only when a frame needs more.
struct StreamBuffer {
    Name buffer = 0;
    Size capacity = 0;

    void Create(Enum target, Size bytes);
    // Uploads `bytes` from `data`, growing first when needed; leaves the buffer bound to `target`.
    void Upload(Enum target, const void* data, Size bytes);
    void Destroy();
};

// A colour texture (RGBA8) with a depth buffer to draw into, kept between frames.
struct RenderTarget {
    Name framebuffer = 0;
    Name color = 0;
    Name depth = 0;
    int width = 0;
    int height = 0;

    // Makes the storage width x height (kept when it already is); false, with a log line naming
    // `name`, when the context cannot draw into it.
    bool Resize(int width, int height, const char* name);
    void Destroy();
};

}  // namespace platform::gl
