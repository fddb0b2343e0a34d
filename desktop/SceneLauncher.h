// Opens one mini-game or visitor on its own (--scene), in place of the splash and the main scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

class StringLang;
class UpgradeDatabase;

namespace host {

/// The names --scene knows, in the order the help lists them.
[[nodiscard]] const std::vector<std::string>& launchableScenes();
/// The names joined by ", ", for messages.
[[nodiscard]] std::string launchableSceneList();
[[nodiscard]] bool isLaunchableScene(const std::string& name);

/// Runs the named scene as the first one: a game is pushed over a plain scene, so that its OK pops back
/// to it; a visitor is shown on a plain layer of the screen's size. What a game reports is printed as one
/// line ("result: 40 64 1"), a touched visitor as "result: touched". Keeps the text table and the economy
/// that the games borrow for as long as it lives.
class SceneLauncher {
public:
    explicit SceneLauncher(std::string name);
    ~SceneLauncher();
    SceneLauncher(const SceneLauncher&) = delete;
    SceneLauncher& operator=(const SceneLauncher&) = delete;

    /// Sets the director up, loads the sheets and runs the scene; false for a name it does not know.
    bool launch();

    [[nodiscard]] const std::string& name() const { return name_; }
    /// What the scene last reported, as printed after "result: "; empty until then.
    [[nodiscard]] const std::string& result() const { return result_; }

private:
    void report(std::string result);
    void prepareEconomy();

    std::string name_;
    std::string result_;
    std::unique_ptr<StringLang> lang_;
    std::unique_ptr<UpgradeDatabase> db_;
};

} // namespace host
