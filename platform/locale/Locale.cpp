#include "platform/locale/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"

namespace silkline {

namespace {

// Reads the radix character of a locale, or "." when the locale cannot be had. `name` empty
// means "from the environment".
std::string RadixOf(const char* name) {
    locale_t numeric = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    std::string separator = radix && *radix ? radix : ".";
    freelocale(numeric);
    return separator;
}

}  // namespace

Locale::Locale(std::string decimalSeparator) {
    SetDecimalSeparator(std::move(decimalSeparator));
}

Locale& Locale::Current() {
    return Runtime::Current().Service<Locale>();
}

Locale Locale::FromEnvironment() {
    return Locale(RadixOf(""));
}

Locale Locale::Named(std::string_view name) {
    // An empty name would mean "the environment" to the C library; here it means nothing.
    if (name.empty()) return Locale();
    return Locale(RadixOf(std::string(name).c_str()));
}

void Locale::SetDecimalSeparator(std::string separator) {
    if (!separator.empty()) decimalSeparator_ = std::move(separator);
}

std::string Locale::FormatDecimal(float value) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    if (auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator_);
    }
    return text;
}

}  // namespace silkline
