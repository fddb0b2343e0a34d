// Builds the summary from the running scene.
#include "desktop/Summary.h"

#include <nlohmann/json.hpp>

#include "desktop/SceneLauncher.h"
#include "desktop/SceneQuery.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "game/scene/MainScene.h"

namespace host {

std::string summaryJson(std::uint64_t frames, const SceneLauncher* launched)
{
    // The ordered variant keeps keys in insertion order, so the assignments below set the order of
    // the output.
    nlohmann::ordered_json json;
    anvil::Node* layer = sceneLayer(anvil::director().getRunningScene());
    json["scene"] = layer ? layer->kindName() : "none";
    json["frames"] = frames;
    if (launched != nullptr) {
        json["launched"] = launched->name();
        if (!launched->result().empty()) json["result"] = launched->result();
    }
    // Casting a null layer yields null, so the "none" case skips the figures; a figure named like
    // an earlier key would replace that value.
    if (auto* main = dynamic_cast<MainScene*>(layer)) {
        for (const auto& [name, value] : main->summaryFigures()) json[name] = value;
    }
    // Without an indent argument dump() stays on one line; it throws if a string is not valid
    // UTF-8.
    return json.dump();
}

} // namespace host
