// An engine whose search paths reach the loader's test layouts and the game's resources, with a log reader.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/EngineFixture.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Scene.h"
#include "engine/platform/FileUtils.h"

namespace anvil::testing {

class LoaderTest : public EngineTest {
protected:
    LoaderTest()
    {
        engine->files().addSearchPath("tests/engine/loader/fixtures");
        engine->files().addSearchPath("res");
        sink = addLogSink([this](LogPriority, std::string_view, std::string_view line) { logged.emplace_back(line); });
        scene = Scene::create();
        engine->director().runWithScene(scene);
    }
    ~LoaderTest() override { removeLogSink(sink); }

    LayoutLoader& loader() { return engine->layouts(); }

    /// The logged lines that contain every one of the words.
    [[nodiscard]] std::vector<std::string> linesWith(const std::vector<std::string>& words) const
    {
        std::vector<std::string> found;
        for (const std::string& line : logged) {
            bool all = true;
            for (const std::string& word : words) all = all && line.find(word) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }

    std::vector<std::string> logged;
    int sink = 0;
    Scene* scene = nullptr;
};

} // namespace anvil::testing
