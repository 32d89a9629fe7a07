#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/screen/UrlOpener.h"

namespace silkline {

// Opens URLs with the desktop's opener program, started directly with the URL as its single
// argument: no shell ever sees the URL, so quotes, spaces and ';' reach the program unchanged.
// The program gets the game's environment without the variables whose names begin with one of
// `withheldVariablePrefixes`: a browser and whatever it starts have no business with the game's
// secrets (an ad network key, say).
//
// Open does not wait for the program (it may stay around as the browser). Each child is reaped
// by a detached thread blocked in waitpid on that child alone; the threads share the bookkeeping
// with this object through a shared pointer, so destroying the opener while a child still runs
// is safe and does not block.
class SystemUrlOpener : public UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open",
                             std::vector<std::string> withheldVariablePrefixes = {});
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    // Blocks until every program started so far has exited and been reaped. Lets tests wait
    // for the child's work without sleeping.
    void WaitForChildren();

protected:
    bool Launch(const std::string& url) override;

private:
    struct Children;

    std::string program_;
    std::vector<std::string> withheldPrefixes_;
    std::shared_ptr<Children> children_;
};

}  // namespace silkline
