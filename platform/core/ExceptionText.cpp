/*
 * Rethrows a stored exception to learn its type and take its message.
 */
#include "platform/core/ExceptionText.h"

namespace silkline {

std::string ExceptionText(const std::exception_ptr& error) {
    // Rethrowing a null pointer is undefined.
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace silkline
