/*
 * Runs the game as a child process, collects its stdout and stderr through two pipes, and reports
 * how it ended. The constructor spawns the child and keeps the read ends; WaitForOutput and Finish
 * both loop over Pump, which appends whatever has arrived to the stored run, and Finish then reaps
 * the child and returns a copy. Bytes are read only during those calls, so a game that prints a
 * lot can block on a full pipe in between.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace silkline::testing {

// What a run of the game printed, and how it ended.
struct GameRun {
    // Stays -1 until the child is reaped; on Linux that value satisfies neither Exited nor Killed.
    int status = -1;
    std::string out;
    std::string err;
    std::chrono::steady_clock::duration took{};

    bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    // The lines of the output that were written out in full.
    std::vector<std::string> Lines() const {
        // A kill can cut the last line short, so text after the final newline is dropped:
        // "a\nb\nc" gives "a" and "b".
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(out.substr(start, end - start));
        return lines;
    }
};

// The real game binary, playing on a data directory as a player would start it (headless unless
// other options are given), with its output captured as it comes. Its configuration comes from
// `configDirectory` alone (XDG_CONFIG_HOME), so that nothing of the machine's own reaches it.
class GameProcess {
public:
    GameProcess(const std::filesystem::path& dataDirectory,
                const std::filesystem::path& configDirectory,
                const std::vector<std::string>& options = {"--headless"}) {
        int out[2];
        int err[2];
        // Close-on-exec keeps the pipe ends out of the game; the copies that dup2 makes onto its
        // stdout and stderr stay open.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        if (::pipe2(err, O_CLOEXEC) != 0) {
            ::close(out[0]);
            ::close(out[1]);
            return;
        }
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            if (entry.rfind("SILKLINE_", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
                entry.rfind("ALSOFT_DRIVERS=", 0) == 0) {
                continue;
            }
            environment.push_back(entry);
        }
        environment.push_back("XDG_CONFIG_HOME=" + configDirectory.string());
        // Makes OpenAL Soft use its null backend, so a run needs no sound device.
        environment.push_back("ALSOFT_DRIVERS=null");
        std::vector<std::string> arguments = {SILKLINE_GAME_BINARY};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {"--data-dir", dataDirectory.string()});
        // The pointers refer into the strings, so neither vector may change or go away before
        // posix_spawn returns.
        std::vector<char*> argv = Pointers(arguments);
        std::vector<char*> envp = Pointers(environment);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // Taken before the spawn, so both `took` and the kill delay include the process's own
        // start-up.
        start_ = std::chrono::steady_clock::now();
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        // With the write ends closed here, the child's exit brings end of file on these two.
        fds_[0] = {out[0], POLLIN, 0};
        fds_[1] = {err[0], POLLIN, 0};
        open_ = 2;
    }
    ~GameProcess() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            Finish();
        }
        for (pollfd& fd : fds_) {
            if (fd.fd >= 0) ::close(fd.fd);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    void Signal(int signal) { ::kill(pid_, signal); }

    // Reads the output until it holds `text` (true), or until the game has closed it (false).
    bool WaitForOutput(std::string_view text) {
        while (run_.out.find(text) == std::string::npos) {
            // Both pipes have to be closed, stderr as well as stdout, before the wait gives up.
            if (open_ == 0) return false;
            Pump(nullptr);
        }
        return true;
    }

    // Reads the output until the game ends and returns the run; with `killAfter`, kills it
    // (SIGKILL) that long after it started, if it is still running then.
    GameRun Finish(std::optional<std::chrono::steady_clock::duration> killAfter = {}) {
        if (pid_ <= 0) return run_;
        bool killed = false;
        while (open_ > 0) {
            timespec wait{};
            timespec* timeout = nullptr;
            if (killAfter && !killed) {
                // Worked out afresh on each pass, since output or a signal can end a wait early.
                const auto left = *killAfter - (std::chrono::steady_clock::now() - start_);
                if (left <= std::chrono::steady_clock::duration::zero()) {
                    ::kill(pid_, SIGKILL);
                    killed = true;
                } else {
                    const long long ns =
                        std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
                    // With 1.5 s left, ns is 1500000000, which gives 1 s and 500000000 ns.
                    wait.tv_sec = static_cast<time_t>(ns / 1000000000);
                    wait.tv_nsec = static_cast<long>(ns % 1000000000);
                    timeout = &wait;
                }
            }
            Pump(timeout);
        }
        // Reaps once: a later call returns the stored run and does not wait on a process id the
        // system may have reused.
        if (!ended_) {
            ::waitpid(pid_, &run_.status, 0);
            run_.took = std::chrono::steady_clock::now() - start_;
            ended_ = true;
        }
        return run_;
    }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (std::string& text : strings)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    // Waits for either pipe, then reads at most one buffer from each that is ready. Serving both
    // together keeps the child from stalling on one while the other is being read. A timeout
    // leaves the run unchanged, and null waits without limit.
    void Pump(const timespec* timeout) {
        if (::ppoll(fds_, 2, timeout, nullptr) < 0) {
            if (errno == EINTR) return;
            for (pollfd& fd : fds_)
                Close(fd);
            return;
        }
        std::string* sinks[2] = {&run_.out, &run_.err};
        for (int i = 0; i < 2; ++i) {
            // A hang-up is read too: bytes may still be in the pipe, and the read that returns 0
            // is what closes it.
            if (fds_[i].fd < 0 || !(fds_[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds_[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                Close(fds_[i]);
            }
        }
    }

    void Close(pollfd& fd) {
        // Makes a second close harmless, so open_ drops once per pipe and the loops on it end.
        if (fd.fd < 0) return;
        ::close(fd.fd);
        // ppoll skips negative descriptors, so the other pipe can go on being polled alone.
        fd.fd = -1;
        --open_;
    }

    pid_t pid_ = -1;
    pollfd fds_[2] = {{-1, 0, 0}, {-1, 0, 0}};
    int open_ = 0;
    bool ended_ = false;
    std::chrono::steady_clock::time_point start_;
    GameRun run_;
};

}  // namespace silkline::testing
