/*
 * Sets how later draws mix with the target, colour and alpha each by their own factors.
 */
#include "platform/opengl/GlBlend.h"

#include <epoxy/gl.h>

namespace silkline {

void GlBlend::Use(bool additive) {
    glEnable(GL_BLEND);
    if (additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha 0.5 drawn over alpha 0.5 leaves 0.5 + 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace silkline
