// Warnings about stored values, named up to a limit and counted after it (Warnings.h).

#include "platform/store/detail/Warnings.h"

#include "platform/core/Log.h"

namespace silkline::store {

void Warnings::Warn(const std::string& text) {
    if (lines_ < kNamed) {
        ++lines_;
        Log::Warning(text);
    } else {
        ++unnamed_;
    }
}

void Warnings::WrongType(std::string_view key, bool wantedInt, const std::string& defaultText) {
    if (warnedKeys_.find(key) != warnedKeys_.end()) return;
    // Recorded before Warn chooses between naming and counting, so a key adds at most one to
    // either count.
    warnedKeys_.emplace(key);
    Warn("Settings store reads \"" + Log::Escape(key) + "\" as " +
         (wantedInt ? "an integer, but it holds a string" : "a string, but it holds an integer") +
         "; using " + defaultText + " instead");
}

void Warnings::ReportUnnamed() {
    if (unnamed_ == 0) return;
    // Goes straight to the log: with the limit already reached, Warn would only count this line.
    Log::Warning("Settings store found " + std::to_string(unnamed_) +
                 " more values of the wrong type, not named one by one");
    // lines_ stays at its limit, so later warnings are counted afresh from zero, not named.
    unnamed_ = 0;
}

}  // namespace silkline::store
