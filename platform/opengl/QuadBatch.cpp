/*
 * Gathers triangles in a list on the CPU and sends them to OpenGL in one draw call when the
 * texture or blend mode changes, the list is full or the pass ends. A pass is Begin or
 * BeginPixels, then state changes and shapes in whatever order, then End. Rect is built on Quad
 * and Quad on Triangle, which does the appending. One texture and one blend mode hold for the
 * whole pending list, so the setters flush before they change either.
 */
#include "platform/opengl/QuadBatch.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "platform/core/Log.h"
#include "platform/opengl/GlBlend.h"
#include "platform/opengl/GlVertexLayout.h"

namespace silkline {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColour;
out vec3 vPosition;
void main() {
    vUv = aUv;
    vColour = aColour;
    vPosition = aPosition;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// After the version line and the fog's part.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec3 vPosition;
uniform sampler2D uTexture;
uniform int uAdditive;
out vec4 outColour;
void main() {
    vec4 colour = texture(uTexture, vUv) * vColour;
    colour.rgb = Fogged(colour.rgb, vPosition, uAdditive != 0);
    outColour = colour;
}
)";

// Flushing this often keeps the buffer small without costing many draw calls.
constexpr size_t kMaxVertices = 6 * 4096;

}  // namespace

QuadBatch::QuadBatch() {
    std::string error;
    if (!program_.Build(kVertex, std::string("#version 330 core\n") + GlFog::kGlsl + kFragment,
                        &error)) {
        Log::Error("The 2D shader could not be built: " + error);
        // With no program the GL names stay 0: Flush then throws its vertices away and the
        // destructor has nothing to delete.
        return;
    }
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The order gives locations 0, 1 and 2 of the vertex shader: position, texture coordinates,
    // colour.
    GlVertexLayout::Apply(
        sizeof(Vertex),
        {{3, offsetof(Vertex, x)}, {2, offsetof(Vertex, u)}, {4, offsetof(Vertex, r)}});
    vertices_.reserve(kMaxVertices);
}

QuadBatch::~QuadBatch() {
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// Vertices left from an unfinished pass are dropped, not drawn. Blend mode and texture are reset
// too, so both have to be chosen after this call.
void QuadBatch::Begin(const Matrix4& matrix, const GlFog& fog) {
    vertices_.clear();
    program_.Use();
    program_.Set("uMatrix", matrix);
    program_.Set("uTexture", 0);
    fog.Set(program_);
    additive_ = false;
    texture_ = 0;
}

void QuadBatch::BeginPixels(int width, int height) {
    // Passing the height before 0 makes y grow downwards.
    Begin(Matrix4::Orthographic(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f,
                                -1.0f, 1.0f));
}

void QuadBatch::End() {
    Flush();
    glBindVertexArray(0);
}

void QuadBatch::SetAdditive(bool additive) {
    if (additive == additive_) return;
    Flush();
    additive_ = additive;
}

void QuadBatch::SetTexture(unsigned int texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void QuadBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    // Room is made before the first vertex goes in, so a triangle is never split between two
    // draws.
    if (vertices_.size() + 3 > kMaxVertices) Flush();
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void QuadBatch::Quad(const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomRight,
                     const Vertex& bottomLeft) {
    // Both triangles share the diagonal from top left to bottom right and turn the same way.
    Triangle(topLeft, topRight, bottomRight);
    Triangle(topLeft, bottomRight, bottomLeft);
}

void QuadBatch::Rect(float x0, float y0, float x1, float y1, const Colour& c, float u0, float v0,
                     float u1, float v1) {
    Quad({x0, y0, 0, u0, v0, c.r, c.g, c.b, c.a}, {x1, y0, 0, u1, v0, c.r, c.g, c.b, c.a},
         {x1, y1, 0, u1, v1, c.r, c.g, c.b, c.a}, {x0, y1, 0, u0, v1, c.r, c.g, c.b, c.a});
}

void QuadBatch::Flush() {
    // An empty list returns early, so the setters and End can flush at no cost.
    if (vertices_.empty() || !program_.IsValid()) {
        vertices_.clear();
        return;
    }
    // Other drawing (meshes between transparent batches) may have changed the state since.
    program_.Use();
    program_.Set("uAdditive", additive_ ? 1 : 0);
    GlBlend::Use(additive_);
    // Quads may turn either way on screen, so neither side is culled; mesh drawing has to switch
    // culling on again.
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

}  // namespace silkline
