// Test fixture for the economy: an engine on a fresh data folder, a manual clock, the text table and an area.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Ref.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/text/StringLang.h"

/// A fresh temporary folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-economy-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder, ending in '/'.
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline constexpr std::int64_t kTestStartMs = 1'700'000'000'000;

class EconomyFixture : public ::testing::Test {
protected:
    EconomyFixture()
    {
        anvil::EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        config.writablePath = folder_.path();
        engine_ = std::make_unique<anvil::Engine>(config);
        auto clock = std::make_unique<anvil::ManualClock>(kTestStartMs);
        clock_ = clock.get();
        engine_->setClock(std::move(clock));
        lang_.init("en");
    }

    ~EconomyFixture() override
    {
        anvil::ReleasePool::instance().drain();
        CurrentCity.reset();
        engine_.reset();
    }

    void enterCity(int id) { CurrentCity = City::getCityById(id); }

    /// A new economy of the current area, loaded like the main scene does it.
    std::unique_ptr<UpgradeDatabase> makeEconomy()
    {
        auto db = std::make_unique<UpgradeDatabase>();
        db->stringLang = &lang_;
        db->init();
        return db;
    }

    [[nodiscard]] std::string itemFile() const { return folder_.path() + "gamedata.db3"; }
    anvil::KeyValueStore& store() { return anvil::store(); }

    TempFolder folder_;
    std::unique_ptr<anvil::Engine> engine_;
    anvil::ManualClock* clock_ = nullptr;
    StringLang lang_;
};
