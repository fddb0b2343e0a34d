// The klonkwerk program moving between areas from an input script, and starting again in the area it left in.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "desktop/HostProcess.h"
#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"

namespace {

class HostAreas : public host::testing::HostSaveFolder {
protected:
    void seedSave() { HostSaveFolder::seedSave({{1, 1000.0, 1000.0}, {3, 500.0, 600.0}}); }
};

TEST_F(HostAreas, AreaCardSwitchesAreasAndTheNextStartOpensThere)
{
    seedSave();
    nlohmann::json summary = play("1 press button_city\n1.5 press city_card_3\n", 4.0);
    EXPECT_EQ(summary["scene"], "MainScene");
    EXPECT_EQ(summary["area"], 3);
    EXPECT_EQ(summary["current_gold"], 500.0);

    summary = play("", 1.0);
    EXPECT_EQ(summary["area"], 3);
    EXPECT_EQ(summary["collected_gold"], 600.0);
}

TEST_F(HostAreas, CoinMerchantSendsCoinsAndTheOtherAreaHasThem)
{
    seedSave();
    // All of area 1's coins go to area 3, less the merchant's tenth.
    const nlohmann::json summary = play("1 press button_city\n1.5 press city_bank_send\n2 press bank_100\n"
                                        "2.5 press city_send_3\n",
                                        3.0);
    EXPECT_EQ(summary["area"], 1);
    EXPECT_EQ(summary["current_gold"], 0.0);

    {
        anvil::EngineConfig config;
        config.writablePath = dataDir;
        anvil::Engine engine(config);
        EXPECT_DOUBLE_EQ(anvil::store().getDouble("current_gold_3"), 1400.0);
        EXPECT_DOUBLE_EQ(anvil::store().getDouble("collected_gold_3"), 1500.0);
    }
}

} // namespace
