#pragma once

// Lines about stored values that the game cannot use, as opening finds them and as reads meet
// them: a file full of junk must not flood the log.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace silkline::store {

class Warnings {
public:
    // Lines named one by one, in a run: warnings, and damaged values when opening reports them.
    static constexpr int kNamed = 20;

    // Named while fewer than kNamed have been, counted after that.
    void Warn(const std::string& text);
    // Once per key: a component that reads its value every frame must not fill the log.
    void WrongType(std::string_view key, bool wantedInt, const std::string& defaultText);
    // One line for the warnings counted but not named since the last such line, if any.
    void ReportUnnamed();

private:
    std::set<std::string, std::less<>> warnedKeys_;
    int lines_ = 0;
    int64_t unnamed_ = 0;
};

}  // namespace silkline::store
