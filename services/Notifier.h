// The listener side of a service: any number of listeners, each registered until its registration goes.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "services/ListenerRegistration.h"
#include "services/MainThread.h"

namespace kit {

/// Base of every service that has notices. Listeners are called in registration order, on the main thread;
/// a listener added twice is called twice, and each registration is undone on its own. A listener removed,
/// even from inside a notice, is never called again, and one added during a notice hears the next one.
template <class Listener>
class Notifier {
public:
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    /// Registers listener until the returned registration is reset or destroyed, or removeListener is called.
    [[nodiscard]] ListenerRegistration addListener(Listener& listener)
    {
        const auto id = table_->add(static_cast<void*>(&listener));
        return ListenerRegistration(table_, id);
    }

    /// Unregisters every registration of listener; a listener that is not registered is ignored.
    void removeListener(Listener& listener) { table_->removeAll(static_cast<const void*>(&listener)); }

    [[nodiscard]] std::size_t getListenerCount() const { return table_->size(); }

protected:
    Notifier() = default;
    ~Notifier() = default;

    /// Delivers a notice to every listener now. Main thread only.
    template <class... Params, class... Args>
    void notify(void (Listener::*notice)(Params...), const Args&... args) const
    {
        const auto table = table_; // keeps the table alive if a listener destroys the service
        deliver(*table, notice, args...);
    }

    /// Asks every listener; true unless one of them answers false (true with no listener).
    template <class... Params, class... Args>
    [[nodiscard]] bool allAgree(bool (Listener::*question)(Params...), const Args&... args) const
    {
        const auto table = table_;
        bool agreed = true;
        table->forEach([&](void* listener) {
            if (!(static_cast<Listener*>(listener)->*question)(args...)) agreed = false;
        });
        return agreed;
    }

    /// Delivers a notice on the main thread through post; callable from any thread. The notice reaches the
    /// listeners registered when it runs, and nobody once the service is gone.
    template <class... Params, class... Args>
    void notifyOnMainThread(const MainThreadPost& post, void (Listener::*notice)(Params...), Args&&... args) const
    {
        post([table = std::weak_ptr<detail::ListenerTable>(table_), notice,
              ... values = std::decay_t<Args>(std::forward<Args>(args))]() {
            if (const auto alive = table.lock()) deliver(*alive, notice, values...);
        });
    }

private:
    template <class... Params, class... Args>
    static void deliver(detail::ListenerTable& table, void (Listener::*notice)(Params...), const Args&... args)
    {
        table.forEach([&](void* listener) { (static_cast<Listener*>(listener)->*notice)(args...); });
    }

    const std::shared_ptr<detail::ListenerTable> table_ = std::make_shared<detail::ListenerTable>();
};

} // namespace kit
