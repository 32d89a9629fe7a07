#pragma once

#include <exception>
#include <string>

namespace silkline {

// What a caught exception says, for a log line: the message of a std::exception, or "unknown
// error" for anything else that was thrown (an int, a string literal, a foreign library's own
// type). Catch sites that must survive whatever a handler throws catch (...) and ask this.
std::string ExceptionText(const std::exception_ptr& error);

}  // namespace silkline
