/*
 * Appends each launched URL to a list and reports success.
 */
#include "platform/screen/RecordingUrlOpener.h"

namespace silkline {

bool RecordingUrlOpener::Launch(const std::string& url) {
    urls_.push_back(url);
    return true;
}

}  // namespace silkline
