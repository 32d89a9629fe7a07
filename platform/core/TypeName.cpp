#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace silkline {

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string readable = status == 0 && name ? std::string(name.get()) : std::string(mangled);
    // Components live in a final wrapper of their class (detail::PooledComponent): a log line
    // names the class itself.
    constexpr std::string_view wrapper = "silkline::detail::PooledComponent<";
    if (readable.starts_with(wrapper) && readable.ends_with('>')) {
        readable = readable.substr(wrapper.size(), readable.size() - wrapper.size() - 1);
    }
    return readable;
}

}  // namespace silkline
