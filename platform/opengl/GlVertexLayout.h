#pragma once

#include <cstddef>
#include <initializer_list>

namespace silkline {

// Where a vertex type keeps its attributes: the i-th one listed is read at location i, as
// `components` floats from `offset` in each vertex of `stride` bytes.
class GlVertexLayout {
public:
    struct Attribute {
        int components;
        std::size_t offset;
    };

    // For the bound vertex array, from the bound array buffer.
    static void Apply(std::size_t stride, std::initializer_list<Attribute> attributes);
};

}  // namespace silkline
