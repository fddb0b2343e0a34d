// The host's data folder: one copy of the game at a time, a temporary folder for headless runs without one,
// and script lines that cannot be carried out failing the run with their line.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "desktop/HostProcess.h"

namespace {

using host::testing::HostErrors;
using host::testing::runHost;

class HostDataFolderUse : public host::testing::HostDataFolder {};

TEST_F(HostDataFolderUse, SecondCopyOnOneFolderExitsAtOnceNamingIt)
{
    // The first copy is started by hand because it has to keep running while the second is tried.
    // Its 100000 seconds mean in practice until it is killed below.
    const pid_t first = ::fork();
    if (first == 0) {
        // Sends the first copy's standard output away from the test's own.
        if (std::FILE* sink = std::freopen("/dev/null", "w", stdout)) (void)sink;
        // The child's copy of the test program ends here: execl replaces it, and if that fails
        // _exit leaves with 127 without running the test program's exit handlers a second time.
        const std::string program = KW_HOST_PATH;
        ::execl(program.c_str(), program.c_str(), "--headless", "--seconds", "100000", "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A failed fork gives -1, and kill with -1 would signal every process the user may signal, so
    // the test has to stop here.
    ASSERT_GT(first, 0);
    // The first copy holds the lock once its save file is there.
    for (int i = 0; i < 200 && !std::filesystem::exists(dataDir + "/settings.db3"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // The wait above gives up after 200 tries of 20 milliseconds, four seconds, and the second
    // copy is then started regardless.
    const auto second = runHost("--headless --seconds 1 --data-dir " + dataDir);
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);

    EXPECT_EQ(second.exitCode, 1) << second.out;
    EXPECT_EQ(second.out, "klonkwerk: the data folder '" + dataDir + "' is in use by another copy of the game\n");

    // Once the first copy is gone the folder is free again.
    EXPECT_EQ(runHost("--headless --seconds 1 --data-dir " + dataDir, HostErrors::Dropped).exitCode, 0);
}

TEST_F(HostDataFolderUse, HeadlessRunWithoutDataDirPlaysInAFolderItRemoves)
{
    // TMPDIR puts the program's temporary folder inside dataDir, where the test can check both its
    // place and its removal.
    const auto output = runHost("--headless --seconds 2 --tap-rate 5 --summary", HostErrors::Kept, "env TMPDIR=" + dataDir);
    EXPECT_EQ(output.exitCode, 0) << output.out;
    const std::regex said("klonkwerk: no --data-dir: this headless run plays in the fresh folder (\\S+), removed at exit\n");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(output.out, found, said)) << output.out;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the path begins with dataDir.
    EXPECT_EQ(found[1].str().rfind(dataDir, 0), 0u) << found[1];
    EXPECT_FALSE(std::filesystem::exists(found[1].str()));
    EXPECT_TRUE(std::filesystem::is_empty(dataDir)) << "nothing left behind";
}

TEST_F(HostDataFolderUse, ScreenshotIntoAMissingFolderFailsTheRunWithItsLine)
{
    const std::string script = folder.file("shots.txt");
    std::ofstream(script) << "0.5 tap\n1 screenshot " << dataDir << "/missing/shot.png\n";
    const auto output = runHost("--headless --seconds 2 --data-dir " + folder.file("data") + " --input " + script);
    EXPECT_EQ(output.exitCode, 1) << output.out;
    EXPECT_NE(output.out.find("klonkwerk: line 2: could not write the screenshot '" + dataDir +
                              "/missing/shot.png': there is no folder '" + dataDir + "/missing'\n"),
              std::string::npos)
        << output.out;
    // The message may name only the path the script asked for, not a temporary file.
    EXPECT_EQ(output.out.find(".tmp"), std::string::npos) << output.out;
}

TEST_F(HostDataFolderUse, InputThatIsAFolderIsRefused)
{
    const auto output = runHost("--headless --seconds 1 --data-dir " + folder.file("data") + " --input " + dataDir);
    // Input that cannot be read gives 2, unlike the 1 of a run that fails on a script line.
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_EQ(output.out, "klonkwerk: cannot read input file '" + dataDir + "': it is a folder\n");
}

} // namespace
