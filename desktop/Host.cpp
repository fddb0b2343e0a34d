// The desktop host's headless loop, input delivery and summary.
#include "desktop/Host.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/SceneLauncher.h"
#include "desktop/SceneQuery.h"
#include "desktop/Summary.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/base/FaultPoint.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/app/NativeStartup.h"
#include "services/LocalServices.h"

namespace host {
namespace {

/// The machine's offset from UTC at that moment, so the simulated local time matches the user's.
int localUtcOffsetSeconds(std::int64_t ms)
{
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    // tm_gmtoff includes the daylight saving in force at ms, which may differ from the offset of
    // today.
    return static_cast<int>(tm.tm_gmtoff);
}

/// KLONKWERK_EXIT_AT=POINT[:N] ends the process on the spot (status kFaultExitStatus, nothing flushed or
/// closed) the Nth time (default the first) the game passes the fault point POINT: the fault tests stop the
/// game inside a write this way. Without the variable no handler is installed.
void installFaultExit()
{
    const char* wanted = std::getenv("KLONKWERK_EXIT_AT");
    if (wanted == nullptr || *wanted == '\0') return;
    std::string point = wanted;
    long passes = 1;
    // The last colon splits off the count: "save:3" gives the point "save" and 3 passes. A count
    // that is not a number, or is below 1, becomes 1.
    if (const auto colon = point.rfind(':'); colon != std::string::npos) {
        passes = std::max(1L, std::strtol(point.c_str() + colon + 1, nullptr, 10));
        point.erase(colon);
    }
    // The handler outlives this function, so it holds its own copies; seen goes up only when the
    // name matches, so other fault points do not use up passes.
    anvil::setFaultHandler([point, passes, seen = 0L](std::string_view name) mutable {
        if (name == point && ++seen == passes) ::_exit(kFaultExitStatus);
    });
}

} // namespace

// Keeps the services that were installed before ours, so that the destructor can put them back
// before local is freed.
struct Host::Services {
    std::unique_ptr<kit::LocalServices> local;
    kit::Services* previous = nullptr;
};

std::string screenshotProblem(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    // A bare file name has no parent path and passes; "shots/a.png" needs the folder shots to
    // exist already.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ignored))
        return "there is no folder '" + folder.string() + "'";
    return {};
}

bool DataDirLock::take(const std::string& folder, std::string& error)
{
    // flock treats a second open of the same file as a rival, even within one process, so a lock
    // still held here would make the new one fail.
    release();
    const std::string path = (std::filesystem::path(folder) / "klonkwerk.lock").string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot lock the data folder '" + folder + "': " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a taken lock fail at once instead of waiting for the other copy to quit.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // The message is built before release(), whose close() may change errno.
        error = errno == EWOULDBLOCK ? "the data folder '" + folder + "' is in use by another copy of the game"
                                     : "cannot lock the data folder '" + folder + "': " + std::strerror(errno);
        release();
        return false;
    }
    return true;
}

void DataDirLock::release()
{
    // Closing the descriptor drops the lock; the lock file itself stays in the folder, and its
    // presence alone does not mean the folder is in use.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TemporaryDataDir::create(std::string& error)
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "klonkwerk-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern. path_ is set only after success, so
    // the destructor has nothing to remove when this fails.
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary data folder: " + (ec ? ec.message() : std::string(std::strerror(errno)));
        return false;
    }
    path_ = pattern;
    return true;
}

