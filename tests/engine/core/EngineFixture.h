// A fresh engine per test, with a manual clock and everything in memory.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"

namespace anvil::testing {

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        engine = std::make_unique<Engine>(config);
        auto manual = std::make_unique<ManualClock>(1'700'000'000'000);
        clock = manual.get();
        engine->setClock(std::move(manual));
    }

    /// Runs n frames of 1/30 s.
    void frames(int n, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < n; ++i) engine->director().mainLoop(dt);
    }

    std::unique_ptr<Engine> engine;
    ManualClock* clock = nullptr;
};

} // namespace anvil::testing
