#pragma once

#include <string>
#include <typeinfo>

namespace silkline {

// A readable type name for log lines ("silkline::LockItem" rather than its mangled form).
std::string DemangleTypeName(const char* mangled);

template <class T>
std::string TypeNameOf() {
    return DemangleTypeName(typeid(T).name());
}

}  // namespace silkline
