/*
 * Throws the error for an empty Ref, outside the template so that Ref.h needs no TypeName.h.
 */
#include "platform/core/Ref.h"

#include "platform/core/TypeName.h"

namespace silkline {

void ThrowMissingReference(const char* mangledTypeName) {
    throw MissingReferenceError("Missing reference: a " + DemangleTypeName(mangledTypeName) +
                                " that is not set or was destroyed was used");
}

}  // namespace silkline
