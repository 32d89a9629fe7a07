#pragma once

#include <string>
#include <vector>

#include "platform/screen/UrlOpener.h"

namespace silkline {

// Keeps the URLs it is given instead of opening them; for tests.
class RecordingUrlOpener : public UrlOpener {
public:
    const std::vector<std::string>& Urls() const { return urls_; }

protected:
    bool Launch(const std::string& url) override;

private:
    std::vector<std::string> urls_;
};

}  // namespace silkline
