#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace silkline {

struct Matrix4;

// A linked GLSL program. Uniform locations are looked up once and remembered. Needs a current
// OpenGL 3.3 core context, as every type of this module does.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` holds the driver's log and the program is unusable.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string* error);
    bool IsValid() const { return id_ != 0; }
    void Use() const;

    int Location(const char* name);
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, float x, float y);
    void Set(const char* name, float x, float y, float z);
    void Set(const char* name, float x, float y, float z, float w);
    void Set(const char* name, const Matrix4& matrix);
    // The upper left 3 x 3 of the matrix.
    void SetMatrix3(const char* name, const Matrix4& matrix);

private:
    unsigned int id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace silkline
