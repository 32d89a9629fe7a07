/*
 * Loads named settings from a `name = value` file and then from environment variables, handing
 * each value to a callback with the setting's index and a text that says where it came from. A
 * file that holds a secret goes through a stricter reader, which checks type, owner and
 * permissions on the open descriptor. Files and lines that can't be used are skipped, with a
 * warning unless the file is simply missing, and loading goes on. DefaultPath works out where such
 * a file lies from the same kind of lookup that Load takes.
 */
#include "platform/deployment/DeploymentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace silkline {

namespace fs = std::filesystem;

namespace {

// The limit itself is allowed: 65536 bytes pass, 65537 do not.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// Stripping '\r' lets files with Windows line ends work, since Load splits at '\n' alone. A text
// of nothing but blanks becomes empty.
std::string Trim(std::string_view text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// The text of a file that anyone may have written: nothing when it is missing or unreadable.
std::optional<std::string> ReadAnyFile(const fs::path& file, const std::string& subject) {
    std::error_code error;
    // This test follows symbolic links, so a link to a regular file is accepted here, unlike in
    // ReadPrivateFile.
    if (!fs::is_regular_file(file, error)) {
        if (fs::exists(file, error)) {
            Log::Warning(subject + ": " + file.string() + " is not a regular file; it is ignored");
        }
        return std::nullopt;
    }
    if (fs::file_size(file, error) > kMaxFileBytes || error) {
        Log::Warning(subject + ": " + file.string() + " is too large; it is ignored");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning(subject + ": " + file.string() + " can't be read; it is ignored");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file inserts nothing, and the result is an empty text rather than nullopt.
    text << in.rdbuf();
    return std::move(text).str();
}

// The text of a file that holds a secret, or nothing when it is missing or must not be trusted.
std::optional<std::string> ReadPrivateFile(const fs::path& file, const std::string& subject,
                                           const char* secret) {
    // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link. O_NONBLOCK
    // keeps a named pipe from holding up the open until a writer appears; the type check below
    // then rejects it. O_CLOEXEC keeps the descriptor from programs this process starts.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // A missing file, or a path that runs through something that is not a directory, is the
        // ordinary case of no file and gets no warning.
        if (errno != ENOENT && errno != ENOTDIR) {
            Log::Warning(subject + ": " + file.string() +
                         " can't be opened: " + std::strerror(errno) + "; it is ignored");
        }
        return std::nullopt;
    }
    // Closes the descriptor on every return below, the early ones included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    // Checked on the open descriptor, so the file cannot be swapped between check and read.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::Warning(subject + ": " + file.string() + " is not a regular file; it is ignored");
        return std::nullopt;
    }
    if (info.st_uid != ::geteuid()) {
        Log::Warning(subject + ": " + file.string() + " belongs to another user; it is ignored");
        return std::nullopt;
    }
    // Any group or other bit is enough to refuse the file: 0640 leaves 040 and is ignored, while
    // 0600 leaves 0 and passes.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        Log::Warning(subject + ": " + file.string() + " holds " + secret +
                     " but other users may read or change it; it is ignored (chmod 600 it)");
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
        Log::Warning(subject + ": " + file.string() + " is too large; it is ignored");
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            Log::Warning(subject + ": " + file.string() +
                         " can't be read: " + std::strerror(errno) + "; it is ignored");
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
        // The file may have grown since it was measured.
        if (text.size() > kMaxFileBytes) {
            Log::Warning(subject + ": " + file.string() + " is too large; it is ignored");
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace

// A null secret makes Load use the plain reader; otherwise its text is what the permissions
// warning says the file holds.
DeploymentFile::DeploymentFile(const char* subject, std::vector<Setting> settings,
                               const char* secret)
    : subject_(subject), settings_(std::move(settings)), secret_(secret) {}

// The file is read before the environment, so with a callback that overwrites, a variable wins
// over the file, and a later line wins over an earlier one with the same name.
void DeploymentFile::Load(const EnvironmentLookup& environment, const fs::path& file,
                          const Assign& assign) const {
    std::optional<std::string> text;
    // An empty path, which DefaultPath returns when it finds no usable directory, leaves just the
    // environment.
    if (!file.empty()) {
        text = secret_ ? ReadPrivateFile(file, subject_, secret_) : ReadAnyFile(file, subject_);
    }
    size_t lineNumber = 0;
    // Runs while start <= size so that a last line without '\n' is read too: for "a\nb" start is
    // 0, then 2, then 4, which ends the loop. After a final '\n' this gives one more empty line,
    // which is skipped as blank.
    for (size_t start = 0; text && start <= text->size();) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        ++lineNumber;

        std::string content = Trim(line);
        if (content.empty() || content.front() == '#') continue;
        const std::string where = file.string() + " line " + std::to_string(lineNumber);
        // Splits at the first '=', so a value may contain more of them: "key = a=b" gives the name
        // "key" and the value "a=b".
        size_t equals = content.find('=');
        if (equals == std::string::npos) {
            Log::Warning(subject_ + ": " + where + " is not `name = value`; it is ignored");
            continue;
        }
        std::string name = Trim(std::string_view(content).substr(0, equals));
        std::string value = Trim(std::string_view(content).substr(equals + 1));
        size_t index = 0;
        // Names must match exactly, including case; an index equal to the size means that none
        // did.
        while (index < settings_.size() && name != settings_[index].name)
            ++index;
        if (index == settings_.size()) {
            // The name may be a mistyped value: it is not repeated.
            Log::Warning(subject_ + ": " + where + " names no known setting; it is ignored");
            continue;
        }
        // A name with nothing after the '=' counts as not set, so the callback isn't called for
        // it.
        if (value.empty()) continue;
        assign(index, std::move(value), name + " in " + where);
    }
    for (size_t index = 0; index < settings_.size(); ++index) {
        const char* value = environment(settings_[index].variable);
        // An unset or empty variable is passed over, which leaves a value from the file in place.
        if (!value || !*value) continue;
        assign(index, Trim(value), std::string("the variable ") + settings_[index].variable);
    }
}

// A relative directory is skipped as if the variable were unset, so the result never depends on
// the working directory. With no XDG_CONFIG_HOME and HOME=/home/user, the file is looked for in
// /home/user/.config/silkline.
fs::path DeploymentFile::DefaultPath(const EnvironmentLookup& environment, const char* fileName) {
    const char* configHome = environment("XDG_CONFIG_HOME");
    if (configHome && *configHome && fs::path(configHome).is_absolute()) {
        return fs::path(configHome) / "silkline" / fileName;
    }
    const char* home = environment("HOME");
    if (home && *home && fs::path(home).is_absolute()) {
        return fs::path(home) / ".config" / "silkline" / fileName;
    }
    return {};
}

const DeploymentFile::EnvironmentLookup& DeploymentFile::ProcessEnvironment() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const EnvironmentLookup lookup = [](const char* name) -> const char* {
        return std::getenv(name);
    };
    return lookup;
}

}  // namespace silkline
