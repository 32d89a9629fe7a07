/*
 * Compiles a vertex and a fragment shader, links them into a program and sets its uniforms by
 * name. Build must succeed before anything else is useful, and Use must come before the Set calls,
 * since glUniform writes to the program in use, not to the one this object holds. Locations go
 * through a map that belongs to the current link.
 */
#include "platform/opengl/GlProgram.h"

#include <epoxy/gl.h>

#include <array>
#include <string>

#include "platform/render/Matrix4.h"

namespace silkline {

namespace {

// Returns 0 on failure, with nothing left to delete; otherwise the caller owns the shader.
GLuint Compile(GLenum kind, std::string_view source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    // A string_view need not end in a null character, so the length is passed along.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so it reads as an empty string if the driver writes no log; longer logs are
        // cut to fit.
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error)
            *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string* error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes when the program does, so both
    // the success and failure paths below have just the program to care for.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    // The earlier program is replaced only now, after a good link, so a failed Build leaves it in
    // place.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    // A new program may place its uniforms elsewhere.
    locations_.clear();
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

// A name the linker did not keep gives -1, which is remembered too; glUniform silently ignores
// that location.
int GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(id_, name);
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}

void GlProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}

void GlProgram::Set(const char* name, float x, float y) {
    glUniform2f(Location(name), x, y);
}

void GlProgram::Set(const char* name, float x, float y, float z) {
    glUniform3f(Location(name), x, y, z);
}

void GlProgram::Set(const char* name, float x, float y, float z, float w) {
    glUniform4f(Location(name), x, y, z, w);
}

void GlProgram::Set(const char* name, const Matrix4& matrix) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, matrix.m.data());
}

void GlProgram::SetMatrix3(const char* name, const Matrix4& matrix) {
    // Takes the first three of every four values, skipping indices 3, 7 and 11, and leaves out the
    // last four. The order stays as GL reads it, column by column.
    const std::array<float, 9> m3{matrix.m[0], matrix.m[1], matrix.m[2], matrix.m[4], matrix.m[5],
                                  matrix.m[6], matrix.m[8], matrix.m[9], matrix.m[10]};
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, m3.data());
}

}  // namespace silkline
