#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace silkline {

// Runs `body` in a forked child and returns the lines it reported. Whatever the child changes of
// itself (its user, its mount namespace, its environment) goes with it. `prepare` runs first, in
// the child; when it fails, its line is all that comes back.
inline std::vector<std::string> RunInChild(
    const std::function<std::vector<std::string>()>& body,
    const std::function<bool(std::string& failure)>& prepare = {}) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {"pipe failed"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string report;
        std::string failure;
        if (prepare && !prepare(failure)) {
            report = failure + "\n";
        } else {
            try {
                for (const std::string& line : body())
                    report += line + "\n";
            } catch (...) {
                report = "exception\n";
            }
        }
        for (size_t done = 0; done < report.size();) {
            const ssize_t written =
                ::write(pipeEnds[1], report.data() + done, report.size() - done);
            if (written <= 0) ::_exit(4);
            done += static_cast<size_t>(written);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A child that runs `body` until it calls the `wait` it is given, and waits there to be killed,
// as a game is killed while it plays: whatever `body` has made up to then stays alive. The
// constructor returns once the child waits, or has given up (`body` returned or threw). The child
// never returns into the test framework.
class WaitingChild {
public:
    using Wait = std::function<void()>;

    explicit WaitingChild(const std::function<void(const Wait& wait)>& body) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            try {
                body([&] {
                    const char byte = 1;
                    if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
                    for (;;)
                        ::pause();
                });
            } catch (...) {
            }
            ::_exit(2);
        }
        ::close(ready[1]);
        char byte = 0;
        waiting_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~WaitingChild() { Kill(); }
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;

    pid_t Pid() const { return pid_; }
    // Whether the child got as far as waiting.
    bool Waiting() const { return waiting_; }
    // Kills it (SIGKILL) and returns how it ended, as waitpid says.
    int Kill() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    bool waiting_ = false;
    int status_ = -1;
};

}  // namespace silkline
