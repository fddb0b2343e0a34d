// Drawing one frame off screen in the software renderer: the game's main screen and a busy screen.
#if KW_WINDOW

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "bench/common/AllocationCounter.h"
#include "bench/common/HeadlessGame.h"
#include "desktop/DrawingBackend.h"
#include "desktop/Host.h"
#include "desktop/SoftwareRenderer.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/TempFolder.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"

namespace {

using anvil::Size;
using anvil::Vec2;

// Times the renderer alone on one fixed draw list. The caller must already have a scene running in
// the director, and the renderer's engine must stay alive until this returns.
void drawFrames(benchmark::State& state, host::SoftwareRenderer& renderer)
{
    anvil::director().drawFrame(); // headless frames build no draw list of their own
    // Taken by reference. The loop runs no director frame, so each iteration draws the same
    // commands and the count reported at the end belongs to the list that was drawn.
    const anvil::DrawList& list = anvil::director().lastDrawList();
    const Size visible = anvil::director().getVisibleSize();
    const Size frame = anvil::director().getFrameSize();
    renderer.drawFrame(list, visible, frame); // pictures, placeholders and glyphs made once, as in play
    bench::AllocationTally allocations;
    for (auto _ : state) {
        // Opened inside the loop so that it covers one drawFrame call. The tally is given the bare
        // count rather than the scope, so no "steady_" counters are reported: drawing a finished
        // list involves no game step to classify.
        const bench::AllocationScope drawing;
        SDL_Surface* drawn = renderer.drawFrame(list, visible, frame);
        allocations.add(drawing.count());
        benchmark::DoNotOptimize(drawn);
    }
    allocations.report(state, "allocs_per_frame");
    // Reports the length of the list, so that a change in time can be told apart from a change in
    // how much is drawn.
    state.counters["commands"] = static_cast<double>(list.commands().size());
}

/// The main screen of a new game, reached through the host as the program reaches it.
void BM_DrawMainScreen(benchmark::State& state)
{
    anvil::setLogToStdout(false);
    const anvil::testing::TempFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // Two seconds of game time with the tap rate left at its default of 0, so the screen stays
        // that of a new game.
        host::Host game(bench::headlessOptions(folder.file("data"), 2.0));
        std::string error;
        // The pointer is null in two cases: the game did not start, or it started with a renderer
        // of another type. Either way there is nothing to measure, and the benchmark is skipped.
        auto* renderer = bench::startHeadless(game, folder.file("data"), error)
                             ? dynamic_cast<host::SoftwareRenderer*>(&game.engine().renderer())
                             : nullptr;
        if (renderer == nullptr) {
            state.SkipWithError(("the game did not start: " + error).c_str());
            return;
        }
        game.runHeadless(host::InputScript{});
        // Called while game is in scope, because the renderer is reached through the game's
        // engine.
        drawFrames(state, *renderer);
    }
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMillisecond);

