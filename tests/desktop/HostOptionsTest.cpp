// Command-line parsing and input scripts of the desktop host.
#include <gtest/gtest.h>

#include "desktop/HostOptions.h"
#include "desktop/InputScript.h"

namespace host {
namespace {

// One call carries all the options together, so this also shows that a flag without a value, such
// as --summary, does not swallow the option after it.
TEST(HostOptions, ParsesEveryOption)
{
    ParseResult r = parseArguments({"--headless", "--seconds", "12.5", "--start-time", "1700000000000", "--data-dir",
                                    "/tmp/kw", "--frame", "768x1024", "--input", "in.txt", "--tap-rate", "4",
                                    "--summary", "--screenshot", "s.png"});
    // Stopping here keeps the checks below from dereferencing a start time that was never set.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(r.options.seconds, 12.5);
    EXPECT_EQ(*r.options.startTimeMs, 1700000000000);
    EXPECT_EQ(r.options.dataDir, "/tmp/kw");
    EXPECT_EQ(r.options.frame, anvil::Size(768, 1024));
    EXPECT_EQ(r.options.inputFile, "in.txt");
    EXPECT_DOUBLE_EQ(r.options.tapRate, 4.0);
    EXPECT_TRUE(r.options.summary);
    EXPECT_EQ(r.options.screenshot, "s.png");
}

TEST(HostOptions, RejectsBadArgumentsWithOneLine)
{
    // The option at fault must stay the first word of each row, because the loop looks for args[0]
    // in the error text. The last start time is one millisecond past the accepted limit. The one
    // before it still fits a signed 64-bit integer, so it has to be refused by the range check and
    // not by overflow.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds"},           {"--seconds", "ten"},      {"--seconds", "-1"},  {"--frame", "640"},
        {"--frame", "0x0"},      {"--frame", "640x1136x2"}, {"--tap-rate", "99"}, {"--start-time", "-5"},
        {"--bogus"},             {"--data-dir", ""},        {"--seconds", "nan"}, {"--input"},
        {"--start-time", "9223372036854775000"}, {"--start-time", "253402300800000"},
    };
    for (const auto& args : bad) {
        ParseResult r = parseArguments(args);
        EXPECT_FALSE(r.ok()) << args[0];
        // The error has to stay free of line breaks so that it prints as a single line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << "the line names the option: " << r.error;
    }
}

TEST(HostOptions, FramesFrom64To8192PixelsEachWayAreTaken)
{
    struct Case {
        const char* frame;
        bool taken;
    };
    // Both limits are inclusive: 64 and 8192 pass, 63 and 8193 fail. Each refused row breaks only
    // one side and keeps the other in range, so a missing check on either width or height shows up
    // by itself.
    const Case cases[] = {
        {"64x64", true},      {"8192x8192", true},  {"640x8192", true},  {"8192x1136", true},
        {"63x1136", false},   {"640x63", false},    {"8193x1136", false}, {"640x8193", false},
        {"640x100000", false}, {"-640x1136", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const ParseResult r = parseArguments({"--frame", c.frame});
        EXPECT_EQ(r.ok(), c.taken) << r.error;
        if (!c.taken) {
            // With a start position of 0, rfind can match only at the beginning, which makes this
            // a prefix test: 0 when the error opens with the text, npos otherwise.
            EXPECT_EQ(r.error.rfind("--frame needs WIDTHxHEIGHT", 0), 0u) << r.error;
        }
    }
    // Unequal sides prove that width comes first and the two are not swapped.
    EXPECT_EQ(parseArguments({"--frame", "64x8192"}).options.frame, anvil::Size(64, 8192));
}

TEST(HostOptions, DataDirDefaultsToXdgDataHomeExceptHeadless)
{
    // This has to run before the parse, which reads the variable. The final 1 replaces a value
    // already set in the environment, so the result does not depend on the machine.
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(parseArguments({}).options.dataDir, "/tmp/xdg/klonkwerk");
    EXPECT_EQ(parseArguments({"--headless"}).options.dataDir, "") << "a headless run makes a temporary folder";
}

TEST(HostOptions, StartTimeIsBoundedAndTheErrorNamesTheLimit)
{
    // The limit itself is accepted; one millisecond more is refused in the table of bad arguments
    // above.
    EXPECT_EQ(*parseArguments({"--start-time", "253402300799999"}).options.startTimeMs, 253402300799999);
    // The whole message is compared, so a change of the limit has to change this text too.
    EXPECT_EQ(parseArguments({"--start-time", "9223372036854775000"}).error,
              "--start-time needs milliseconds since the epoch, from 0 to 253402300799999");
}

TEST(InputScript, ParsesEventsInTimeOrder)
{
    // Nine lines give seven events: the comment line and the empty line yield none.
    InputScript s = parseInputScript("# a comment\n"
                                     "2.5 tap\n"
                                     "3 touch 100 200\n"
                                     "\n"
                                     "4 press button_city  # the area button\n"
                                     "5 key back\n"
                                     "6 background\n"
                                     "6 foreground 3600\n"
                                     "7 screenshot out.png\n",
                                     "script");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.events.size(), 7u);
    EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Tap);
    EXPECT_DOUBLE_EQ(s.events[0].time, 2.5);
    EXPECT_EQ(s.events[1].kind, InputEvent::Kind::Touch);
    EXPECT_FLOAT_EQ(s.events[1].y, 200.0f);
    // Both the trailing comment and the spaces before it are dropped from the name.
    EXPECT_EQ(s.events[2].text, "button_city");
    EXPECT_EQ(s.events[4].kind, InputEvent::Kind::Background);
    EXPECT_EQ(s.events[5].kind, InputEvent::Kind::Foreground) << "same time keeps the file's order";
    // The time away is kept apart from the event's own time: the event happens at second 6 and
    // reports 3600 seconds spent away.
    EXPECT_DOUBLE_EQ(s.events[5].awaySeconds, 3600.0);
    EXPECT_EQ(s.events[6].text, "out.png");
}

