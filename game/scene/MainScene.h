// The main game screen: the forge, its lists, its timers and everything the player touches.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/node/Node.h"
#include "engine/node/Scene.h"

class StringLang;
class UpgradeDatabase;

/// The layer of the main game screen, built afresh for the current area each time it is created.
class MainScene : public anvil::Layer {
public:
    static anvil::Scene* createScene();
    static MainScene* create();

    bool init() override;
    void onEnter() override;
    [[nodiscard]] const char* kindName() const override { return "MainScene"; }

    /// Called when the app comes back to the foreground.
    void appResume();

    [[nodiscard]] anvil::Node* getRoot() const { return root; }
    [[nodiscard]] UpgradeDatabase* getDb() const { return db.get(); }
    [[nodiscard]] StringLang* getStringLang() const { return stringLang.get(); }
    /// The figures the desktop host reports: the area and the economy, by stable names.
    [[nodiscard]] std::vector<std::pair<std::string, double>> summaryFigures() const;

    MainScene() = default;

protected:
    ~MainScene() override;

private:
    void recordFirstStart();

    anvil::Node* root = nullptr;
    // Owned by the scene; the cart, the rows and the popups borrow them.
    std::unique_ptr<StringLang> stringLang;
    std::unique_ptr<UpgradeDatabase> db;
};
