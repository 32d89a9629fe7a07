/*
 * Answers both lookups with the stored offset, so the base class's search for a local reading is
 * skipped.
 */
#include "platform/calendar/FixedOffsetTimeZone.h"

namespace silkline {

TimeSpan FixedOffsetTimeZone::OffsetAtUtc(int64_t) const {
    return offset_;
}

TimeSpan FixedOffsetTimeZone::OffsetAtLocal(int64_t) const {
    return offset_;
}

}  // namespace silkline
