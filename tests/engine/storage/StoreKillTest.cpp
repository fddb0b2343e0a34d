// A writer killed at random moments leaves a store whose last finished frame is whole and whose file opens.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"

namespace anvil {
namespace {

// Built by appending: GCC 12 warns falsely about "text" + std::to_string(n) in optimised builds.
std::string numbered(const char* prefix, int number)
{
    std::string text = prefix;
    text += std::to_string(number);
    return text;
}

// The nine keys of one frame, each derived from the frame number in its own type.
void setFrame(KeyValueStore& store, int frame)
{
    store.setInt("frame", frame);
    store.setInt("frame_negative", -frame);
    store.setDouble("frame_ms", 1.7e12 + frame);
    store.setDouble("frame_coins", frame * 1e22);
    store.setDouble("frame_half", frame / 2.0);
    store.setFloat("frame_float", static_cast<float>(frame));
    store.setBool("frame_odd", frame % 2 == 1);
    store.setString("frame_text", numbered("frame ", frame));
    store.setString("frame_tag", std::to_string(frame * 7));
}

void expectWholeFrame(const KeyValueStore& store, int frame)
{
    EXPECT_EQ(store.getInt("frame_negative"), -frame);
    EXPECT_EQ(store.getDouble("frame_ms"), 1.7e12 + frame);
    EXPECT_EQ(store.getDouble("frame_coins"), frame * 1e22);
    EXPECT_EQ(store.getDouble("frame_half"), frame / 2.0);
    EXPECT_EQ(store.getFloat("frame_float"), static_cast<float>(frame));
    EXPECT_EQ(store.getBool("frame_odd"), frame % 2 == 1);
    EXPECT_EQ(store.getString("frame_text"), numbered("frame ", frame));
    EXPECT_EQ(store.getString("frame_tag"), std::to_string(frame * 7));
}

// Child: goes on from the stored frame, commits one frame after another and reports each finished commit
// through the pipe until it is killed.
[[noreturn]] void writeFramesUntilKilled(const std::string& path, int reportFd)
{
    auto store = KeyValueStore::open(path);
    if (store->path().empty()) ::_exit(2);
    for (int frame = store->getInt("frame") + 1;; ++frame) {
        setFrame(*store, frame);
        if (!store->commit()) ::_exit(3);
        if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(4);
    }
}

// Everything the child reported; the pipe's write end is closed once the child is dead.
std::vector<int> readReports(int fd)
{
    std::vector<int> frames;
    int frame = 0;
    while (::read(fd, &frame, sizeof frame) == sizeof frame) frames.push_back(frame);
    return frames;
}

TEST(StoreKill, EveryFinishedFrameSurvivesAndNoHalfFrameIsSeen)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("settings.db3");
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    constexpr int kills = 40;

    int stored = 0;
    int killsMidRun = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(numbered("kill ", kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeFramesUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);
        // Every other kill waits for the first finished frame, so that however slow the machine, half of the
        // kills land among the writes; the others may also hit the opening of the file.
        std::vector<int> reported;
        if (kill % 2 == 0) {
            int frame = 0;
            if (::read(fds[0], &frame, sizeof frame) == sizeof frame) reported.push_back(frame);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(generator)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int frame : readReports(fds[0])) reported.push_back(frame);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
        killsMidRun += reported.empty() ? 0 : 1;

        testing::LogCapture log;
        auto store = KeyValueStore::open(path);
        ASSERT_EQ(store->path(), path) << "the file opens as a store";
        EXPECT_TRUE(log.lines().empty());
        const int finished = reported.empty() ? stored : reported.back();
        const int frame = store->getInt("frame");
        // The frame whose commit landed just before the kill may not have been reported yet.
        EXPECT_TRUE(frame == finished || frame == finished + 1)
            << "stored frame " << frame << ", last finished " << finished;
        if (frame > 0) expectWholeFrame(*store, frame);
        stored = frame;
    }
    EXPECT_GE(killsMidRun, kills / 2) << "kills should land while frames are being written";
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

} // namespace
} // namespace anvil
