// The klonkwerk program accepting the video offers from an input script, watching the local kit's simulated
// video and running what it earns: the doubled sales, and a warrior summon.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "desktop/HostProcess.h"

namespace {

using host::testing::HostOutput;
using host::testing::runHost;
using host::testing::summaryOf;

class HostVideo : public host::testing::HostSaveFolder {};

TEST_F(HostVideo, TheBalloonsOfferPlaysTheSimulatedVideoAndDoublesTheSales)
{
    seedSave({{1, 1000.0, 1000.0}});
    EXPECT_EQ(play("", 2.0)["sales_multiplier"], 1);

    // The friend once it has drifted out from under the skill buttons, its offer's "Watch", two seconds of
    // video, then the one-second tick that applies it.
    const nlohmann::json summary = play("5 press murrow_video_friend\n5.5 press video_offer_watch\n", 10.0);
    EXPECT_EQ(summary["sales_multiplier"], 2);
    EXPECT_EQ(summary["summons_today"], 0);
    EXPECT_EQ(summary["visit_time_left"], -1.0);

    // The next start, an hour later, resumes the doubler that is still running.
    HostOutput later = runHost("--headless --summary --start-time 1700003600000 --seconds 2 --data-dir " + dataDir);
    ASSERT_EQ(later.exitCode, 0) << later.out;
    EXPECT_EQ(summaryOf(later.out)["sales_multiplier"], 2);
}

TEST_F(HostVideo, TheSummonButtonsOfferRunsASummonFromItsVideoToTheWheelAndItsMinute)
{
    seedSave({{2, 1000.0, 1000.0}}, 2);
    const nlohmann::json summary = play("2 press button_summon\n2.5 press summon_offer_go\n"
                                        "6 press summon_stop\n6.5 press summon_start\n",
                                        10.0);
    EXPECT_EQ(summary["area"], 2);
    EXPECT_EQ(summary["summons_today"], 1);
    EXPECT_NEAR(summary["visit_time_left"].get<double>(), 56.5, 0.1) << "the summon's minute runs";
}

} // namespace
