// The desktop host: makes the engine, starts the game through its native start-up hook and runs frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "desktop/HostOptions.h"
#include "desktop/InputScript.h"
#include "engine/base/Geometry.h"

namespace anvil {
class Application;
class Engine;
class ManualClock;
class Node;
} // namespace anvil

namespace host {

class SceneLauncher;

/// An exclusive lock on a data folder for as long as the object lives: a second copy of the game on the same
/// folder is refused instead of overwriting the first one's save.
class DataDirLock {
public:
    DataDirLock() = default;
    ~DataDirLock() { release(); }
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    /// Locks the folder (through its file "klonkwerk.lock"); false with a one-line error naming the folder.
    bool take(const std::string& folder, std::string& error);
    void release();

private:
    int fd_ = -1;
};

/// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class TemporaryDataDir {
public:
    TemporaryDataDir() = default;
    ~TemporaryDataDir();
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;

    bool create(std::string& error);
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// Runs the game headless on a simulated clock, with scripted input, and reports what happened.
class Host {
public:
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Called with the new engine before the game launches (the drawing backend goes in here).
    void setEngineSetup(std::function<void(anvil::Engine&)> setup) { engineSetup_ = std::move(setup); }
    /// Runs on the machine's clock instead of the simulated one (windowed play); set before start.
    void setRealClock(bool real) { realClock_ = real; }
    /// Starts the engine and the game (or the options' scene on its own); false with a message on failure.
    bool start(std::string& error);
    /// Runs the headless loop for the options' seconds, delivering the script; returns the exit code (1 when
    /// a script line failed, such as a screenshot that could not be written).
    int runHeadless(const InputScript& script);

    /// One frame of 1/30 s: clock, services, director.
    void stepFrame() { stepFrame(1.0f / kFramesPerSecond); }
    /// One frame of dt seconds; the simulated clock follows the frame count.
    void stepFrame(float dt);
    void tapBand();
    void touchAt(anvil::Vec2 point);
    /// Touches the centre of the visible widget of that name. False, with why in a few words, when there is
    /// none or its centre is out of sight (off screen, or scrolled out of its list's window).
    bool press(const std::string& name, std::string& why);
    bool press(const std::string& name)
    {
        std::string why;
        return press(name, why);
    }
    /// Touches the centre of a visible button with that title: the front-most when nth is 0, else the nth
    /// from the top of the screen. False, with why in a few words, when there is no such button.
    bool pressTitled(const std::string& title, int nth, std::string& why);
    /// Puts a finger down at from; the frames that follow move it to to over seconds of game time, then lift it.
    void startDrag(anvil::Vec2 from, anvil::Vec2 to, double seconds);
    [[nodiscard]] bool isDragging() const { return drag_.active; }
    void keyBack();
    void enterBackground();
    void enterForeground(double awaySeconds);
    [[nodiscard]] bool isInBackground() const { return background_; }
    bool writeScreenshot(const std::string& path);

    /// One JSON object on one line: scene, frames and, once a main scene runs, its figures.
    [[nodiscard]] std::string summaryJson() const;
    [[nodiscard]] anvil::Engine& engine() { return *engine_; }
    [[nodiscard]] double gameSeconds() const { return static_cast<double>(frames_) / kFramesPerSecond; }

    static constexpr int kFramesPerSecond = 30;

private:
    /// A finger moving in a straight line, one step a frame.
    struct Drag {
        bool active = false;
        int id = 0;
        anvil::Vec2 from;
        anvil::Vec2 to;
        anvil::Vec2 last;
        double seconds = 0.0;
        double elapsed = 0.0;
    };

    void deliver(const InputEvent& event);
    /// Moves the finger of a drag on by dt, lifting it at the end.
    void advanceDrag(double dt);
    void endDrag();
    void cancelDrag();

    HostOptions options_;
    std::function<void(anvil::Engine&)> engineSetup_;
    bool realClock_ = false;
    std::unique_ptr<anvil::Engine> engine_;
    std::unique_ptr<anvil::Application> app_;
    struct Services;
    std::unique_ptr<Services> services_;
    std::unique_ptr<SceneLauncher> launcher_; // the --scene run, if any
    anvil::ManualClock* clock_ = nullptr; // owned by the engine
    std::int64_t startMs_ = 0;
    std::int64_t awayMs_ = 0;
    std::uint64_t frames_ = 0;
    int nextTouchId_ = 1;
    Drag drag_;
    bool background_ = false;
    bool scriptFailed_ = false;
    DataDirLock dataDirLock_;
};

/// Why a screenshot cannot be written at that path (its folder is missing), or the empty text.
std::string screenshotProblem(const std::string& path);

/// The most time away that the simulated clock adds up, in all (about 3000 years).
inline constexpr std::int64_t kLongestTotalAwayMs = 100'000'000'000'000;

/// The exit status of a process stopped at a fault point named by KLONKWERK_EXIT_AT.
inline constexpr int kFaultExitStatus = 86;

/// Creates the data folder (and its parents); false with a message when that is impossible.
bool prepareDataDir(const std::string& path, std::string& error);

} // namespace host
