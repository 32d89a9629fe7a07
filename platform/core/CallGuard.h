#pragma once

#include <exception>

namespace silkline {

class Component;

// Every call the platform makes into a component goes through here: whatever the call throws
// (an empty reference, a game bug, something that is not even a std::exception) is logged with
// the component, its object and the call, and the caller goes on with the next one.
class CallGuard {
public:
    template <class F>
    static void Run(const Component& component, const char* what, F&& call) {
        try {
            call();
        } catch (...) {
            LogFailure(component, what, std::current_exception());
        }
    }

    // "<what> of <type> on '<object>' failed: <message>".
    static void LogFailure(const Component& component, const char* what,
                           const std::exception_ptr& error);
};

}  // namespace silkline
