// The application base: the host calls it at launch, on going to the background and on return.
#pragma once

namespace anvil {

/// What the drawing surface should offer; asked before the window exists.
struct SurfaceAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

/// The game's application object; exactly one exists while the game runs.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    [[nodiscard]] static Application* getInstance();

    /// Sets the surface attributes the game asks for; called before the window exists.
    virtual void initSurfaceAttributes() {}
    /// Called once when the engine is ready; returns whether the app started.
    virtual bool applicationDidFinishLaunching() = 0;
    /// Called each time the app leaves the foreground.
    virtual void applicationDidEnterBackground() = 0;
    /// Called each time the app comes back.
    virtual void applicationWillEnterForeground() = 0;

    [[nodiscard]] static const SurfaceAttributes& getSurfaceAttributes();
    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
};

} // namespace anvil
