/*
 * Turns pairs of GLSL sources into linked programs and streams changing data into growable GL
 * buffers. BuildProgram compiles both stages through Compile, links them and hands the caller a
 * program to own; on failure it logs the driver's message, deletes what it made and returns 0. A
 * StreamBuffer needs Create before Upload, because growth starts from the capacity set there.
 */
#include "platform/render/gl_program.h"

#include <string>

#include "platform/log/debug.h"

namespace platform::gl {
namespace {

const char* VersionLine() {
    return IsEmbeddedContext() ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                               : "#version 330 core\n";
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    // GL joins the strings in order. The version directive has to precede all other code, so the
    // sources passed in must not carry their own.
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
    // Both stages have been tried by now, so one build reports the errors of both.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only flagged here and goes away with the program, so nothing else has
    // to track it.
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
    // A capacity of 1000 asked for 2500 bytes doubles to 4000. Either branch replaces the storage,
    // so earlier contents are lost.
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

}  // namespace platform::gl