TemporaryDataDir::~TemporaryDataDir()
{
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool prepareDataDir(const std::string& path, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        error = "cannot create the data folder '" + path + "': " + (ec ? ec.message() : "not a folder");
        return false;
    }
    // create_directories accepts a folder that already exists, whatever its permissions, so
    // writing is tested separately.
    if (::access(path.c_str(), W_OK) != 0) {
        error = "cannot write to the data folder '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

Host::Host(HostOptions options) : options_(std::move(options)) {}

// Also runs after a start() that stopped halfway, so each part is tested before it is used. The
// data folder's lock is a member and goes only after this body, which keeps the last commit under
// the lock.
Host::~Host()
{
    // Closing the program is the app leaving the foreground for good.
    if (app_ && !background_) app_->applicationDidEnterBackground();
    // Comes after the background call, so that what the game stores while leaving is committed
    // too.
    if (engine_) anvil::store().commit();
    app_.reset();
    // The economy's items are nodes: they go while the engine is there (the scenes no longer use it).
    launcher_.reset();
    // The scenes go before the kit they listen to.
    engine_.reset();
    // The earlier services go back in before ours are freed, so that the kit is not left pointing
    // at a dead object.
    if (services_) kit::setServices(services_->previous);
    services_.reset();
}

bool Host::start(std::string& error)
{
    installFaultExit();
    // The folder must exist before its lock file can be made, and the lock is taken before the
    // engine is given the folder to write in.
    if (!prepareDataDir(options_.dataDir, error) || !dataDirLock_.take(options_.dataDir, error)) return false;

    anvil::EngineConfig config;
    config.resourceRoot = KW_RESOURCE_ROOT;
    config.writablePath = options_.dataDir;
    config.frameSize = options_.frame;
    engine_ = std::make_unique<anvil::Engine>(config);

    startMs_ = options_.startTimeMs ? *options_.startTimeMs : anvil::SystemClock().nowMs();
    // With the real clock clock_ stays null, which is how stepFrame() and enterForeground() know
    // to leave the time alone.
    if (!realClock_) {
        auto clock = std::make_unique<anvil::ManualClock>(startMs_, localUtcOffsetSeconds(startMs_));
        // The plain pointer is taken before the move, as the engine owns the clock afterwards.
        clock_ = clock.get();
        engine_->setClock(std::move(clock));
    }
    if (engineSetup_) engineSetup_(*engine_);

    services_ = std::make_unique<Services>();
    services_->local = std::make_unique<kit::LocalServices>();
    services_->previous = kit::setServices(services_->local.get());

    app_ = klonkwerkNativeInit();
    app_->initSurfaceAttributes();
    // A scene run returns from this branch without calling applicationDidFinishLaunching(), so the
    // launcher alone decides what opens.
    if (!options_.scene.empty()) {
        launcher_ = std::make_unique<SceneLauncher>(options_.scene);
        if (!launcher_->launch()) {
            error = "unknown scene '" + options_.scene + "'; the scenes are " + launchableSceneList();
            return false;
        }
        return true;
    }
    if (!app_->applicationDidFinishLaunching()) {
        error = "the game did not start";
        return false;
    }
    return true;
}

void Host::stepFrame(float dt)
{
    // Counted before the clock is set, so the director sees the time at the end of this frame.
    ++frames_;
    if (clock_ != nullptr) {
        // Time is worked out from the frame count instead of adding rounded steps: frame 1 is at
        // 33 ms and frame 3 at 100 ms, where three steps of 33 would give 99.
        const auto elapsedMs = static_cast<std::int64_t>(std::llround(gameSeconds() * 1000.0));
        clock_->setNowMs(startMs_ + elapsedMs + awayMs_);
    }
    // In the background the services stand still, while the director goes on running frames.
    if (!background_) services_->local->advance(dt);
    anvil::director().mainLoop(dt);
}

int Host::runHeadless(const InputScript& script)
{
    // 2.5 seconds make 75 frames. The loop compares this with frames_, so frames stepped earlier,
    // or by a screenshot, count towards the total.
    const auto totalFrames = static_cast<std::uint64_t>(std::llround(options_.seconds * kFramesPerSecond));
    std::size_t nextEvent = 0;
    double tapCredit = 0.0;
    while (frames_ < totalFrames && !anvil::director().isEndRequested()) {
        const double now = gameSeconds();
        // Moved before new events are delivered, so a drag that starts in this frame makes its
        // first step in the next one.
        if (drag_.active) advanceDrag(1.0 / kFramesPerSecond);
        // Events go strictly in list order, so one with an earlier time waits behind a later one.
        // The small slack keeps rounding from pushing an event into the next frame.
        while (nextEvent < script.events.size() && script.events[nextEvent].time <= now + 1e-9) {
            deliver(script.events[nextEvent++]);
        }
        if (options_.tapRate > 0.0 && !background_) {
            // Fractions of a tap carry over between frames: a rate of 3 adds 0.1 a frame, about
            // one tap every tenth frame, and a rate of 60 taps twice a frame.
            tapCredit += options_.tapRate / kFramesPerSecond;
            while (tapCredit >= 1.0) {
                tapBand();
                tapCredit -= 1.0;
            }
        }
        stepFrame();
    }
    // Events at the very end of the run (a screenshot "after" it) still happen.
    while (nextEvent < script.events.size()) deliver(script.events[nextEvent++]);
    // A drag cut off by the end of the run is finished at its target, and a game left in the
    // background is brought back with no time away, before the commit.
    if (drag_.active) endDrag();
    if (background_) enterForeground(0.0);
    anvil::store().commit();
    return scriptFailed_ ? 1 : 0;
}

void Host::deliver(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::Tap: tapBand(); break;
    case InputEvent::Kind::Touch: touchAt({event.x, event.y}); break;
    case InputEvent::Kind::Drag: startDrag({event.x, event.y}, {event.toX, event.toY}, event.seconds); break;
    case InputEvent::Kind::Press: {
        std::string why;
        // A press that finds nothing is only reported; unlike a failed screenshot it does not set
        // scriptFailed_, so it leaves the exit code alone.
        if (!press(event.text, why)) std::fprintf(stderr, "klonkwerk: line %d: %s\n", event.line, why.c_str());
        break;
    }
    case InputEvent::Kind::PressTitled: {
        std::string why;
        if (!pressTitled(event.text, event.nth, why)) std::fprintf(stderr, "klonkwerk: line %d: %s\n", event.line, why.c_str());
        break;
    }
    case InputEvent::Kind::Key: keyBack(); break;
    case InputEvent::Kind::Background: enterBackground(); break;
    case InputEvent::Kind::Foreground: enterForeground(event.awaySeconds); break;
    case InputEvent::Kind::Screenshot:
        // A missing folder is found first, and then writeScreenshot(), which steps game frames, is
        // not called.
        if (std::string problem = screenshotProblem(event.text); !problem.empty() || !writeScreenshot(event.text)) {
            std::fprintf(stderr, "klonkwerk: line %d: could not write the screenshot '%s'%s\n", event.line,
                         event.text.c_str(), problem.empty() ? "" : (": " + problem).c_str());
            scriptFailed_ = true;
        }
        break;
    }
}

void Host::tapBand()
{
    const anvil::Size visible = anvil::director().getVisibleSize();
    // A visible size of 640 by 1136 puts the tap at about (320, 761).
    touchAt({visible.width * 0.5f, visible.height * 0.67f});
}

void Host::touchAt(anvil::Vec2 point)
{
    if (background_) return;
    // Each touch gets a new id from the counter that drags use too, so a tap during a drag is not
    // mistaken for the dragging finger.
    const int id = nextTouchId_++;
    anvil::events().touchBegan(id, point);
    anvil::events().touchEnded(id, point);
}

bool Host::press(const std::string& name, std::string& why)
{
    const std::string quoted = "'" + name + "'";
    if (background_) {
        why = "the game is in the background; " + quoted + " is not pressed";
        return false;
    }
    anvil::Node* widget = findVisibleNode(anvil::director().getRunningScene(), name);
    if (widget == nullptr) {
        why = "no visible widget " + quoted;
        return false;
    }
    // A touch there would land on whatever the player sees instead, or on nothing.
    if (!centreInSight(widget)) {
        why = "widget " + quoted + " is out of sight (off screen or scrolled out of its list); drag it into view first";
        return false;
    }
    // The touch goes through the event dispatcher, not to the widget itself, so true means that it
    // was sent, not that the widget reacted.
    touchAt(centreOf(widget));
    return true;
}

bool Host::pressTitled(const std::string& title, int nth, std::string& why)
{
    const std::string quoted = "\"" + title + "\"";
    if (background_) {
        why = "the game is in the background; " + quoted + " is not pressed";
        return false;
    }
    const std::vector<anvil::Button*> buttons = visibleButtonsTitled(anvil::director().getRunningScene(), title);
    if (buttons.empty()) {
        why = "no visible button titled " + quoted;
        return false;
    }
    // nth counts from 1 here, and 0 passes as the front-most choice.
    if (nth > static_cast<int>(buttons.size())) {
        why = std::to_string(buttons.size()) + " visible button" + (buttons.size() == 1 ? "" : "s") + " titled " +
              quoted + ", not " + std::to_string(nth);
        return false;
    }
    // The front-most button is the last in the list; otherwise the buttons are sorted from the top
    // and nth 2 takes index 1.
    const anvil::Button* chosen = nth == 0 ? buttons.back() : fromTopOfScreen(buttons)[static_cast<std::size_t>(nth - 1)];
    touchAt(centreOf(chosen));
    return true;
}

void Host::startDrag(anvil::Vec2 from, anvil::Vec2 to, double seconds)
{
    if (background_) return;
    // There is one drag at a time: a running one jumps to its target and lifts before the new
    // finger goes down.
    if (drag_.active) endDrag();
    drag_ = Drag{true, nextTouchId_++, from, to, from, seconds, 0.0};
    anvil::events().touchBegan(drag_.id, from);
    // A drag without length goes down, moves and lifts at once, which also keeps advanceDrag()
    // from dividing by zero.
    if (seconds <= 0.0) endDrag();
}

void Host::advanceDrag(double dt)
{
    drag_.elapsed += dt;
    // Steps of 1/30 may add up to just under the full time; the slack saves a needless extra
    // frame.
    if (drag_.elapsed >= drag_.seconds - 1e-9) {
        endDrag();
        return;
    }
    // Six frames into a drag of 0.5 seconds t is 0.4, so a finger going from x 100 to 300 is at
    // 180.
    const auto t = static_cast<float>(drag_.elapsed / drag_.seconds);
    drag_.last = drag_.from + (drag_.to - drag_.from) * t;
    anvil::events().touchMoved(drag_.id, drag_.last);
}

void Host::endDrag()
{
    drag_.active = false;
    // The last move goes to the exact target, however far the steps had come.
    anvil::events().touchMoved(drag_.id, drag_.to);
    anvil::events().touchEnded(drag_.id, drag_.to);
}

void Host::cancelDrag()
{
    if (!drag_.active) return;
    drag_.active = false;
    // Cancelled where the finger last was, so the game does not get a drop at the target.
    anvil::events().touchCancelled(drag_.id, drag_.last);
}

void Host::keyBack()
{
    if (background_) return;
    anvil::events().keyReleased(anvil::KeyCode::Back);
}

void Host::enterBackground()
{
    if (background_) return;
    // The finger is taken off before the game is told to pause, so no touch stays open across the
    // absence.
    cancelDrag();
    background_ = true;
    app_->applicationDidEnterBackground();
}

void Host::enterForeground(double awaySeconds)
{
    if (!background_) return;
    // One line may be away for decades; the sum stops far below the clock's 64-bit limit.
    awayMs_ = std::min<std::int64_t>(awayMs_ + std::llround(std::clamp(awaySeconds, 0.0, kLongestAwaySeconds) * 1000.0),
                       kLongestTotalAwayMs);
    // The clock jumps before the game is told, so that it reads the full absence on waking: 10
    // seconds of frames and 3600 away give the start plus 3610000 ms. awayMs_ stays in the sum for
    // later frames.
    if (clock_ != nullptr) {
        const auto elapsedMs = static_cast<std::int64_t>(std::llround(gameSeconds() * 1000.0));
        clock_->setNowMs(startMs_ + elapsedMs + awayMs_);
    }
    background_ = false;
    app_->applicationWillEnterForeground();
}

bool Host::writeScreenshot(const std::string& path)
{
    bool done = false;
    bool ok = false;
    anvil::director().captureScreen(path, [&](bool success, const std::string&) {
        done = true;
        ok = success;
    });
    // The answer comes on the main thread with the next frames.
    for (int i = 0; i < 2 && !done; ++i) stepFrame();
    // Still false when no answer came within the two frames, so silence counts as failure.
    return ok;
}

std::string Host::summaryJson() const { return host::summaryJson(frames_, launcher_.get()); }

} // namespace host