TEST(InputScript, ReadsDragsAndPressesByTitle)
{
    InputScript s = parseInputScript("1 drag 10 20 30.5 40 0.75\n"
                                     "2 press \"OK\"\n"
                                     "3 press \"Upgrade\" 2  # the second row\n"
                                     "4 press \"Send # now\"\n"
                                     "5 drag 1 2 3 4 0\n",
                                     "script");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.events.size(), 5u);
    const InputEvent& drag = s.events[0];
    EXPECT_EQ(drag.kind, InputEvent::Kind::Drag);
    EXPECT_FLOAT_EQ(drag.x, 10.0f);
    EXPECT_FLOAT_EQ(drag.y, 20.0f);
    EXPECT_FLOAT_EQ(drag.toX, 30.5f);
    EXPECT_FLOAT_EQ(drag.toY, 40.0f);
    EXPECT_DOUBLE_EQ(drag.seconds, 0.75);
    EXPECT_EQ(s.events[1].kind, InputEvent::Kind::PressTitled);
    EXPECT_EQ(s.events[1].text, "OK");
    // Zero means that no count was written. Written counts start at 1, and an explicit 0 is an
    // error.
    EXPECT_EQ(s.events[1].nth, 0);
    EXPECT_EQ(s.events[2].text, "Upgrade");
    EXPECT_EQ(s.events[2].nth, 2);
    EXPECT_EQ(s.events[3].text, "Send # now") << "a # inside the quotes is part of the title";
    // A drag may last zero seconds; only a negative or non-numeric duration is refused.
    EXPECT_DOUBLE_EQ(s.events[4].seconds, 0.0);
}

TEST(InputScript, ReportsTheLineOfAnError)
{
    // Each pair holds a script and its complete error. Lines count from 1, so "x tap" after a good
    // first line is reported as script:2. Values such as 1e30 are well-formed numbers and fail on
    // their range instead.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"1 tap\nx tap\n", "script:2: bad time 'x'"},
        {"1 dance\n", "script:1: unknown event 'dance'"},
        {"1 touch 5\n", "script:1: touch needs X Y in design points, from -100000 to 100000"},
        {"1 touch 5 1e30\n", "script:1: touch needs X Y in design points, from -100000 to 100000"},
        {"3 tap\n2 tap\n", "script:2: time 2 comes before the time of line 1"},
        {"10000001 tap\n", "script:1: time 10000001 is past the longest run, 10000000 seconds"},
        {"1 foreground -5\n", "script:1: foreground needs the seconds spent away, from 0 to 1000000000"},
        {"1 foreground 9e15\n", "script:1: foreground needs the seconds spent away, from 0 to 1000000000"},
        {"1 foreground 1e300\n", "script:1: foreground needs the seconds spent away, from 0 to 1000000000"},
        {"1 drag 1 2 3 4 1e300\n", "script:1: drag needs X1 Y1 X2 Y2 in design points and the SECONDS it lasts"},
        {"1 key home\n", "script:1: key needs 'back'"},
        {"1 tap now\n", "script:1: unexpected 'now'"},
        {"-2 tap\n", "script:1: bad time '-2'"},
        {"1 drag 1 2 3\n", "script:1: drag needs X1 Y1 X2 Y2 in design points and the SECONDS it lasts"},
        {"1 drag 1 2 3 4 -1\n", "script:1: drag needs X1 Y1 X2 Y2 in design points and the SECONDS it lasts"},
        {"1 drag 1 2 3 4 nan\n", "script:1: drag needs X1 Y1 X2 Y2 in design points and the SECONDS it lasts"},
        {"1 press\n", "script:1: press needs a widget name or a \"button title\""},
        {"1 press \"\"\n", "script:1: press needs a widget name or a \"button title\""},
        {"1 press \"OK\n", "script:1: press: the title has no closing quote"},
        {"1 press \"OK\" 0\n", "script:1: press \"OK\" takes a count of 1 or more"},
        {"1 press \"OK\" two\n", "script:1: press \"OK\" takes a count of 1 or more"},
        {"1 press \"OK\" 2 3\n", "script:1: unexpected '3'"},
    };
    for (const auto& [text, error] : bad) {
        InputScript s = parseInputScript(text, "script");
        EXPECT_EQ(s.error, error);
        // One bad line discards the whole script: the first row begins with a valid tap, yet no
        // event comes back.
        EXPECT_TRUE(s.events.empty());
    }
    EXPECT_FALSE(loadInputScript("/nonexistent/input.txt").ok());
    // A folder gets its own message, since on Linux opening one for reading can succeed and fail
    // only at the first read.
    EXPECT_EQ(loadInputScript("/tmp").error, "cannot read input file '/tmp': it is a folder");
}

} // namespace
} // namespace host
