#include "platform/render/ImageFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/platform/TempDirectory.h"

namespace silkline {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<uint8_t> kPixel = {255, 0, 0, 255};

struct Target {
    std::string name;
    // Puts something at the path (or nothing) and returns what the test checks afterwards.
    std::function<void(const fs::path&)> arrange;
    std::function<void(const fs::path&)> unchanged;
    // What the refusal says after the file's name.
    std::string reason;
};

// An image is written to a regular file or a new one beside others, and nowhere else: not
// through a link, not into a device or a pipe, and not into directories made for it.
TEST(ImageFileTest, WritesOnlyARegularFileOrANewOneInADirectoryThatExists) {
    TempDirectory directory;
    const fs::path outside = directory.Path() / "outside.txt";
    std::ofstream(outside) << "the player's file";
    const Target targets[] = {
        {"link", [&](const fs::path& at) { fs::create_symlink(outside, at); },
         [&](const fs::path& at) {
             EXPECT_TRUE(fs::is_symlink(at));
             EXPECT_EQ(Read(outside), "the player's file");
         },
         "is a symbolic link, not a file to write to"},
        {"fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         [](const fs::path& at) { EXPECT_TRUE(fs::is_fifo(at)); },
         "is not a regular file, not a file to write to"},
        {"directory", [](const fs::path& at) { fs::create_directory(at); },
         [](const fs::path& at) { EXPECT_TRUE(fs::is_empty(at)); },
         "is a directory, not a file to write to"},
        {"missing/deeper/shot.png", [](const fs::path&) {},
         [&](const fs::path&) { EXPECT_FALSE(fs::exists(directory.Path() / "missing")); },
         "is in no directory: there is no '" + (directory.Path() / "missing/deeper").string() +
             "'"},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        const fs::path file = directory.Path() / target.name;
        target.arrange(file);
        std::string reason;
        EXPECT_FALSE(ImageFile::CanWrite(file, &reason));
        EXPECT_FALSE(ImageFile::WritePng(file, 1, 1, kPixel, &reason));
        EXPECT_EQ(reason, "'" + file.string() + "' " + target.reason);
        target.unchanged(file);
    }
    // A device node: making one needs root, as CI has.
    if (::geteuid() == 0) {
        const fs::path device = directory.Path() / "null";
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        EXPECT_FALSE(ImageFile::WritePng(device, 1, 1, kPixel));
        EXPECT_TRUE(fs::is_character_file(device));
    }
    // A file there, or none yet: written, and nothing else is left beside it.
    const fs::path existing = directory.Path() / "old.png";
    std::ofstream(existing) << "old";
    for (const fs::path& file : {existing, directory.Path() / "new.png"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(ImageFile::WritePng(file, 1, 1, kPixel));
        EXPECT_TRUE(ImageFile::ReadPng(file));
    }
    for (const auto& entry : fs::directory_iterator(directory.Path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace silkline
