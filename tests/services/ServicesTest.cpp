// Installing a kit, the stand-in when none is installed, the store-page setting, the engine's queue and the
// bounded record of calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "services/CallLog.h"
#include "services/FakeServices.h"
#include "services/LocalServices.h"
#include "tests/services/MainThreadQueue.h"
#include "tests/services/Recorder.h"

namespace kit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the call record's limit, the installing and restoring of kits, the store-page setting and
// the delivery of rewards through the engine. Tests that install a kit keep the pointer
// setServices returns and put it back at the end, since the installed kit is shared by the whole
// process. The record is tried first with three slots: after five names it holds three, four and
// five, and the adMob call then pushes three out.
TEST(ServicesTest, TheCallRecordKeepsTheLatestCallsOnly)
{
    CallLog log(3);
    for (const char* name : {"one", "two", "three", "four", "five"}) log.record("analytics", "logEvent", {name});
    log.record("adMob", "cache");
    EXPECT_THAT(log.lines(), ElementsAre("analytics.logEvent(four)", "analytics.logEvent(five)", "adMob.cache()"));
    // Two, not five: the count covers the calls still held.
    EXPECT_EQ(log.count("analytics", "logEvent"), 2u);
    EXPECT_EQ(log.size(), log.capacity());
    EXPECT_EQ(CallLog().capacity(), CallLog::kDefaultCapacity);

    // However far the record has turned, its lines are the latest calls, oldest first; cleared, it starts over.
    for (int calls = 1; calls <= 8; ++calls) {
        log.clear();
        std::vector<std::string> latest;
        for (int i = 0; i < calls; ++i) {
            log.record("analytics", "logEvent", {std::to_string(i)});
            latest.push_back("analytics.logEvent(" + std::to_string(i) + ")");
        }
        // Keeps the last three entries, matching the log's capacity. With 5 calls the first 2 go,
        // leaving 2, 3 and 4; with 2 calls nothing is erased.
        latest.erase(latest.begin(), latest.end() - std::min(calls, 3));
        std::string text;
        for (const std::string& line : latest) text += line + "\n";
        EXPECT_EQ(log.lines(), latest) << calls << " calls";
        EXPECT_EQ(log.toString(), text) << calls << " calls";
    }
}

TEST(ServicesTest, SetServicesReturnsWhatItReplacesAndScopedServicesPutsItBack)
{
    // Declared before the kits, so it is destroyed after them; their posters hold a pointer to it.
    MainThreadQueue queue;
    FakeServices outer{queue.poster()};
    FakeServices inner{queue.poster()};

    Services* before = setServices(&outer);
    {
        const ScopedServices scoped(inner);
        EXPECT_EQ(&services(), &inner);
    }
    EXPECT_EQ(&services(), &outer);
    // Puts the earlier kit back before outer goes out of scope, and checks that outer was still
    // the one installed.
    EXPECT_EQ(setServices(before), &outer);
}

TEST(ServicesTest, KitDestroyedWhileInstalledIsUninstalledAndTheLocalKitStandsIn)
{
    anvil::setLogToStdout(false);
    Services* before = nullptr;
    {
        MainThreadQueue queue;
        FakeServices fake{queue.poster()};
        // The block ends with fake still installed, so its destruction has to uninstall it.
        before = setServices(&fake);
    }
    Services& standIn = services();
    EXPECT_NE(dynamic_cast<LocalServices*>(&standIn), nullptr);
    EXPECT_EQ(&services(), &standIn) << "the same stand-in every time";
    setServices(before);
    anvil::setLogToStdout(true);
}

TEST(ServicesTest, StorePageLinkHasADefaultTheHostCanReplace)
{
    MainThreadQueue queue;
    FakeServices fake{queue.poster()};
    EXPECT_EQ(fake.getStorePageLink(), kDefaultStorePageLink);
    // The comparison above would also pass if the default were empty, so this is checked
    // separately.
    EXPECT_FALSE(fake.getStorePageLink().empty());

    fake.setStorePageLink("https://example.test/app");
    EXPECT_EQ(fake.getStorePageLink(), "https://example.test/app");
}

TEST(ServicesTest, ByDefaultTheAdColonyRewardWaitsForTheEnginesNextFrame)
{
    anvil::EngineConfig config;
    config.resourceRoot = KW_RESOURCE_ROOT;
    anvil::Engine engine(config);
    FakeServices fake; // posts to the engine's run-on-main-thread queue
    Recorder scene;
    const auto registration = fake.adColony().addListener(scene);

    std::thread network([&fake] { fake.adColony().fireReward(true, "video", 1); });
    // Joining first makes sure the reward has been fired, so an empty list means it is waiting and
    // not merely late.
    network.join();
    EXPECT_THAT(scene.events, IsEmpty());

    anvil::director().mainLoop(1.0f / 30.0f);
    EXPECT_THAT(scene.take(), ElementsAre("adColony.reward(true, video, 1)"));
    // Shows that the reward arrived on the thread running the main loop, not on the one that fired
    // it.
    EXPECT_THAT(scene.rewardThreads, ElementsAre(std::this_thread::get_id()));
}

} // namespace
} // namespace kit::testing