/// A screen as full as the game's gets: a picture behind everything, a grid of buttons, a list of rows with
/// icons and three texts each, labels with shadows, a bar, turned sprites, and a popup over a dim layer.
void BM_DrawBusyScreen(benchmark::State& state)
{
    anvil::setLogToStdout(false);
    const anvil::testing::TempFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    folder.mkdirs("art");
    // Writes a real picture of the design size, 640 by 1136, in one opaque colour. It must exist
    // before the cave sprite is created from "art/cave.png" below. If the surface cannot be made,
    // no file is written.
    if (SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 90, 60, 40, 255));
        IMG_SavePNG(art, folder.file("art/cave.png").c_str());
        SDL_FreeSurface(art);
    }
    {
        anvil::EngineConfig config;
        // The temporary folder is the resource root, so "art/cave.png" is found there. The other
        // pictures are not in it, which is why each name is registered as a placeholder before its
        // sprite is created.
        config.resourceRoot = folder.path();
        config.writablePath = folder.file("data");
        anvil::Engine engine(config);
        // The positions below are written for this 640 by 1136 design space, with y growing
        // upwards.
        anvil::director().getView()->setDesignResolutionSize(640, 1136, anvil::ResolutionPolicy::FixedWidth);
        std::string error;
        host::SoftwareRenderer* renderer = host::installDrawingBackend(engine, config.writablePath, error);
        // The busy screen is meant for the software renderer only, so a missing backend skips the
        // benchmark with the reason from error.
        if (renderer == nullptr) {
            state.SkipWithError(error.c_str());
            return;
        }
        anvil::Scene* scene = anvil::Scene::create();
        auto* cave = anvil::Sprite::create("art/cave.png");
        cave->setPosition({320.0f, 568.0f});
        scene->addChild(cave);
        const std::string font = "Assets/Font/ComicNeue-Bold.ttf";
        for (int i = 0; i < 12; ++i) {
            // Each button has its own name, so the twelve buttons are twelve different pictures to
            // the renderer, not one picture drawn twelve times.
            const std::string name = "Assets/UI/button_" + std::to_string(i) + ".png";
            anvil::textures().addPlaceholder(name, Size(90.0f, 90.0f));
            auto* button = anvil::Sprite::create(name);
            // Two rows of six: i = 0 lands at (60, 1080), and i = 7 has column 1 and row 1, so it
            // lands at (164, 980).
            button->setPosition({60.0f + static_cast<float>(i % 6) * 104.0f, 1080.0f - static_cast<float>(i / 6) * 100.0f});
            scene->addChild(button);
        }
        for (int row = 0; row < 5; ++row) {
            // Row centres run from 120 to 504 in steps of 96. The backgrounds are 90 high, which
            // leaves a gap of 6 between rows.
            const float y = 120.0f + static_cast<float>(row) * 96.0f;
            anvil::textures().addPlaceholder("Assets/UI/row.png", Size(620.0f, 90.0f));
            auto* background = anvil::Sprite::create("Assets/UI/row.png");
            background->setPosition({320.0f, y});
            scene->addChild(background);
            // The icon name changes with the row while the background name does not, so the list
            // mixes one repeated picture with five separate ones.
            const std::string icon = "Assets/Icon/item_" + std::to_string(row) + ".png";
            anvil::textures().addPlaceholder(icon, Size(72.0f, 72.0f));
            auto* picture = anvil::Sprite::create(icon);
            picture->setPosition({56.0f, y});
            scene->addChild(picture);
            const char* texts[] = {"Magic Book Lv. 12", "+1.25K coins per minute", "Upgrade 3.4M"};
            for (int t = 0; t < 3; ++t) {
                auto* label = anvil::Label::createWithTTF(texts[t], font, t == 0 ? 24.0f : 18.0f);
                // Anchored at the left edge and middle height, so texts of different widths start
                // at the same x.
                label->setAnchorPoint({0.0f, 0.5f});
                // The comparison becomes 0 or 1 and moves only the third text to the right: the
                // three land at (110, y + 20), (110, y) and (440, y - 20).
                label->setPosition({110.0f + static_cast<float>(t == 2) * 330.0f, y + 20.0f - static_cast<float>(t) * 20.0f});
                scene->addChild(label);
            }
        }
        for (int i = 0; i < 8; ++i) {
            // Eight labels with the same text, font and size, at x from 80 to 570. They differ
            // only in position, and each one adds a shadow to draw.
            auto* label = anvil::Label::createWithTTF("12.5M", "Assets/Font/ADLIB.TTF", 30.0f);
            label->enableShadow({0, 0, 0, 200}, Size(2.0f, -2.0f), 0);
            label->setPosition({80.0f + static_cast<float>(i) * 70.0f, 860.0f});
            scene->addChild(label);
        }
        anvil::textures().addPlaceholder("Assets/UI/ui_bar.png", Size(500.0f, 30.0f));
        auto* bar = anvil::LoadingBar::create("Assets/UI/ui_bar.png", 60.0f);
        bar->setPosition({320.0f, 800.0f});
        scene->addChild(bar);
        for (int i = 0; i < 3; ++i) {
            anvil::textures().addPlaceholder("Assets/Buyer/warrior.png", Size(120.0f, 160.0f));
            auto* warrior = anvil::Sprite::create("Assets/Buyer/warrior.png");
            warrior->setPosition({160.0f + static_cast<float>(i) * 160.0f, 680.0f});
            // Gives -15, 0 and 15 degrees, so two warriors are drawn turned and the middle one
            // upright.
            warrior->setRotation(static_cast<float>(i) * 15.0f - 15.0f);
            scene->addChild(warrior);
        }
        // Added after the rest of the screen and before the popup, so it covers the one and lies
        // under the other. Its opacity of 150 is partial, so the whole screen is blended, not
        // simply replaced.
        auto* dim = anvil::Layout::create();
        dim->setBackGroundColorType(anvil::Layout::BackGroundColorType::SOLID);
        dim->setBackGroundColor({0, 0, 0});
        dim->setBackGroundColorOpacity(150);
        dim->setContentSize({640.0f, 1136.0f});
        scene->addChild(dim);
        anvil::textures().addPlaceholder("Assets/UI/popup.png", Size(560.0f, 420.0f));
        auto* popup = anvil::Sprite::create("Assets/UI/popup.png");
        popup->setPosition({320.0f, 568.0f});
        scene->addChild(popup);
        auto* message = anvil::Label::createWithTTF("You do not have enough coins. Watch a video to get more?", font, 26.0f);
        // The text width of 480 is 80 less than the popup's 560, and the sentence is long enough
        // at this size to need wrapping.
        message->setDimensions(480.0f, 0.0f);
        message->setAlignment(anvil::TextAlign::Center);
        message->setPosition({320.0f, 600.0f});
        scene->addChild(message);

        anvil::director().runWithScene(scene);
        // Plays one frame so that the scene is running before drawFrames asks the director for its
        // draw list.
        anvil::director().mainLoop(1.0f / 30.0f);
        drawFrames(state, *renderer);
    }
}
BENCHMARK(BM_DrawBusyScreen)->Unit(benchmark::kMillisecond);

} // namespace

#endif
