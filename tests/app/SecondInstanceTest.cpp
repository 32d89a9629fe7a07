/*
 * Starts the game as real processes on one data directory and checks that the store there serves a
 * single process at a time. A second game started while the first is stopped must be turned away,
 * and a third, started after the first has ended, must find the run count intact.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/app/GameProcess.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

TEST(SecondInstanceTest, ASecondGameOnTheDataDirectoryStopsWithOneLineAndTheFirstLosesNothing) {
    TempDirectory directory;
    const fs::path data = directory.Path() / "data";

    GameProcess first(data, directory.Path());
    ASSERT_TRUE(first.Started());
    // The wait makes sure that the first game is up before it is stopped, so the second cannot get
    // to the directory ahead of it.
    ASSERT_TRUE(first.WaitForOutput("This is run number 1\n")) << first.Finish().err;
    // Paused with its store open, the first game holds the directory while a second starts.
    first.Signal(SIGSTOP);
    const GameRun second = GameProcess(data, directory.Path()).Finish();
    first.Signal(SIGCONT);
    const GameRun firstRun = first.Finish();

    EXPECT_TRUE(second.Exited(3)) << "status " << second.status;
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "[error] Settings store directory " + data.string() +
                              " is in use by process " + std::to_string(first.Pid()) +
                              "; only one process at a time can use it\n");
    EXPECT_TRUE(firstRun.Exited(0)) << firstRun.err;

    // Run number 2, not 3: the refused start was not counted.
    const GameRun third = GameProcess(data, directory.Path()).Finish();
    EXPECT_TRUE(third.Exited(0)) << third.err;
    EXPECT_NE(third.out.find("This is run number 2\n"), std::string::npos) << third.out;
}

}  // namespace
}  // namespace silkline::testing
