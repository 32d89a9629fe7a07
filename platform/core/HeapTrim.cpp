/*
 * Asks glibc to trim its heap; does nothing with other C libraries.
 */
#include "platform/core/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace silkline {

void HeapTrim::ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace silkline
