// Finding what of a store may not be written, and wording the fix (Unwritable.h).

#include "platform/store/detail/Unwritable.h"

#include "platform/store/DirectoryLock.h"
#include "platform/store/detail/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace silkline::store {

namespace fs = std::filesystem;

namespace {

// The name lives in `buffer`, which `entry` points into, so it is copied into the returned string
// before the buffer goes. A failed lookup, an unknown user or an empty name gives the number
// instead, which chown takes as well.
std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

// A path as one word of a shell command that the player can paste.
std::string ShellWord(const fs::path& path) {
    const std::string text = path.string();
    // An empty path is not plain: it has to become '' or the shell would see no word at all.
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789/._-+") == std::string::npos;
    if (plain) return text;
    std::string quoted = "'";
    // Nothing is special inside single quotes except the quote itself, so each one closes the
    // quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ShellWords(const std::vector<fs::path>& paths) {
    std::string words;
    for (const fs::path& path : paths)
        words += (words.empty() ? "" : " ") + ShellWord(path);
    return words;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<fs::path>& paths) {
    std::string text;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The last path gets " and ", the earlier ones a comma; with two paths only the " and " is
        // used.
        if (i > 0) text += i + 1 == paths.size() ? " and " : ", ";
        text += paths[i].string();
    }
    return text;
}

}  // namespace

std::vector<Unwritable> FindUnwritable(const fs::path& file) {
    std::vector<Unwritable> found;
    const fs::path directory = DirectoryOf(file);
    struct stat directoryInfo {};
    if (::stat(directory.c_str(), &directoryInfo) != 0 || !S_ISDIR(directoryInfo.st_mode)) {
        return found;  // no directory at all: opening says so
    }
    // Creating a file in a directory takes both write and search permission. AT_EACCESS asks for
    // the effective user, the one that open() goes by and that DescribeUnwritable compares owners
    // with.
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0 &&
        IsPermissionError(errno)) {
        found.push_back({directory, errno});
    }
    const fs::path candidates[] = {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm"),
                                   directory / DirectoryLock::kFileName};
    for (const fs::path& candidate : candidates) {
        struct stat info {};
        // A companion that does not exist yet is no problem of its own: whether it can be created
        // is the directory's matter, checked above.
        if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // No SQLite connection of this process has the file open yet, so this close cannot
        // drop a lock that SQLite holds on it.
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        // Other failures of open(), such as running out of descriptors, say nothing of permissions
        // and are left out.
        if (IsPermissionError(errno)) found.push_back({candidate, errno});
    }
    return found;
}

// `unwritable` must not be empty, since the message takes its error from the first entry. The
// fixes are tried from the broadest to the narrowest, and the first that applies returns.
std::pair<std::string, std::string> DescribeUnwritable(const std::vector<Unwritable>& unwritable,
                                                       const fs::path& directory) {
    const uid_t me = ::geteuid();
    const std::string name = UserName(me);
    std::vector<fs::path> paths;
    std::vector<fs::path> foreign;
    std::vector<fs::path> unwritableFiles;
    std::optional<uid_t> owner;
    std::optional<uid_t> directoryOwner;
    bool readOnlySystem = false;
    for (const Unwritable& part : unwritable) {
        paths.push_back(part.path);
        readOnlySystem = readOnlySystem || part.error == EROFS;
        struct stat info {};
        if (::stat(part.path.c_str(), &info) != 0) continue;
        if (info.st_uid != me) owner = info.st_uid;
        // `directoryOwner` is set only when the directory itself is among the unwritable parts, so
        // the branches below also read it as "the directory needs changing". The directory stays
        // out of both file lists.
        if (S_ISDIR(info.st_mode)) {
            directoryOwner = info.st_uid;
            continue;
        }
        if (info.st_uid != me) foreign.push_back(part.path);
        // Another user's file that its owner may write needs only to be given back.
        if (info.st_uid == me || (info.st_mode & S_IWUSR) == 0)
            unwritableFiles.push_back(part.path);
    }
    const char* them = paths.size() == 1 ? "it" : "them";
    std::string problem =
        "Settings store cannot write " + Listed(paths) + " (" + ErrnoText(unwritable.front().error);
    if (owner) {
        problem += std::string("; ") + (paths.size() == 1 ? "it belongs" : "they belong") + " to " +
                   UserName(*owner);
    }
    problem += ")";
    // No change of owner or mode helps on a read-only file system, so this comes before any
    // command is offered.
    if (readOnlySystem) {
        return {problem,
                "To fix it, choose a data directory on a writable file system with --data-dir"};
    }
    if (directoryOwner && !IsGamesOwnDirectory(directory)) {
        return {problem, "To fix it, choose another data directory with --data-dir (" +
                             directory.string() + " is not the game's to change)"};
    }
    // The recursive chown takes in the files inside too, so they get no commands of their own
    // here.
    if (directoryOwner && *directoryOwner != me) {
        return {problem, "To fix it, give the data directory back to " + name + ": sudo chown -R " +
                             name + " " + ShellWord(directory)};
    }
    std::vector<std::string> commands;
    // Past the returns above, a directory still listed belongs to this user, so chmod works
    // without sudo.
    if (directoryOwner) commands.push_back("chmod u+rwx " + ShellWord(directory));
    // chown has to come before chmod, which only a file's owner or root may run; joined with &&,
    // chmod is skipped if chown fails.
    if (!foreign.empty()) commands.push_back("sudo chown " + name + " " + ShellWords(foreign));
    if (!unwritableFiles.empty()) commands.push_back("chmod u+rw " + ShellWords(unwritableFiles));
    std::string fix = foreign.empty()
                          ? std::string("To fix it, make ") + them + " writable: "
                          : std::string("To fix it, give ") + them + " back to " + name + ": ";
    for (size_t i = 0; i < commands.size(); ++i)
        fix += (i > 0 ? " && " : "") + commands[i];
    return {problem, fix};
}

}  // namespace silkline::store
