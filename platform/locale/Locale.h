#pragma once

#include <string>
#include <string_view>

namespace silkline {

// How the player's locale writes numbers. Only the decimal separator matters to the game so far
// (the reward multiplier badge shows "1,25" on a German phone).
//
// A new runtime uses "." until a host installs the process's own locale (FromEnvironment); tests
// set the separator they need.
class Locale {
public:
    Locale() = default;
    explicit Locale(std::string decimalSeparator);

    // The locale of the current runtime.
    static Locale& Current();

    // The numeric conventions of the process's environment (LC_ALL, then LC_NUMERIC, then LANG),
    // as the C library knows them. A locale the system does not have reads as "C".
    static Locale FromEnvironment();
    // The numeric conventions of a named locale ("de_DE.UTF-8"); "C" when the system lacks it.
    static Locale Named(std::string_view name);

    const std::string& DecimalSeparator() const { return decimalSeparator_; }
    // An empty separator is refused: a number must not run its digits together.
    void SetDecimalSeparator(std::string separator);

    // The shortest text that reads back as the same float32, with this locale's separator:
    // 1.25 gives "1,25" in a comma locale, 2 gives "2".
    std::string FormatDecimal(float value) const;

private:
    std::string decimalSeparator_ = ".";
};

}  // namespace silkline
