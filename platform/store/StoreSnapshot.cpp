#include "platform/store/StoreSnapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace silkline {

namespace fs = std::filesystem;

namespace {

constexpr size_t kDatabaseHeaderBytes = 100;
constexpr size_t kWalHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kWalMagic = 0x377f0682;
constexpr uint32_t kWalVersion = 3007000;

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t LittleEndian32(const uint8_t* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// SQLite's WAL checksum: two running sums over pairs of 32-bit words, read big-endian when the
// magic number's low bit says so. `size` is a multiple of 8.
void Checksum(bool bigEndian, const uint8_t* data, size_t size, uint32_t& s1, uint32_t& s2) {
    for (size_t at = 0; at + 8 <= size; at += 8) {
        const uint32_t a = bigEndian ? BigEndian32(data + at) : LittleEndian32(data + at);
        const uint32_t b = bigEndian ? BigEndian32(data + at + 4) : LittleEndian32(data + at + 4);
        s1 += a + s2;
        s2 += b + s1;
    }
}

// The whole file, if it is a regular file no larger than the limit. Opened without blocking, so
// that a FIFO in the file's place cannot hang the game.
bool ReadWhole(const fs::path& file, std::vector<uint8_t>& bytes, std::string& reason) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        reason = std::system_category().message(errno);
        return false;
    }
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0;
    if (!read) {
        reason = std::system_category().message(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        read = false;
    } else if (static_cast<uintmax_t>(info.st_size) > StoreSnapshot::kMaxBytes) {
        reason = "too large for a settings store";
        read = false;
    }
    if (read) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got =
                ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        // A file that shrank while it was read is taken as far as it went.
        bytes.resize(done);
    }
    ::close(fd);
    return read;
}

size_t DatabasePageSize(const std::vector<uint8_t>& database) {
    if (database.size() < kDatabaseHeaderBytes) return 0;
    const size_t raw = (size_t{database[16]} << 8) | database[17];
    return raw == 1 ? 65536 : raw;
}

// Lays the committed frames of the WAL over the pages of `database`.
void ApplyWal(const std::vector<uint8_t>& wal, std::vector<uint8_t>& database) {
    if (wal.size() < kWalHeaderBytes) return;
    const uint32_t magic = BigEndian32(wal.data());
    if ((magic & ~uint32_t{1}) != kWalMagic || BigEndian32(wal.data() + 4) != kWalVersion) return;
    const bool bigEndian = (magic & 1) != 0;
    const size_t pageSize = BigEndian32(wal.data() + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return;
    if (const size_t own = DatabasePageSize(database); own != 0 && own != pageSize) return;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    Checksum(bigEndian, wal.data(), 24, s1, s2);
    if (s1 != BigEndian32(wal.data() + 24) || s2 != BigEndian32(wal.data() + 28)) return;
    const uint8_t* salts = wal.data() + 16;

    // Frames count only up to the last commit that they and all before them make valid.
    struct Frame {
        size_t offset;
        uint32_t page;
    };
    std::vector<Frame> frames;
    size_t committed = 0;
    size_t pagesAfterCommit = 0;
    const size_t frameBytes = kFrameHeaderBytes + pageSize;
    for (size_t at = kWalHeaderBytes; at + frameBytes <= wal.size(); at += frameBytes) {
        const uint8_t* header = wal.data() + at;
        const uint32_t page = BigEndian32(header);
        if (page == 0 || !std::equal(salts, salts + 8, header + 8)) break;
        Checksum(bigEndian, header, 8, s1, s2);
        Checksum(bigEndian, header + kFrameHeaderBytes, pageSize, s1, s2);
        if (s1 != BigEndian32(header + 16) || s2 != BigEndian32(header + 20)) break;
        frames.push_back({at + kFrameHeaderBytes, page});
        if (const uint32_t pages = BigEndian32(header + 4); pages != 0) {
            committed = frames.size();
            pagesAfterCommit = pages;
        }
    }
    if (committed == 0) return;
    for (size_t i = 0; i < committed; ++i) {
        const size_t end = size_t{frames[i].page} * pageSize;
        if (database.size() < end) database.resize(end);
        std::copy_n(wal.data() + frames[i].offset, pageSize, database.data() + end - pageSize);
    }
    database.resize(pagesAfterCommit * pageSize);
}

}  // namespace

std::optional<StoreSnapshot::Image> StoreSnapshot::Read(const fs::path& file, std::string& reason) {
    Image image;
    if (!ReadWhole(file, image.bytes, reason)) return std::nullopt;
    fs::path walFile = file;
    walFile += "-wal";
    struct stat info {};
    if (::stat(walFile.c_str(), &info) == 0) {
        std::vector<uint8_t> wal;
        if (ReadWhole(walFile, wal, image.walProblem)) {
            ApplyWal(wal, image.bytes);
        }
    }
    // An in-memory database is no WAL database: the header says rollback journal instead.
    if (image.bytes.size() >= kDatabaseHeaderBytes && image.bytes[18] == 2 &&
        image.bytes[19] == 2) {
        image.bytes[18] = 1;
        image.bytes[19] = 1;
    }
    return image;
}

}  // namespace silkline
