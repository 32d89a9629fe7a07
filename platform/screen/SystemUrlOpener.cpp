#include "platform/screen/SystemUrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace silkline {

struct SystemUrlOpener::Children {
    std::mutex mutex;
    std::condition_variable allReaped;
    int running = 0;

    void Finished() {
        {
            std::lock_guard lock(mutex);
            --running;
        }
        allReaped.notify_all();
    }
};

namespace {

// Owns the spawn settings for the duration of one launch.
class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The opener has no business reading the game's input.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // The browser it may become would otherwise inherit every descriptor the game left
        // without close-on-exec (audio, GL, sockets, the settings file).
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
        // Signals the game ignores or blocks (SIGPIPE, say) stay ignored across exec unless
        // reset; the child starts with a clean slate.
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The environment for the child: the game's own, less the withheld variables.
std::vector<char*> ChildEnvironment(const std::vector<std::string>& withheldPrefixes) {
    std::vector<char*> kept;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        bool withheld = false;
        for (const std::string& prefix : withheldPrefixes) {
            if (!prefix.empty() && variable.substr(0, prefix.size()) == prefix) withheld = true;
        }
        if (!withheld) kept.push_back(*entry);
    }
    kept.push_back(nullptr);
    return kept;
}

void Reap(pid_t child, const std::string& program) {
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    // ECHILD means the child was reaped elsewhere (SIGCHLD set to be ignored): nothing to report.
    if (reaped != child) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        Log::Warning(program + " could not open the URL (exit status " +
                     std::to_string(WEXITSTATUS(status)) + ")");
    } else if (WIFSIGNALED(status)) {
        Log::Warning(program + " was ended by signal " + std::to_string(WTERMSIG(status)) +
                     " while opening a URL");
    }
}

}  // namespace

SystemUrlOpener::SystemUrlOpener(std::string program,
                                 std::vector<std::string> withheldVariablePrefixes)
    : program_(std::move(program)),
      withheldPrefixes_(std::move(withheldVariablePrefixes)),
      children_(std::make_shared<Children>()) {}

SystemUrlOpener::~SystemUrlOpener() = default;

bool SystemUrlOpener::Launch(const std::string& url) {
    std::string programArgument = program_;
    std::string urlArgument = url;
    char* arguments[] = {programArgument.data(), urlArgument.data(), nullptr};

    pid_t child = 0;
    int error = 0;
    {
        SpawnSettings settings;
        std::vector<char*> environment = ChildEnvironment(withheldPrefixes_);
        error = posix_spawnp(&child, program_.c_str(), &settings.actions, &settings.attributes,
                             arguments, environment.data());
    }
    if (error != 0) {
        Log::Error("Could not start " + program_ +
                   " to open a URL: " + std::system_category().message(error));
        return false;
    }

    {
        std::lock_guard lock(children_->mutex);
        ++children_->running;
    }
    try {
        std::thread([children = children_, child, program = program_] {
            Reap(child, program);
            children->Finished();
        }).detach();
    } catch (const std::system_error& failure) {
        // Waiting here could block the frame for as long as a browser runs; a zombie until the
        // game exits is the lesser harm.
        Log::Error(std::string("Could not watch the URL opener: ") + failure.what());
        children_->Finished();
    }
    return true;
}

void SystemUrlOpener::WaitForChildren() {
    std::unique_lock lock(children_->mutex);
    children_->allReaped.wait(lock, [this] { return children_->running == 0; });
}

}  // namespace silkline
