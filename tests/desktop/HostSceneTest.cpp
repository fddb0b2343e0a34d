// The host's --scene: each mini-game and visitor opened on its own, driven by input, with its result printed.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "desktop/Host.h"
#include "desktop/HostOptions.h"
#include "desktop/HostProcess.h"
#include "desktop/InputScript.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"

namespace host {
namespace {

using testing::HostErrors;
using testing::HostOutput;
using testing::runHost;
using testing::summaryOf;

// Opens single scenes in two ways. Most tests run the program as a child process, fed by a tap
// rate or a script file, and read its printed lines and summary. The others build a Host in this
// process, so they can press buttons and step frames between checks: start() comes first,
// pressTitled() then answers the intro, runHeadless() plays the time given, and a press of OK ends
// the game. A result is looked for both as a printed line and in the summary.
class HostScene : public testing::HostDataFolder {
protected:
    /// A host on the scene, started, with the options of the command line given.
    Host& start(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all = {"--headless", "--data-dir", dataDir, "--start-time", "1700000000000"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ParseResult parsed = parseArguments(all);
        // EXPECT and not ASSERT, here and below: ASSERT returns without a value, which a function
        // returning a reference can't do.
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        game = std::make_unique<Host>(parsed.options);
        std::string error;
        EXPECT_TRUE(game->start(error)) << error;
        // The fixture keeps ownership; the reference holds until the test ends or start() is
        // called again.
        return *game;
    }

    /// Presses the visible button with that title (the intro popup's), after a few frames of its pop-in.
    void pressTitled(const std::string& title)
    {
        // 10 frames are a third of a second at 30 a second.
        for (int i = 0; i < 10; ++i) game->stepFrame();
        std::string why;
        EXPECT_TRUE(game->pressTitled(title, 1, why)) << why;
    }

    // Empty until start(). As a member of the derived fixture it is destroyed before the base's
    // folder, so the Host goes while its data folder still exists.
    std::unique_ptr<Host> game;
};

TEST_F(HostScene, EachSceneRunsOnItsOwnAndTheSummaryNamesIt)
{
    struct Case {
        const char* name;
        const char* layer;
    };
    // Both visitors report a plain "Layer" as their scene, so only "launched" tells them apart.
    const std::vector<Case> cases = {{"monster", "AttackMonsterScene"},
                                     {"guide", "GuideLissoScene"},
                                     {"ufo", "UFOScene"},
                                     {"balloon-visitor", "Layer"},
                                     {"ufo-visitor", "Layer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostOutput run = runHost(std::string("--scene ") + c.name +
                                     " --headless --seconds 2 --tap-rate 3 --summary --data-dir " + dataDir,
                                 HostErrors::Dropped);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const nlohmann::json summary = summaryOf(run.out);
        ASSERT_TRUE(summary.is_object()) << run.out;
        EXPECT_EQ(summary["launched"], c.name);
        EXPECT_EQ(summary["scene"], c.layer);
        EXPECT_EQ(summary["frames"], 60);
        // The key is absent, not empty, until a scene reports something; two seconds of taps must
        // not bring that about.
        EXPECT_FALSE(summary.contains("result"));
    }
}

TEST_F(HostScene, AnUnknownSceneGivesOneLineListingTheKnownOnes)
{
    // An unknown name, no name (the next word is --data-dir), and a known name in the wrong case.
    for (const char* arguments : {"--scene bat", "--scene", "--scene MONSTER --headless"}) {
        SCOPED_TRACE(arguments);
        HostOutput run = runHost(std::string(arguments) + " --data-dir " + dataDir);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_NE(run.out.find("monster, guide, ufo, balloon-visitor, ufo-visitor"), std::string::npos) << run.out;
    }
}

TEST_F(HostScene, TouchedVisitorsReportThroughTheResultLine)
{
    // The balloon starts at (600, 400) with its luggage 12 above; the UFO at (500, 120).
    struct Case {
        const char* name;
        const char* script;
        // How many "result: touched" lines the script must produce.
        int results;
    };
    // The balloon's touches land 2 and 3 left of where its luggage starts, at (600, 412), and each
    // one reports. The UFO's second touch is 140 above its starting point and must add no line.
    for (const Case& c : {Case{"balloon-visitor", "0.1 touch 598 412\n0.2 touch 597 412\n", 2},
                          Case{"ufo-visitor", "0.1 touch 500 120\n0.3 touch 500 260\n", 1}}) {
        SCOPED_TRACE(c.name);
        const std::string script = folder.file(std::string(c.name) + ".txt");
        std::FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(c.script, file);
        // Closing writes out the buffered text, which the program has to find on disk.
        std::fclose(file);
        HostOutput run = runHost(std::string("--scene ") + c.name + " --headless --seconds 2 --summary --input " +
                                     script + " --data-dir " + dataDir,
                                 HostErrors::Dropped);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        int lines = 0;
        // Each search starts one past the last hit, so every line is counted once.
        for (std::size_t at = run.out.find("result: touched\n"); at != std::string::npos;
             at = run.out.find("result: touched\n", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.results) << run.out;
        EXPECT_EQ(summaryOf(run.out)["result"], "touched");
    }
}

TEST_F(HostScene, AScriptPlaysTheUfoGameToItsPrintedResult)
{
    // Seven taps after the intro make 70; OK at 17 s flies the UFO off and the result comes a second later.
    const std::string script = folder.file("ufo.txt");
    std::FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("0.5 press \"Sure!\"\n", file);
    // Touches at 1.0, 1.3 and so on up to 2.8 s, worth 10 each.
    for (int i = 0; i < 7; ++i) std::fprintf(file, "%.1f touch 320 600\n", 1.0 + 0.3 * i);
    // The second OK comes half a second after the result is due and must not print another.
    std::fputs("17 press ok_button\n18.5 press ok_button\n", file);
    std::fclose(file);
    HostOutput run = runHost("--scene ufo --headless --seconds 19 --summary --input " + script + " --data-dir " + dataDir,
                             HostErrors::Dropped);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The newline put in front lets the match demand a line start even when the result is the very
    // first line.
    EXPECT_NE(("\n" + run.out).find("\nresult: 70\n"), std::string::npos) << run.out;
    // First and last hit being the same means one result line. The summary doesn't count: its key
    // has a quote between the word and the colon.
    EXPECT_EQ(run.out.find("result: "), run.out.rfind("result: ")) << run.out;
    const nlohmann::json summary = summaryOf(run.out);
    EXPECT_EQ(summary["result"], "70");
    EXPECT_EQ(summary["launched"], "ufo");
}

TEST_F(HostScene, TheUfoGamePlayedByTheTapRatePrintsItsTotalOnceAfterOk)
{
    // 17 seconds cover the 15 of play with some to spare before OK is pressed.
    Host& host = start({"--scene", "ufo", "--tap-rate", "4", "--seconds", "17"});
    pressTitled("Sure!");
    ::testing::internal::CaptureStdout();
    // The script is empty; the taps come from --tap-rate.
    host.runHeadless(InputScript{});
    ASSERT_TRUE(host.press("ok_button"));
    // 40 frames are about 1.3 s, enough for the second the UFO takes to leave before the result is
    // reported.
    for (int i = 0; i < 40; ++i) host.stepFrame();
    EXPECT_FALSE(host.press("ok_button")) << "the game is closed";
    const std::string out = ::testing::internal::GetCapturedStdout();
    const nlohmann::json summary = nlohmann::json::parse(host.summaryJson());
    ASSERT_TRUE(summary.contains("result")) << out;
    const int total = std::stoi(summary["result"].get<std::string>());
    // About 60 taps in the 15 s of play: past level 3.
    EXPECT_GT(total, 1500);
    EXPECT_EQ(total % 10, 0);
    EXPECT_NE(out.find("result: " + std::to_string(total) + "\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("result: "), out.rfind("result: ")) << "printed once";
    EXPECT_EQ(summary["launched"], "ufo");
    EXPECT_EQ(summary["scene"], "none") << "popped back to the plain scene under it";
}

TEST_F(HostScene, TheGuideGameLeftAloneReportsNoPiecesAt64Seconds)
{
    // No tap rate and no script, so nothing is played after the intro; 66 seconds run past the 64
    // in the result.
    Host& host = start({"--scene", "guide", "--seconds", "66"});
    pressTitled("Sure!");
    ::testing::internal::CaptureStdout();
    host.runHeadless(InputScript{});
    ASSERT_TRUE(host.press("ok_button"));
    // One frame is enough for the result here, where the UFO game needs about a second.
    host.stepFrame();
    // The whole captured text is compared, so any other output after the intro fails the test too.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "result: 0 64 1\n");
}

} // namespace
} // namespace host
