/*
 * Describes interleaved float attributes to the bound vertex array, reading from the bound array
 * buffer. Locations count up from 0 in list order, which the shader's inputs must match.
 */
#include "platform/opengl/GlVertexLayout.h"

#include <epoxy/gl.h>

namespace silkline {

void GlVertexLayout::Apply(std::size_t stride, std::initializer_list<Attribute> attributes) {
    GLuint location = 0;
    for (const Attribute& attribute : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, attribute.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(attribute.offset));
        ++location;
    }
}

}  // namespace silkline
