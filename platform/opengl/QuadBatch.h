#pragma once

#include <vector>

#include "platform/core/Colour.h"
#include "platform/opengl/GlFog.h"
#include "platform/opengl/GlProgram.h"
#include "platform/render/Matrix4.h"

namespace silkline {

// Batches textured, coloured triangles and draws them with as few calls as the texture changes
// allow: the UI, text, lines, particles and the host's overlays all go through one. Positions
// are in whatever space the matrix of Begin takes (pixels for the screen, the world for lines
// and particles); texture coordinates have (0, 0) at the image's top left.
class QuadBatch {
public:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool IsValid() const { return program_.IsValid(); }

    // A pass in this space, with blending; `additive` adds light instead of covering.
    void Begin(const Matrix4& matrix, const GlFog& fog);
    void Begin(const Matrix4& matrix) { Begin(matrix, GlFog{}); }
    // A pass in a target's pixels, (0, 0) at its top left.
    void BeginPixels(int width, int height);
    void End();
    void SetAdditive(bool additive);

    void SetTexture(unsigned int texture);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Corners in order around the quad: top left, top right, bottom right, bottom left.
    void Quad(const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomRight,
              const Vertex& bottomLeft);
    // An axis-aligned rectangle in the pass's x-y plane, its texture rectangle u0..u1, v0..v1.
    void Rect(float x0, float y0, float x1, float y1, const Colour& colour, float u0 = 0.0f,
              float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f);
    void Flush();

private:
    GlProgram program_;
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    unsigned int texture_ = 0;
    bool additive_ = false;
    std::vector<Vertex> vertices_;
};

}  // namespace silkline
