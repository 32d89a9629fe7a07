#pragma once

#include <string>
#include <string_view>

namespace silkline {

// Hands a URL to whatever shows it to the player. The checks live here, ahead of every backend,
// so that tests with the recording backend see exactly what the real one would have launched.
class UrlOpener {
public:
    virtual ~UrlOpener();

    // Refuses, with a warning, a URL that is empty, holds a control character (a NUL would cut
    // it short, a line break could smuggle a second line into a handler) or starts with '-'
    // (an opener program would take it for an option). Returns whether the URL was handed on.
    bool Open(std::string_view url);

    static bool IsAcceptable(std::string_view url);
    // An acceptable URL with an http or https scheme (in any case) and a host: what may be
    // handed to a browser when the address comes from configuration rather than from code.
    static bool IsWebAddress(std::string_view url);

protected:
    // Called only with acceptable URLs; returns false when the hand-over failed.
    virtual bool Launch(const std::string& url) = 0;
};

}  // namespace silkline
